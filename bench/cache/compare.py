#!/usr/bin/python3
"""Runs the cache benchmark and, in the same run, Python's json on the same cache file,
then prints our/Python ratios last. Usage: compare.py CACHE_BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import time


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
        ours = json.loads(subprocess.run([binary, folder], check=True, capture_output=True, text=True).stdout)
        path = os.path.join(folder, "cache", "LiraneCacheData.json")
        with open(path, "rb") as f:
            raw = f.read()

        def python_load():
            with open(path, "rb") as f:
                json.loads(f.read().decode("utf-8"))

        document = json.loads(raw)

        def python_save():
            text = json.dumps(document, ensure_ascii=False, separators=(",", ":"))
            target = os.path.join(folder, "python.json")
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
                f.flush()
                os.fsync(f.fileno())

        python_load_ms = best_of(3, python_load)
        python_save_ms = best_of(3, python_save)
        python_dumps_ms = best_of(3, lambda: json.dumps(document, ensure_ascii=False, separators=(",", ":")))

    mib = ours["file_bytes"] / 2**20
    print(f"project: {ours['items']} items, cache file {mib:.1f} MiB, {ours['chunks']} chunks of 1024 tokens")
    print(f"ours:   save {ours['save_ms']:.1f} ms (serialise {ours['serialise_ms']:.1f} ms), load {ours['load_ms']:.1f} ms "
          f"(the first, into a fresh heap, {ours['first_load_ms']:.1f} ms), "
          f"first chunking {ours['first_chunk_ms']:.1f} ms, re-chunking {ours['rechunk_ms']:.2f} ms")
    print(f"python: json.dumps {python_dumps_ms:.1f} ms, json.dumps+write+fsync {python_save_ms:.1f} ms, "
          f"read+json.loads {python_load_ms:.1f} ms")
    print(f"memory: loaded project {ours['loaded_project_bytes'] / 2**20:.1f} MiB "
          f"({ours['loaded_project_bytes'] / ours['file_bytes']:.2f}x the file), right after loading "
          f"{ours['after_load_bytes'] / 2**20:.1f} MiB, peak {ours['peak_resident_bytes'] / 2**20:.1f} MiB")
    print(f"ratio ours/python (target <= 0.1 each): serialise/dumps {ours['serialise_ms'] / python_dumps_ms:.3f}, "
          f"save/(dumps+write+fsync) {ours['save_ms'] / python_save_ms:.3f}, load/(read+loads) {ours['load_ms'] / python_load_ms:.3f}; "
          f"first chunking {ours['first_chunk_ms']:.1f} ms (target < 60), "
          f"re-chunk {ours['rechunk_ms']:.2f} ms (target < 50); loaded project / file size "
          f"{ours['loaded_project_bytes'] / ours['file_bytes']:.2f} (target < 3)")


if __name__ == "__main__":
    main()
