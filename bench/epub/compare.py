#!/usr/bin/python3
"""Runs the EPUB benchmark on a generated book of 2,000 chapters and, in the same run, Debian's
python3-ebooklib reading and writing the same book; prints our/ebooklib rate ratios last.
Usage: compare.py EPUB_BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import time
import warnings

import ebooklib
from ebooklib import epub


def best_of(runs, action):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        action()
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def main():
    binary = sys.argv[1]
    warnings.simplefilter("ignore")
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([binary, "generate", folder], check=True)
        path = os.path.join(folder, "bench.epub")
        ours = json.loads(subprocess.run([binary, "measure", path], check=True,
                                         capture_output=True, text=True).stdout)
        output = os.path.join(folder, "ebooklib.epub")
        book = epub.read_epub(path)
        read_ms = best_of(3, lambda: epub.read_epub(path))
        write_ms = best_of(3, lambda: epub.write_epub(output, book))
        documents = len(list(book.get_items_of_type(ebooklib.ITEM_DOCUMENT)))

    mib = ours["file_bytes"] / 2**20
    ours_ms = ours["read_ms"] + ours["translated_ms"]
    theirs_ms = read_ms + write_ms
    print(f"book: {ours['chapters']} chapters, {ours['items']} blocks, {mib:.2f} MiB")
    print(f"ours: read {ours['read_ms']:.1f} ms (finding every block), write translated "
          f"{ours['translated_ms']:.1f} ms, bilingual {ours['bilingual_ms']:.1f} ms")
    print(f"python3-ebooklib: {documents} documents; read {read_ms:.1f} ms, write {write_ms:.1f} ms")
    print(f"peak resident memory of one read and write: {ours['peak_resident'] / 2**20:.1f} MiB, "
          f"{ours['peak_resident'] / ours['file_bytes']:.2f}x the book "
          f"({(ours['peak_resident'] - ours['resident_at_start']) / ours['file_bytes']:.2f}x "
          f"above the program at start) (target < 5)")
    print(f"ratio our rate / ebooklib rate, read and write (target >= 5): {theirs_ms / ours_ms:.1f} "
          f"(read {read_ms / ours['read_ms']:.1f}, write {write_ms / ours['translated_ms']:.1f})")


if __name__ == "__main__":
    main()
