"""rotavix.dask on a distributed cluster of two worker processes: a million
rows, bit for bit as one call in this process; and the dataframe recipe of
docs/examples."""

import doctest
import os
import runpy

import dask
import dask.array as da
import dask.dataframe as dd
import numpy as np
import pandas as pd
from distributed import Client, LocalCluster, wait

import rotavix
import rotavix.dask

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
ROWS = 1_000_000


def sample(width, seed):
    rng = np.random.default_rng(seed)
    rows = rng.normal(size=(ROWS, width)) * (90 if width == 3 else 1)
    if width == 4:
        rows *= (rng.uniform(0.96, 1.04, size=ROWS) / np.linalg.norm(rows, axis=1))[:, None]
    special = ([[30, 45, 60], [-150, -30, 90], [1e39, 0, 0], [np.nan, 0, 0]] if width == 3 else
               [[0.70711, 0, 0.70711, 0], [1, 1, 1, 1], [0, np.nan, 0, 0], [0, 0, 1e39, 0]])
    rows[::250_000][:len(special)] = special  # in different blocks
    return rows


def assert_same(lazy, expected):
    names = ("values", "rejected", "faulted", "converted", "reported", "report_codes", "fault_codes")
    computed = dask.compute(*(getattr(lazy, name) for name in names))
    assert np.array_equal(computed[0].view(np.uint32), expected.values.view(np.uint32))
    for name, array in zip(names[1:], computed[1:]):
        assert np.array_equal(array, getattr(expected, name)), name
    assert expected.reported.any() and expected.faulted.any()


def test_two_worker_processes_convert_as_one_call():
    angles, quaternions = sample(3, 1), sample(4, 2)
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster, \
            Client(cluster) as client:
        lazy = rotavix.dask.to_quaternions(da.from_array(angles, chunks=(100_000, 3)))
        assert lazy.values.dtype == np.float32 and lazy.values._meta.shape == (0, 0)
        assert lazy.converted.dtype == bool and lazy.converted._meta.ndim == 1
        assert_same(lazy, rotavix.to_quaternions(angles))
        # Blocks cut across the components too: whole rows are put together.
        eulers = rotavix.dask.to_eulers(da.from_array(quaternions, chunks=(125_000, 2)), scalar_last=True)
        records = client.persist(eulers.records)
        wait(records)
        assert len({worker for workers in client.who_has(records).values() for worker in workers}) == 2
        assert_same(eulers, rotavix.to_eulers(quaternions, scalar_last=True))


def test_the_examples_hold():
    assert doctest.testmod(rotavix.dask).failed == 0
    recipe = runpy.run_path(os.path.join(SOURCE, "docs", "examples", "dask_dataframe.py"))
    frame = pd.DataFrame({"A": [30.0, -150, 1e39, 0], "B": [45.0, -30, 0, 0], "C": [60.0, 90, 0, 0]})
    converted = dd.from_pandas(frame, npartitions=3).map_partitions(recipe["with_quaternions"]).compute()
    batch = rotavix.to_quaternions(frame.to_numpy())
    assert list(converted.columns) == ["A", "B", "C", "Q1", "Q2", "Q3", "Q4", "converted"]
    assert np.array_equal(converted[["Q1", "Q2", "Q3", "Q4"]].to_numpy().view(np.uint32),
                          batch.values.view(np.uint32))
    assert converted["converted"].tolist() == [True, True, False, True]
