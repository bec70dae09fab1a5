#!/usr/bin/env python3
"""Whole-program throughput of rotavix-convert, to-quaternion file to file,
with several --jobs values in interleaved rounds.

With --cores N the process is limited to the first N cores it may use, as
taskset does, and the job counts are 1 to N + 2 and "default" (no --jobs).
Each round runs every job count once, in turn; the table gives each count's
median lines per second, the speed-up over one job on the same cores, the
share of the best median, and the peak resident memory. Every job count must
write the same bytes; the script checks.

    bench/convert_throughput.py build/bin/rotavix-convert [--cores N] [--jobs 1,2,4,8] [--lines N] [--rounds R]

Single figures on a shared machine vary by a third; compare ratios of one run.
(bench/compare_speed.py compares two builds on one job.)
"""

import argparse
import hashlib
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time


def write_angles(path, count):
    rng = random.Random(6)
    with open(path, "w") as f:
        for start in range(0, count, 100_000):
            f.write("".join("%.3f\t%.3f\t%.3f\n" % (rng.uniform(-180, 180), rng.uniform(-90, 90),
                                                     rng.uniform(-180, 180))
                            for _ in range(min(100_000, count - start))))


def run(args, cores, source, target):
    """Seconds of wall time and peak RSS in KiB of one conversion."""
    # GNU time reports the converter's own peak; a forked Python child would
    # start with the interpreter's pages counted.
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M"] + args, stdin=stdin, stdout=stdout,
                               stderr=subprocess.PIPE, text=True,
                               preexec_fn=lambda: os.sched_setaffinity(0, cores))
        seconds = time.perf_counter() - start
    if child.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(args), child.stderr))
    return seconds, int(child.stderr.split()[-1])


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def first_cores(count):
    allowed = sorted(os.sched_getaffinity(0))
    if count > len(allowed):
        sys.exit("only %d cores may be used here, not %d" % (len(allowed), count))
    return set(allowed[:count])


def jobs_table(args):
    cores = first_cores(args.cores) if args.cores else os.sched_getaffinity(0)
    if args.jobs:
        counts = args.jobs.split(",")
    elif args.cores:
        counts = [str(j) for j in range(1, args.cores + 3)] + ["default"]
    else:
        counts = ["1", "2", "4", "8"]
    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "angles.tsv")
        target = os.path.join(work, "out.tsv")
        write_angles(source, args.lines)
        rates = {count: [] for count in counts}
        peak = {count: 0 for count in counts}
        reference = None
        for round_ in range(args.rounds):
            # Rotate the order so that no job count always runs first or last.
            for count in counts[round_ % len(counts):] + counts[:round_ % len(counts)]:
                options = [] if count == "default" else ["--jobs", count]
                seconds, rss = run([args.binary, "to-quaternion"] + options, cores, source, target)
                rates[count].append(args.lines / seconds)
                peak[count] = max(peak[count], rss)
                reference = reference or digest(target)
                if digest(target) != reference:
                    sys.exit("output with --jobs %s differs" % count)
    medians = {count: statistics.median(rates[count]) for count in counts}
    one = medians.get("1")
    best = max(medians.values())
    print("%d cores (%s), %d lines, median of %d rounds" %
          (len(cores), ",".join(map(str, sorted(cores))), args.lines, args.rounds))
    print("%8s %12s %9s %9s %10s" % ("jobs", "lines/s", "vs 1 job", "vs best", "peak RSS"))
    for count in counts:
        speedup = "%8.2fx" % (medians[count] / one) if one else "%9s" % "-"
        print("%8s %12.0f %s %8.3f %7.1f MiB" %
              (count, medians[count], speedup, medians[count] / best, peak[count] / 1024))



def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--cores", type=int, help="limit the process to this many cores")
    parser.add_argument("--jobs", help="comma-separated job counts, 'default' for none")
    parser.add_argument("--lines", type=int, default=10_000_000)
    parser.add_argument("--rounds", type=int, default=3)
    jobs_table(parser.parse_args())


if __name__ == "__main__":
    main()
