#!/usr/bin/env python3
"""One-core speed of two rotavix-convert builds, as a ratio measured in one run.

Runs both converters with --jobs 1 on the same input, interleaved (A, B, A,
B, ...), so that a change in the machine's load falls on both alike, and
prints each one's least CPU time per direction (the run the machine
disturbed least), the ratio B / A of those, and the median of the rounds'
ratios B / A (each round's pair ran back to back). The output of both must
be the same bytes; the script checks. A converter is a program or a command
line, split as a shell would (the Node command: "node build/web/rotavix-convert.mjs");
more than two run in the same rounds, each against A.

    bench/compare_speed.py A/rotavix-convert B/rotavix-convert [C ...] [--lines N] [--rounds R]

Examples: the x87 build of today against an older one (ratio near 1), the
software backend against the x87 one (how many times slower), the native
software build against the Node command before and after a change.
"""

import argparse
import hashlib
import os
import shlex
import statistics
import subprocess
import sys
import tempfile

from convert_throughput import write_angles  # the same angle lines


def run(command, direction, source, target):
    """CPU seconds (user + system) of one conversion and the digest of its output.

    CPU time rather than wall time: on a shared machine a run that waits for
    a core would otherwise count the wait."""
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        child = subprocess.Popen(shlex.split(command) + [direction, "--jobs", "1"], stdin=stdin, stdout=stdout,
                                 stderr=subprocess.PIPE)
        stderr = child.stderr.read()
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("%s %s failed: %s" % (command, direction, stderr.decode(errors="replace")))
    with open(target, "rb") as f:
        return usage.ru_utime + usage.ru_stime, hashlib.sha256(f.read()).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("a")
    parser.add_argument("b")
    parser.add_argument("more", nargs="*", metavar="C")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        angles = os.path.join(work, "angles.tsv")
        write_angles(angles, args.lines)
        # The quaternions of those angles, from A, are the input of to-euler.
        quaternions = os.path.join(work, "quaternions.tsv")
        run(args.a, "to-quaternion", angles, quaternions)
        others = [args.b] + args.more
        if args.more:
            for name, command in zip("ABCDEFGHIJ", [args.a] + others):
                print("%s: %s" % (name, command))
        print("%-14s %10s %10s %8s %8s" % ("direction", "A lines/s", "B lines/s", "B/A time", "median"))
        for direction, source in (("to-quaternion", angles), ("to-euler", quaternions)):
            times = [[] for _ in range(1 + len(others))]
            digests = set()
            for _ in range(args.rounds):
                for i, command in enumerate([args.a] + others):
                    seconds, digest = run(command, direction, source, os.path.join(work, "out"))
                    times[i].append(seconds)
                    digests.add(digest)
            if len(digests) != 1:
                sys.exit("%s: the builds print different output" % direction)
            a = min(times[0])
            for name, spent in zip("BCDEFGHIJ", times[1:]):
                b = min(spent)
                median = statistics.median(tb / ta for ta, tb in zip(times[0], spent))
                label = direction if name == "B" else "  " + name
                print("%-14s %10.0f %10.0f %7.3fx %7.3fx" % (label, args.lines / a, args.lines / b, b / a, median),
                      flush=True)


if __name__ == "__main__":
    main()
