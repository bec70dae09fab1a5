#!/usr/bin/python3
"""rotavix.dask on a local distributed cluster beside one process on one
thread: Euler angles to quaternions for 10,000,000 rows, as ratios from one
run.

    PYTHONPATH=build/python /usr/bin/python3 bench/dask_scale.py [--rows N] [--workers 4] [--rounds 3]

The cluster has N worker processes of one thread each. The angles are made on
the workers and persisted there first, as a pose log read by the workers would
be; the one process has the same angles in memory. Two figures for the
cluster: the results kept on the workers (persisted, as a pipeline that writes
them out from there), and the values and mask gathered into this process.
Rounds take turns, and the values are checked bit for bit against the one
process's.
"""

import argparse
import statistics
import time

import dask
import dask.array as da
import numpy as np
from distributed import Client, LocalCluster, wait

import rotavix
import rotavix.dask


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rows", type=int, default=10_000_000)
    parser.add_argument("--workers", type=int, default=4)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--chunk", type=int, default=250_000)
    args = parser.parse_args()

    with LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                      dashboard_address=None) as cluster, Client(cluster) as client:
        angles = da.random.RandomState(17).uniform(-180, 180, size=(args.rows, 3), chunks=(args.chunk, 3))
        angles = client.persist(angles)
        wait(angles)
        local = angles.compute()

        times = {"one process, one thread": [], "cluster, kept on the workers": [], "cluster, gathered": []}
        for _ in range(args.rounds):
            start = time.perf_counter()
            expected = rotavix.to_quaternions(local, threads=1)
            times["one process, one thread"].append(time.perf_counter() - start)

            start = time.perf_counter()
            kept = client.persist(rotavix.dask.to_quaternions(angles).records)
            wait(kept)
            times["cluster, kept on the workers"].append(time.perf_counter() - start)
            del kept

            start = time.perf_counter()
            lazy = rotavix.dask.to_quaternions(angles)
            values, converted = dask.compute(lazy.values, lazy.converted)
            times["cluster, gathered"].append(time.perf_counter() - start)
            if not (np.array_equal(values.view(np.uint32), expected.values.view(np.uint32))
                    and np.array_equal(converted, expected.converted)):
                raise SystemExit("the cluster's values differ from the one process's")

    base = times["one process, one thread"]
    print(f"{args.rows:,} rows, {args.workers} workers of one thread, median of {args.rounds} rounds; "
          "values equal bit for bit")
    for name, seconds in times.items():
        speed = statistics.median(b / s for b, s in zip(base, seconds))
        print(f"  {name:30s} {statistics.median(seconds):7.3f} s  {speed:5.2f}x one process")


if __name__ == "__main__":
    main()
