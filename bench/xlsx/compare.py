#!/usr/bin/python3
"""Runs the spreadsheet benchmark on a generated Translator++ sheet of 100,000 two-column
rows and, in the same run, Debian's python3-openpyxl doing the same round trip: read the
active sheet's source and translation columns, then write a new workbook with the header and
every row translated. Prints our/openpyxl rate ratios last. Usage: compare.py XLSX_BENCH_BINARY"""
import json
import os
import subprocess
import sys
import tempfile
import time

import openpyxl

HEADER = ["Original Text", "Initial", "Machine translation", "Better translation",
          "Best translation"]


def best_of(runs, action):
    best = float("inf")
    result = None
    for _ in range(runs):
        start = time.perf_counter()
        result = action()
        best = min(best, (time.perf_counter() - start) * 1000)
    return best, result


def main():
    binary = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([binary, "generate", folder], check=True)
        path = os.path.join(folder, "bench.xlsx")
        ours = json.loads(subprocess.run([binary, "measure", path], check=True,
                                         capture_output=True, text=True).stdout)

        def python_read():
            sheet = openpyxl.load_workbook(path).active
            return [(row[0].row, row[0].value, row[1].value)
                    for row in sheet.iter_rows(min_row=2, max_col=2) if row[0].value]

        def python_write(rows):
            book = openpyxl.Workbook()
            sheet = book.active
            sheet.append(HEADER)
            for number, source, _ in rows:
                sheet.cell(row=number, column=1, value=source)
                sheet.cell(row=number, column=2, value="T: " + source)
            book.save(os.path.join(folder, "python.xlsx"))

        python_read_ms, rows = best_of(3, python_read)
        python_write_ms, _ = best_of(3, lambda: python_write(rows))

    count = len(rows)
    ours_total = ours["read_ms"] + ours["write_ms"]
    python_total = python_read_ms + python_write_ms
    print(f"ours: {ours['rows']} rows, {ours['file_bytes'] / 2**20:.2f} MiB; "
          f"read {ours['read_ms']:.1f} ms, write {ours['write_ms']:.1f} ms")
    print(f"python3-openpyxl {openpyxl.__version__}: {count} rows; read {python_read_ms:.1f} ms, "
          f"write {python_write_ms:.1f} ms")
    print(f"ratio our rate / openpyxl rate (target >= 5): "
          f"read {ours['rows'] / ours['read_ms'] / (count / python_read_ms):.1f}, "
          f"write {ours['rows'] / ours['write_ms'] / (count / python_write_ms):.1f}, "
          f"round trip {ours['rows'] / ours_total / (count / python_total):.1f}")


if __name__ == "__main__":
    main()
