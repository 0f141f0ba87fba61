#!/usr/bin/python3
"""Starts lirane-mock-llm on a free loopback port, sends the same 2,000 chat requests from 32
threads through our client and through a plain libcurl multi loop in one run, and prints the
throughput ratio last (target: ours at least 0.8 of plain libcurl).
Usage: compare.py REQUESTS_BENCH_BINARY MOCK_SERVER_BINARY"""
import json
import socket
import subprocess
import sys


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    bench, mock = sys.argv[1], sys.argv[2]
    port = free_port()
    server = subprocess.Popen([mock, "--port", str(port), "--threads", "64"],
                              stdout=subprocess.PIPE, text=True)
    try:
        server.stdout.readline()  # "listening on ..."
        out = subprocess.run([bench, f"http://127.0.0.1:{port}", "2000", "32"],
                             check=True, capture_output=True, text=True).stdout
    finally:
        server.terminate()
        server.wait()
    figures = json.loads(out)
    ours, plain = figures["ours"], figures["plain_curl"]
    print(f"{figures['requests']} requests from {figures['threads']} threads to lirane-mock-llm")
    for name, f in (("ours", ours), ("plain libcurl", plain)):
        print(f"{name:14s} {f['requests_per_second']:8.0f} requests/s, "
              f"{f['cpu_ms_per_request']:.3f} ms client CPU per request, {f['failures']} failures")
    print(f"ratio ours/plain libcurl: throughput {ours['requests_per_second'] / plain['requests_per_second']:.3f} "
          f"(target >= 0.8), CPU per request {ours['cpu_ms_per_request'] / plain['cpu_ms_per_request']:.3f} (target <= 1.2)")


if __name__ == "__main__":
    main()
