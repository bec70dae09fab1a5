"""The package as callers use it: shapes, out=, short errors, pickling into
other processes (multiprocessing, joblib, dask) and its stubs under
mypy --strict."""

import multiprocessing
import os
import pickle
import subprocess
import sys

import dask
import joblib
import numpy as np
import pytest

import rotavix
import rotavix.dask

SOURCE = os.path.join(os.path.dirname(__file__), "..", "..")
ANGLES = np.array([[30, 45, 60], [-150, -30, 90], [1e39, 0, 0], [5.2e17, 1, 2], [180, 0, 0], [-0.0, 1e-40, 0.1]])
QUATERNIONS = np.array([[0.82236, 0.36042, 0.43968, 0.02226], [0.70711, 0, 0.70711, 0], [1, 1, 1, 1],
                        [0, np.nan, 0, 0], [-1, -0.0, -0.0, -0.0], [0.5, 0.5, 0.5, 0.5]])


def same_bits(a, b):
    return a.shape == b.shape and np.array_equal(a.view(np.uint32), b.view(np.uint32))


@pytest.mark.parametrize("convert, rows", [(rotavix.to_quaternions, ANGLES), (rotavix.to_eulers, QUATERNIONS)])
def test_rows_and_stacks_give_the_matching_shapes(convert, rows):
    flat = convert(rows)
    single = convert(rows[1])
    assert single.values.shape == flat.values.shape[1:] and single.converted.shape == ()
    assert same_bits(single.values, flat.values[1]) and len(single) == 1
    assert single.reports == {(): flat.reports[1]}

    stack = convert(rows.reshape(2, 3, -1))
    assert same_bits(stack.values, flat.values.reshape(2, 3, -1))
    for mask in ("rejected", "faulted", "converted"):
        assert np.array_equal(getattr(stack, mask), getattr(flat, mask).reshape(2, 3)), mask
    assert stack.reports == {divmod(row, 3): texts for row, texts in flat.reports.items()}
    assert stack.faults == {divmod(row, 3): text for row, text in flat.faults.items()}
    assert len(stack) == 6 and flat.reports and flat.faults


def test_reports_and_faults_are_codes():
    assert rotavix.REPORT_TEXTS == ("", "sqrt: DOMAIN error", "atan2: DOMAIN error")
    assert rotavix.FAULT_TEXTS == ("", "Invalid floating point operation", "Floating point division by zero",
                                   "Floating point overflow")
    angles = rotavix.to_quaternions(ANGLES)
    assert angles.report_codes.shape == (6, 4) and angles.report_codes.dtype == np.uint8
    assert angles.report_codes[1].tolist() == [1, 0, 0, 0] and angles.report_codes[[0, 2, 3, 4, 5]].max() == 0
    assert angles.fault_codes.tolist() == [0, 0, 3, 1, 0, 0]
    # A reported row stays converted; its NaN is a result.
    assert angles.reported.tolist() == [False, True, False, False, False, False]
    assert angles.converted[1] and np.isnan(angles.values[1, 1])
    gimbal = rotavix.to_eulers(QUATERNIONS[1])
    assert gimbal.report_codes.tolist() == [2, 2, 0, 0] and gimbal.reported and gimbal.converted
    assert gimbal.reports == {(): ("atan2: DOMAIN error", "atan2: DOMAIN error")}


