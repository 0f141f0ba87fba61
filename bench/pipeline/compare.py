#!/usr/bin/python3
"""Translates a generated 50,000-line text project with `lirane-cli translate` against
lirane-mock-llm (no latency, limits lifted, fixed waits 0), then sends, in the same run, the
very request bodies the program sent (the mock server records them) at the same concurrency
through a plain libcurl multi loop (bench/requests), and prints our end-to-end rate against
that raw rate last.
Usage: compare.py BIN_FOLDER   (a Release build with -DLIRANE_BUILD_BENCH=ON)"""
import json
import os
import random
import resource
import socket
import subprocess
import sys
import tempfile
import time

LINES = 50000
FILES = 20
THREADS = 32
PHRASES = ["勇者よ、よくぞ来た！", "この先は危険だ。", "宝箱を開けた。", "ポーションを手に入れた。",
           "「今日はいい天気ですね。」", "……本当に、それでいいの？", "村の長老に話を聞こう。", "扉には鍵がかかっている。"]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def make_project(folder):
    rng = random.Random(7)
    os.makedirs(os.path.join(folder, "input"))
    for f in range(FILES):
        with open(os.path.join(folder, "input", f"chapter{f:02}.txt"), "w", encoding="utf-8") as out:
            for _ in range(LINES // FILES):
                out.write(rng.choice(PHRASES) + rng.choice(PHRASES) + "\n")


def translate(cli, work, port):
    """Runs lirane-cli translate on a new project; returns seconds, CPU seconds, statistics, requests."""
    make_project(work)
    config = {"platforms": {"mock": {"name": "Mock", "api_url": f"http://127.0.0.1:{port}/v1", "api_key": "k",
                                     "api_format": "OpenAI", "model": "mock-model",
                                     "rpm_limit": 10000000, "tpm_limit": 1000000000}},
              "source_language": "japanese", "user_thread_counts": THREADS, "round_limit": 3}
    with open(os.path.join(work, "config.json"), "w") as f:
        json.dump(config, f)
    env = dict(os.environ, LIRANE_TASK_WAITS_MS="0", XDG_CONFIG_HOME=os.path.join(work, "cfg"),
               DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(work, "no-bus"))
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.perf_counter()
    run = subprocess.run([cli, "translate", "--config", os.path.join(work, "config.json"),
                          "--input", os.path.join(work, "input"), "--type", "Txt", "--platform", "mock"],
                         env=env, capture_output=True, text=True)
    seconds = time.perf_counter() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if run.returncode != 0:
        print(run.stdout[-3000:], run.stderr[-2000:])
        sys.exit(f"translate exited with {run.returncode}")
    stats = json.load(open(os.path.join(work, "LiraneOutput", "cache", "ProjectStatistics.json")))
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    cache = json.load(open(os.path.join(work, "LiraneOutput", "cache", "LiraneCacheData.json")))
    return seconds, cpu, stats, cache["stats_data"]["total_requests"]


def main():
    bin_folder = os.path.abspath(sys.argv[1])
    cli, mock, requests_bench = (os.path.join(bin_folder, n) for n in ("lirane-cli", "lirane-mock-llm", "requests_bench"))
    port = free_port()
    with tempfile.TemporaryDirectory() as work:
        bodies = os.path.join(work, "chat-bodies.jsonl")
        server = subprocess.Popen([mock, "--port", str(port), "--threads", "64", "--record-chat-bodies", bodies],
                                  stdout=subprocess.PIPE, text=True)
        try:
            server.stdout.readline()
            seconds, cpu, stats, requests = translate(cli, work, port)
            raw_run = json.loads(subprocess.run([requests_bench, f"http://127.0.0.1:{port}", str(requests), str(THREADS),
                                                 bodies], check=True, capture_output=True, text=True).stdout)
        finally:
            server.terminate()
            server.wait()

    raw = raw_run["plain_curl"]
    lines = stats["line"]
    ours_rps = requests / seconds
    print(f"project: {LINES} lines in {FILES} files; {requests} requests at {THREADS} at once (token chunks of 1024)")
    print(f"ours end to end: {seconds:.2f} s, {lines / seconds:.0f} lines/s, {ours_rps:.1f} requests/s, "
          f"{cpu / lines * 1000:.3f} CPU s per 1,000 lines (lirane-cli, reading and writing included)")
    print(f"plain libcurl:   {raw['requests_per_second']:.1f} requests/s (the same {raw_run['bodies']} bodies)")
    print(f"ratio ours/raw requests per second: {ours_rps / raw['requests_per_second']:.3f} (target >= 0.9, median of 5 runs)")


if __name__ == "__main__":
    main()
