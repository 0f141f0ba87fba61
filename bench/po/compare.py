#!/usr/bin/python3
"""Runs the PO benchmark on a generated catalogue of 20,000 entries and, in the same run,
Debian's python3-polib reading and saving the same catalogue; prints our/polib rate ratio
last. Usage: compare.py PO_BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import time

import polib


def best_of(runs, action):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        action()
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([binary, "generate", folder], check=True)
        path = os.path.join(folder, "bench.po")
        ours = json.loads(subprocess.run([binary, "measure", path], check=True,
                                         capture_output=True, text=True).stdout)
        catalogue = polib.pofile(path)
        entries = len([e for e in catalogue if not e.obsolete])
        polib_read_ms = best_of(3, lambda: polib.pofile(path))
        polib_write_ms = best_of(3, lambda: catalogue.save(os.path.join(folder, "polib.po")))

    if entries != ours["items"]:
        sys.exit(f"polib read {entries} entries, we read {ours['items']}")
    mib = ours["file_bytes"] / 2**20
    ours_ms = ours["read_ms"] + ours["write_ms"]
    polib_ms = polib_read_ms + polib_write_ms
    print(f"catalogue: {entries} entries, {mib:.2f} MiB")
    print(f"ours: read {ours['read_ms']:.1f} ms, write {ours['write_ms']:.1f} ms, "
          f"round trip {entries / ours_ms * 1000:.0f} entries/s")
    print(f"python3-polib {polib.__version__}: read {polib_read_ms:.1f} ms, save {polib_write_ms:.1f} ms, "
          f"round trip {entries / polib_ms * 1000:.0f} entries/s")
    print(f"ratio our rate / polib rate (target >= 5): round trip {polib_ms / ours_ms:.1f} "
          f"(read {polib_read_ms / ours['read_ms']:.1f}, write {polib_write_ms / ours['write_ms']:.1f})")


if __name__ == "__main__":
    main()
