#!/usr/bin/env python3
"""Whole-program throughput and peak memory of rotavix-convert.

Converts a file of angle lines to a file with --jobs 1, 2, 4 and 8 and prints
lines per second, the speed-up over one job, and each run's peak resident
memory. Output must be the same bytes for every job count; the script checks.

    bench/convert_throughput.py build/bin/rotavix-convert [--lines N] [--jobs 1,2,4,8]
"""

import argparse
import hashlib
import os
import random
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


def run(binary, jobs, source, target):
    """Seconds of wall time and peak RSS in KiB of one conversion."""
    # GNU time reports the converter's own peak; a forked Python child would
    # start with the interpreter's pages counted.
    with open(source, "rb") as stdin, open(target, "wb") as stdout:
        start = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M", binary, "to-quaternion", "--jobs", str(jobs)],
                               stdin=stdin, stdout=stdout, stderr=subprocess.PIPE, text=True)
        seconds = time.perf_counter() - start
    if child.returncode != 0:
        sys.exit("rotavix-convert --jobs %d failed: %s" % (jobs, child.stderr))
    return seconds, int(child.stderr.split()[-1])


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("--lines", type=int, default=1_000_000)
    parser.add_argument("--jobs", default="1,2,4,8")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as work:
        source = os.path.join(work, "angles.tsv")
        write_angles(source, args.lines)
        base = None
        reference = None
        print("%6s %12s %8s %10s" % ("jobs", "lines/s", "speed-up", "peak RSS"))
        for jobs in (int(j) for j in args.jobs.split(",")):
            target = os.path.join(work, "out-%d.tsv" % jobs)
            seconds, rss = run(args.binary, jobs, source, target)
            rate = args.lines / seconds
            base = base or rate
            print("%6d %12.0f %7.2fx %7.1f MiB" % (jobs, rate, rate / base, rss / 1024), flush=True)
            reference = reference or digest(target)
            if digest(target) != reference:
                sys.exit("output of --jobs %d differs from --jobs %s" % (jobs, args.jobs.split(",")[0]))
            os.remove(target)


if __name__ == "__main__":
    main()
