#!/usr/bin/env python3
"""Two builds of rotavix-convert side by side, line by line.

Feeds both converters (say the x87 build and the software build) the same
input and compares their output byte for byte: the 15,625 angle triples of the
15-degree grid (to-quaternion), the quaternions the reference prints for them
(to-euler), and LINES random lines of each direction from rotavix-random-lines,
in batches of BATCH lines with seeds SEED * 1000003 + batch. At most PROCESSES
programs run at once: each worker generates a batch, then runs the reference,
then the candidate on it, one program at a time. Prints every differing line
with its input and both outputs, the count per part, and exits 1 when any line
differs. With --matrix both also print the nine matrix entries.

    bench/agree.py REFERENCE CANDIDATE GENERATOR [--lines N] [--batch B]
                   [--processes P] [--seed S] [--no-grid] [--matrix]
"""

import argparse
import concurrent.futures
import subprocess
import sys
import time

DIRECTIONS = ("to-quaternion", "to-euler")
# What the reference printed, counted to show which outcomes a run covered.
OUTCOMES = (("invalid", b"error: Invalid floating point operation"), ("overflow", b"error: Floating point overflow"),
            ("rejected", b"rejected"), ("reports", b"DOMAIN error"))


def convert(binary, direction, data, options=()):
    child = subprocess.run([binary, direction, "--jobs", "1", *options], input=data, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    if child.returncode != 0:
        raise RuntimeError("%s %s failed (status %d): %s" % (binary, direction, child.returncode,
                                                              child.stderr.decode(errors="replace")))
    return child.stdout


def compare(args, part, direction, data):
    """(part, lines, outcome counts, [(input, reference, candidate)]) for one input."""
    options = ["--matrix"] if args.matrix else []
    reference = convert(args.reference, direction, data, options)
    candidate = convert(args.candidate, direction, data, options)
    lines = data.count(b"\n")
    for name, output in (("reference", reference), ("candidate", candidate)):
        if output.count(b"\n") != lines:
            raise RuntimeError("%s: the %s printed %d lines for %d" % (part, name, output.count(b"\n"), lines))
    outcomes = [reference.count(text) for _, text in OUTCOMES]
    if reference == candidate:
        return part, lines, outcomes, []
    differing = [row for row in zip(data.split(b"\n"), reference.split(b"\n"), candidate.split(b"\n"))
                 if row[1] != row[2]]
    return part, lines, outcomes, differing


def random_batch(args, direction, batch, lines):
    seed = args.seed * 1000003 + batch
    data = subprocess.run([args.generator, direction, str(lines), str(seed)], stdout=subprocess.PIPE,
                          check=True).stdout
    return compare(args, "%s seed %d" % (direction, seed), direction, data)


def grid():
    steps = range(-180, 181, 15)
    return "".join("%d\t%d\t%d\n" % (a, b, c) for a in steps for b in steps for c in steps).encode()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("reference")
    parser.add_argument("candidate")
    parser.add_argument("generator")
    parser.add_argument("--lines", type=int, default=1_000_000, help="random lines of each direction")
    parser.add_argument("--batch", type=int, default=1_000_000)
    parser.add_argument("--processes", type=int, default=4, choices=range(1, 5), metavar="1-4")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--no-grid", action="store_true")
    parser.add_argument("--matrix", action="store_true", help="both converters also print the matrix")
    args = parser.parse_args()

    start = time.monotonic()
    totals = {}  # part name -> [lines, differing, outcome counts...]
    differing_total = 0

    def record(name, result):
        nonlocal differing_total
        part, lines, outcomes, differing = result
        for data, reference, candidate in differing:
            print("%s\n  input     %s\n  reference %s\n  candidate %s" % (
                part, data.decode(errors="backslashreplace")[:2000], reference.decode(), candidate.decode()))
        counts = totals.setdefault(name, [0] * (2 + len(OUTCOMES)))
        for i, count in enumerate([lines, len(differing)] + outcomes):
            counts[i] += count
        differing_total += len(differing)
        sys.stdout.flush()

    if not args.no_grid:
        angles = grid()
        record("grid to-quaternion", compare(args, "grid to-quaternion", "to-quaternion", angles))
        # The reference's quaternions without their reports, which would be a fifth field.
        quaternions = b"".join(b"\t".join(line.split(b"\t")[:4]) + b"\n"
                               for line in convert(args.reference, "to-quaternion", angles).splitlines())
        record("grid to-euler", compare(args, "grid to-euler", "to-euler", quaternions))

    with concurrent.futures.ThreadPoolExecutor(args.processes) as pool:
        jobs = {}
        for direction in DIRECTIONS:
            for batch, first in enumerate(range(0, args.lines, args.batch)):
                lines = min(args.batch, args.lines - first)
                jobs[pool.submit(random_batch, args, direction, batch, lines)] = "random " + direction
        for done, job in enumerate(concurrent.futures.as_completed(jobs), 1):
            try:
                record(jobs[job], job.result())
            except (RuntimeError, subprocess.CalledProcessError) as error:
                pool.shutdown(cancel_futures=True)
                sys.exit("agree: %s" % error)
            if done % 10 == 0 or done == len(jobs):
                print("%d of %d batches, %.0f s" % (done, len(jobs), time.monotonic() - start), file=sys.stderr)

    for name, (lines, differing, *outcomes) in sorted(totals.items()):
        print("%-20s %12d lines, %d differ (%s)" % (
            name, lines, differing, ", ".join("%s %d" % (o[0], n) for o, n in zip(OUTCOMES, outcomes))))
    print("%-20s %12d lines, %d differ (%.0f s)" % (
        "all", sum(counts[0] for counts in totals.values()), differing_total, time.monotonic() - start))
    return 1 if differing_total else 0


if __name__ == "__main__":
    sys.exit(main())
