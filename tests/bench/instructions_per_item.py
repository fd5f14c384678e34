#!/usr/bin/env python3
"""Instructions one iteration of a benchmark's loop costs, counted by callgrind.

Wall-clock figures on a shared machine move by a tenth from run to run; instruction counts do not,
so two builds are compared by these. The loop's lines are summed (their own instructions and those
of the calls they make) and divided by the number of times the loop's first call ran, so the set-up
before the loop and the benchmark library's own work are left out.

    instructions_per_item.py BENCH_BINARY BENCHMARK_NAME [MIN_TIME]

The binary must carry line information (RelWithDebInfo does).
"""
import os
import re
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    binary, name = sys.argv[1], sys.argv[2]
    min_time = sys.argv[3] if len(sys.argv) == 4 else "0.1"
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", binary,
                        f"--benchmark_filter=^{name}$", f"--benchmark_min_time={min_time}"],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        annotated = subprocess.run(["callgrind_annotate", "--auto=yes", "--show-percs=no", out],
                                   capture_output=True, text=True, check=True).stdout.splitlines()
    # The source section holding the benchmark's function, then the loop inside that function.
    start = None
    for i, line in enumerate(annotated):
        if f"void {name}(benchmark::State" in line:
            start = i
            break
    if start is None:
        sys.exit(f"{name}: not found in callgrind's annotated source")
    loop = next((i for i in range(start, len(annotated)) if "for (auto _ : state)" in annotated[i]), None)
    if loop is None:
        sys.exit(f"{name}: no `for (auto _ : state)` loop found")
    total = 0
    first_calls = None
    for line in annotated[loop + 1:]:
        m = re.match(r"^\s*([\d,]+|\.)  (.*)$", line)
        if m is None:
            break  # a gap in the listing or the end of the section
        cost, text = m.groups()
        if text.rstrip() == "  }":
            break  # the loop's closing brace
        if cost == ".":
            continue
        total += int(cost.replace(",", ""))
        calls = re.search(r"\(([\d,]+)x\)\s*$", text)
        if calls is not None and first_calls is None:
            first_calls = int(calls.group(1).replace(",", ""))
    if not first_calls:
        sys.exit(f"{name}: the loop makes no call to count its iterations by")
    print(f"{name}: {total / first_calls:.1f} instructions an iteration ({first_calls} iterations)")


if __name__ == "__main__":
    main()
