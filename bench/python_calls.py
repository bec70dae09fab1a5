#!/usr/bin/python3
"""The Python package's array functions, as ratios from one run: on small
arrays the default thread count beside threads=1, for one row and for 1,000;
and 1,000 rows that fault (a NaN angle, an angle of 1e39) beside 1,000
ordinary ones, on one thread.

    PYTHONPATH=build/python /usr/bin/python3 bench/python_calls.py [--rounds N]

Each figure is the median over rounds of the mean time of a call; within a
round every contender runs once, in turn, so that drift of a shared machine
touches them alike.
"""

import argparse
import statistics
import time

import numpy as np

import rotavix


def seconds_per_call(call):
    calls = 1
    while True:
        start = time.perf_counter()
        for _ in range(calls):
            call()
        spent = time.perf_counter() - start
        if spent > 0.05:
            return spent / calls
        calls *= 2


def rounds_of(contenders, rounds):
    times = {name: [] for name in contenders}
    for _ in range(rounds):
        for name, call in contenders.items():
            times[name].append(seconds_per_call(call))
    return times


def median_ratio(times, a, b):
    return statistics.median(x / y for x, y in zip(times[a], times[b]))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    rng = np.random.default_rng(6)
    contenders = {}
    for rows in (1, 1000):
        angles = rng.uniform(-180, 180, size=(rows, 3))
        for threads in (0, 1):
            contenders[(rows, threads)] = (lambda a=angles, t=threads: rotavix.to_quaternions(a, threads=t))
    ordinary = rng.uniform(-180, 180, size=(1000, 3))
    for fill in ("ordinary", np.nan, 1e39):
        angles = ordinary.copy()
        if fill != "ordinary":
            angles[:, 0] = fill
        contenders[fill] = (lambda a=angles: rotavix.to_quaternions(a, threads=1))
    times = rounds_of(contenders, args.rounds)
    print(f"to_quaternions, median of {args.rounds} rounds")
    for name, seconds in times.items():
        label = f"{name[0]:5d} rows, threads={name[1]}" if isinstance(name, tuple) else f" 1000 rows, {name}"
        print(f"  {label:24s} {statistics.median(seconds) * 1e6:9.2f} us a call")
    for rows in (1, 1000):
        print(f"  {rows:5d} rows: default / threads=1 = {median_ratio(times, (rows, 0), (rows, 1)):.2f}x the time")
    for fill in (np.nan, 1e39):
        print(f"  rows with {fill} / ordinary rows = {median_ratio(times, fill, 'ordinary'):.2f}x the time")


if __name__ == "__main__":
    main()
