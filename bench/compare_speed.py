#!/usr/bin/env python3
"""One-core speed of two rotavix-convert builds, as a ratio measured in one run.

Runs both converters with --jobs 1 on the same input, interleaved (A, B, A,
B, ...), so that a change in the machine's load falls on both alike, and
prints each one's least CPU time per direction (the run the machine
disturbed least), the ratio B / A of those, and the median of the rounds'
ratios B / A (each round's pair ran back to back). The output of both must
be the same bytes; the script checks.

    bench/compare_speed.py A/rotavix-convert B/rotavix-convert [--lines N] [--rounds R]

Examples: the x87 build of today against an older one (ratio near 1), the
software backend against the x87 one (how many times slower).
"""

import argparse
import hashlib
import os
import statistics
import subprocess
import sys
import tempfile

from convert_throughput import write_angles  # the same angle lines


def run(binary, direction, source, target):
    """CPU seconds (user + system) of one conversion and the digest of its output.

    CPU time rather than wall time: on a shared machine a run that waits for
    a core would otherwise count the wait."""
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        child = subprocess.Popen([binary, direction, "--jobs", "1"], stdin=stdin, stdout=stdout,
                                 stderr=subprocess.PIPE)
        stderr = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s %s failed: %s" % (binary, direction, stderr.decode(errors="replace")))
    with open(target, "rb") as f:
        return usage.ru_utime + usage.ru_stime, hashlib.sha256(f.read()).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        angles = os.path.join(work, "angles.tsv")
        write_angles(angles, args.lines)
        # The quaternions of those angles, from A, are the input of to-euler.
        quaternions = os.path.join(work, "quaternions.tsv")
        run(args.a, "to-quaternion", angles, quaternions)
        print("%-14s %10s %10s %8s %8s" % ("direction", "A lines/s", "B lines/s", "B/A time", "median"))
        for direction, source in (("to-quaternion", angles), ("to-euler", quaternions)):
            times = {args.a: [], args.b: []}
            digests = set()
            for _ in range(args.rounds):
                for binary in (args.a, args.b):
                    seconds, digest = run(binary, direction, source, os.path.join(work, "out"))
                    times[binary].append(seconds)
                    digests.add(digest)
            if len(digests) != 1:
                sys.exit("%s: the two builds print different output" % direction)
            a, b = min(times[args.a]), min(times[args.b])
            median = statistics.median(tb / ta for ta, tb in zip(times[args.a], times[args.b]))
            print("%-14s %10.0f %10.0f %7.3fx %7.3fx" % (direction, args.lines / a, args.lines / b, b / a, median),
                  flush=True)


if __name__ == "__main__":
    main()
