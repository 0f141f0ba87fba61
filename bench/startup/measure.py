#!/usr/bin/python3
"""Start-up of the window application to a shown window, on the offscreen platform: the
median of 10 starts of BIN_FOLDER/Lirane, timed from launching the process to the line it
prints once its window is shown (LIRANE_EXIT_WHEN_SHOWN).
Usage: measure.py BIN_FOLDER   (a Release build)"""
import os
import statistics
import subprocess
import sys
import time

STARTS = 10


def one_start(program):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LIRANE_EXIT_WHEN_SHOWN="1")
    began = time.perf_counter()
    process = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               env=env, text=True)
    for line in process.stdout:
        if line.strip() == "window shown":
            shown = time.perf_counter() - began
            break
    else:
        process.wait()
        sys.exit(f"{program} ended (status {process.returncode}) without showing its window")
    process.wait()
    return shown


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.join(sys.argv[1], "Lirane")
    one_start(program)  # the first start fills the settings file and warms the file cache
    times = sorted(one_start(program) for _ in range(STARTS))
    print(f"starts: {', '.join(f'{t * 1000:.0f}' for t in times)} ms")
    print(f"start-up to a shown window, median of {STARTS}: {statistics.median(times) * 1000:.0f} ms")


if __name__ == "__main__":
    main()