def test_out_receives_the_values():
    expected = rotavix.to_quaternions(ANGLES)
    out = np.full((len(ANGLES), 4), 7, np.float32)
    batch = rotavix.to_quaternions(ANGLES, out=out)
    assert batch.values is out and same_bits(out, expected.values)

    # out over the input's own memory, on three threads: every row is read
    # before any is written.
    rows = 3 * 4096 + 5
    memory = np.tile(ANGLES, (rows // len(ANGLES) + 1, 1))[:rows].copy()
    expected = rotavix.to_quaternions(memory.copy())
    overlapping = memory.reshape(-1).view(np.float32)[:4 * rows].reshape(rows, 4)
    assert same_bits(rotavix.to_quaternions(memory, out=overlapping, threads=3).values, expected.values)


def test_threads_minus_one_is_every_core():
    rows = np.tile(QUATERNIONS, (5000, 1))
    assert rotavix.to_eulers(rows, threads=-1) == rotavix.to_eulers(rows, threads=1)


BIG = np.zeros((100_000, 3))


@pytest.mark.parametrize("call, error, message", [
    (lambda: rotavix.to_quaternions(BIG, thread=2), TypeError, "unexpected keyword argument 'thread'"),
    (lambda: rotavix.to_quaternions(BIG, threads="2"), TypeError, "threads must be an integer, not str"),
    (lambda: rotavix.to_quaternions(BIG, threads=1.5), TypeError, "threads must be an integer, not float"),
    (lambda: rotavix.to_quaternions(BIG, threads=-2), ValueError, "or a number of threads, not -2"),
    (lambda: rotavix.to_quaternions(BIG, scalar_last="yes"), TypeError, "scalar_last must be True or False"),
    (lambda: rotavix.to_quaternion(1, 2, 3, scalar_last=None), TypeError, "scalar_last must be True or False"),
    (lambda: rotavix.to_quaternion(1, 2), TypeError, "missing 1 required positional argument: 'c'"),
    (lambda: rotavix.to_quaternions(BIG, out=np.empty((100_000, 4))), TypeError, "out must be a float32 array"),
    (lambda: rotavix.to_quaternions(BIG, out=[0.0] * 4), TypeError, "out must be a numpy array, not list"),
    (lambda: rotavix.to_quaternions(BIG, out=np.empty((100_000, 3), np.float32)), ValueError,
     "out must have shape (100000, 4), not (100000, 3)"),
    (lambda: rotavix.to_quaternions(BIG, out=np.empty((4, 100_000), np.float32).T), ValueError,
     "out must be a writeable C-contiguous array"),
    (lambda: rotavix.to_eulers(BIG), ValueError, "not an array of shape (100000, 3)"),
    (lambda: rotavix.dask.to_eulers(dask.array.zeros((10, 3))), ValueError, "dask array, not one of shape (10, 3)"),
])
def test_bad_keywords_and_values_are_short(call, error, message):
    with pytest.raises(error) as raised:
        call()
    assert type(raised.value) is error and message in str(raised.value)
    assert len(str(raised.value)) < 250, str(raised.value)


def test_results_and_batches_compare_print_and_pickle():
    q, e = rotavix.to_quaternion("30", "45", "60"), rotavix.to_euler(0.70711, 0, 0.70711, 0, scalar_last=True)
    rejected = rotavix.to_euler(1, 1, 1, 1)
    assert len(q) == 4 and tuple(q) == q.quaternion and q[-1] == q.quaternion[3]
    assert len(e) == 3 and same_bits(np.float32(tuple(e)), np.float32(e.angles))
    assert repr(q) == "QuaternionResult(texts=(' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226'), reports=())"
    assert q == rotavix.to_quaternion(30, 45, 60) and q != rotavix.to_quaternion(30, 45, 60, scalar_last=True)
    assert q != rotavix.to_quaternion("30", "45", "60.001") and q != q.quaternion
    # NaN results compare by bits: a NaN equals itself.
    assert e.texts[0] == "    +NAN" and e == rotavix.to_euler(0.70711, 0, 0.70711, 0, scalar_last=True)

    batch = rotavix.to_quaternions(ANGLES[:3])
    assert repr(batch) == "Batch(shape=(3,), converted=2, rejected=0, faulted=1, reported=1)"
    assert len(batch) == 3
    changed = rotavix.to_quaternions(ANGLES[:3])
    changed.values[0, 0] = -changed.values[0, 0]
    assert batch == rotavix.to_quaternions(ANGLES[:3]) and batch != changed
    assert batch != rotavix.to_quaternions(ANGLES[:3], scalar_last=True)

    stack = rotavix.to_eulers(QUATERNIONS.reshape(3, 2, 4))
    for value in (q, e, rejected, batch, stack):
        copy = pickle.loads(pickle.dumps(value))
        assert type(copy) is type(value) and copy == value and repr(copy) == repr(value)
    assert pickle.loads(pickle.dumps(stack)).reports == stack.reports
    fault = pickle.loads(pickle.dumps(rotavix.Fault("Floating point overflow")))
    assert type(fault) is rotavix.Fault and str(fault) == "Floating point overflow"
    for function in (rotavix.to_quaternion, rotavix.to_euler, rotavix.to_quaternions, rotavix.to_eulers,
                     rotavix.dask.to_quaternions, rotavix.dask.to_eulers):
        assert pickle.loads(pickle.dumps(function)) is function


def scalar_line(args):
    try:
        return rotavix.to_quaternion(*args)
    except rotavix.Fault as fault:
        return fault


def test_functions_run_in_other_processes():
    rows = [tuple(row) for row in ANGLES.tolist()]
    here = [scalar_line(row) for row in rows]
    with multiprocessing.get_context("spawn").Pool(2) as pool:
        there = pool.starmap(rotavix.to_quaternion, rows[:2]) + [pool.apply(scalar_line, (rows[2],))]
    assert there[:2] == here[:2] and type(there[2]) is rotavix.Fault and str(there[2]) == str(here[2])

    chunks = np.array_split(np.tile(QUATERNIONS, (100, 1)), 4)
    expected = [rotavix.to_eulers(chunk) for chunk in chunks]
    assert joblib.Parallel(n_jobs=2)(joblib.delayed(rotavix.to_eulers)(chunk) for chunk in chunks) == expected
    delayed = [dask.delayed(rotavix.to_eulers)(chunk) for chunk in chunks]
    assert list(dask.compute(*delayed, scheduler="processes", num_workers=2)) == expected


def test_the_example_passes_mypy_strict(tmp_path):
    example = os.path.join(SOURCE, "examples", "python", "every_function.py")
    run = subprocess.run([sys.executable, example], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0 and "fault: Floating point overflow" in run.stdout, run.stdout + run.stderr
    package = os.path.dirname(os.path.dirname(rotavix.__file__))
    cache = os.environ.get("ROTAVIX_MYPY_CACHE", str(tmp_path))
    check = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--cache-dir", cache, example],
                           capture_output=True, text=True, timeout=300, env={**os.environ, "MYPYPATH": package})
    assert check.returncode == 0, check.stdout + check.stderr
