#!/usr/bin/python3
"""Runs the subtitle benchmark on a generated SubRip file and ASS script and, in the same run,
Debian's python3-srt parsing and composing the same SubRip file; prints our/Python rate
ratios last. Usage: compare.py SUBTITLES_BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import time

import srt


def best_of(runs, action):
    best = float("inf")
    for _ in range(runs):
        start = time.perf_counter()
        action()
        best = min(best, (time.perf_counter() - start) * 1000)
    return best


def measure(binary, path):
    return json.loads(subprocess.run([binary, "measure", path], check=True, capture_output=True,
                                     text=True).stdout)


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([binary, "generate", folder], check=True)
        srt_path = os.path.join(folder, "bench.srt")
        ours_srt = measure(binary, srt_path)
        ours_ass = measure(binary, os.path.join(folder, "bench.ass"))

        def python_parse():
            with open(srt_path, encoding="utf-8") as f:
                return list(srt.parse(f.read()))

        subtitles = python_parse()

        def python_compose():
            with open(os.path.join(folder, "python.srt"), "w", encoding="utf-8") as f:
                f.write(srt.compose(subtitles))

        python_parse_ms = best_of(3, python_parse)
        python_compose_ms = best_of(3, python_compose)
        python_compose_only_ms = best_of(3, lambda: srt.compose(subtitles))

    cues = len(subtitles)
    python_parse_rate = cues / python_parse_ms
    python_compose_rate = cues / python_compose_ms
    for name, ours in (("SRT", ours_srt), ("ASS", ours_ass)):
        mib = ours["file_bytes"] / 2**20
        extra = ours["peak_resident"] - ours["resident_at_start"]
        print(f"{name}: {ours['items']} items, {mib:.2f} MiB; read {ours['read_ms']:.1f} ms, "
              f"write translated {ours['translated_ms']:.1f} ms (of which building the text "
              f"{ours['translated_text_ms']:.1f} ms), bilingual {ours['bilingual_ms']:.1f} ms (of which "
              f"building the text {ours['bilingual_text_ms']:.1f} ms)")
        print(f"  memory of one read and write: peak resident {ours['peak_resident'] / 2**20:.1f} MiB "
              f"({ours['peak_resident'] / ours['file_bytes']:.2f}x the file), "
              f"{extra / 2**20:.1f} MiB above the start ({extra / ours['file_bytes']:.2f}x); "
              f"the items alone {ours['heap_of_items'] / 2**20:.1f} MiB "
              f"({ours['heap_of_items'] / ours['file_bytes']:.2f}x; item record {ours['item_object_bytes']} bytes)")
    print(f"python3-srt: {cues} cues; parse {python_parse_ms:.1f} ms, compose+write {python_compose_ms:.1f} ms "
          f"(compose alone {python_compose_only_ms:.1f} ms)")
    for name, ours in (("SRT", ours_srt), ("ASS", ours_ass)):
        print(f"ratio {name} rate / python3-srt rate (target >= 10): "
              f"read/parse {ours['items'] / ours['read_ms'] / python_parse_rate:.1f}, "
              f"translated/compose {ours['items'] / ours['translated_ms'] / python_compose_rate:.1f}, "
              f"bilingual/compose {ours['items'] / ours['bilingual_ms'] / python_compose_rate:.1f}; "
              f"building the translated text/compose alone "
              f"{python_compose_only_ms / ours['translated_text_ms']:.1f} "
              f"(our writes go to a temporary file renamed over the old one, Python's overwrite it; "
              f"neither flushes its output to disk)")


if __name__ == "__main__":
    main()
