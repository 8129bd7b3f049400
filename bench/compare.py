#!/usr/bin/env python3
"""Times our command against a reference tool with hyperfine and prints the ratios.

  compare.py [--runs N] [--warmup N] LABEL TARGET OURS REFERENCE [LABEL TARGET OURS REFERENCE ...]

Each group of four arguments is one comparison: OURS and REFERENCE are shell commands; the
ratio is the median time of OURS over the median of REFERENCE, and TARGET is the ratio not to
exceed ("-" for a comparison shown for information). Exits 1 when a ratio is over its target, so
scripts can tell.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile


def medians(commands, runs, warmup):
    with tempfile.TemporaryDirectory() as tmp:
        export = os.path.join(tmp, "times.json")
        subprocess.run(["hyperfine", "--style", "none", "--warmup", str(warmup), "--runs",
                        str(runs), "--export-json", export, *commands],
                       check=True, stdout=subprocess.DEVNULL)
        with open(export, encoding="utf-8") as data:
            return [result["median"] for result in json.load(data)["results"]]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--warmup", type=int, default=3)
    parser.add_argument("groups", nargs="+")
    args = parser.parse_args()
    if len(args.groups) % 4:
        parser.error("arguments come in groups of LABEL TARGET OURS REFERENCE")
    if shutil.which("hyperfine") is None:
        sys.exit("compare.py: hyperfine is missing (scripts/install-deps installs it)")

    over = False
    for i in range(0, len(args.groups), 4):
        label, target, ours, reference = args.groups[i:i + 4]
        ours_s, reference_s = medians([ours, reference], args.runs, args.warmup)
        ratio = ours_s / reference_s
        times = f"{ours_s * 1000:.1f} ms vs {reference_s * 1000:.1f} ms, medians of {args.runs}"
        if target == "-":
            print(f"{label}: {ratio:.2f} ({times}; for information)")
            continue
        verdict = "ok" if ratio <= float(target) else "OVER TARGET"
        over |= ratio > float(target)
        print(f"{label}: {ratio:.2f} (target <= {target}; {times}) {verdict}")
    sys.exit(1 if over else 0)


if __name__ == "__main__":
    main()
