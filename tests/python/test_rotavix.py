"""The Python module against the converter's line contract, the array
functions against the scalar ones (by float bits) and against rotavix-convert
itself on the same inputs.

Run with Debian's python3 and the built module on PYTHONPATH; ROTAVIX_CONVERT
names the built converter and ROTAVIX_CONTRACT_LINES the contract table."""

import doctest
import math
import os
import subprocess
import sys
import threading
import time

import numpy as np
import pytest

import rotavix
from converter_text import batch_lines, converter_lines

CONVERT = os.environ["ROTAVIX_CONVERT"]


def contract_cases():
    cases = []
    with open(os.environ["ROTAVIX_CONTRACT_LINES"], encoding="utf-8") as table:
        for line in table.read().splitlines():
            if not line or line.startswith("#"):
                continue
            head, expected = line.split("\t=\t", 1)
            command, *texts = head.split("\t")
            cases.append((command, texts, expected))
    return cases


def line_of(convert, args, **options):
    """The converter's line for one scalar conversion."""
    try:
        result = convert(*args, **options)
    except rotavix.Fault as fault:
        return "error: " + str(fault)
    if isinstance(result, rotavix.EulerResult) and not result.accepted:
        return "rejected"
    return "\t".join(result.texts + result.reports)


def scalar_function(command):
    return rotavix.to_quaternion if command == "to-quaternion" else rotavix.to_euler


@pytest.mark.parametrize("command, texts, expected", contract_cases())
def test_contract_lines(command, texts, expected):
    width = 3 if command == "to-quaternion" else 4
    assert line_of(scalar_function(command), texts + [""] * (width - len(texts))) == expected


def bits(values):
    return np.asarray(values, dtype=np.float32).view(np.uint32).tolist()


@pytest.mark.parametrize("texts, numbers", [
    (("30", "45", "60"), (30, 45, 60.0)),
    (("-150", "-30", "90"), (-150, -30, 90)),
    (("1,5", "1e-40", "-0"), (1.5, 1e-40, -0.0)),
    (("0.82236", "0.36042", "0.43968", "0.02226"), (0.82236, 0.36042, 0.43968, 0.02226)),
    (("0.70711", "0", "-0.70711", "0"), (0.70711, 0, -0.70711, 0)),
    ((b"-1", b"-0", b"-0", b"-0"), (-1, -0.0, -0.0, -0.0)),
    (("1", "1", "1", "1"), (np.float32(1), np.int64(1), 1, 1)),
    (("+INF", "0", "0", "0"), (math.inf, 0, 0, 0)),
])
def test_numbers_take_the_place_of_texts(texts, numbers):
    convert = rotavix.to_quaternion if len(texts) == 3 else rotavix.to_euler
    assert line_of(convert, numbers) == line_of(convert, texts)
    from_texts, from_numbers = convert(*texts), convert(*numbers)
    for field in ("angles", "quaternion", "matrix"):
        assert bits(getattr(from_numbers, field)) == bits(getattr(from_texts, field)), field


def test_faults_raise_with_the_message():
    assert issubclass(rotavix.Fault, ArithmeticError)
    for convert, args, message in [
        (rotavix.to_quaternion, ("+NAN", "0", "0"), "Invalid floating point operation"),
        (rotavix.to_quaternion, (1e39, 0, 0), "Floating point overflow"),
        (rotavix.to_euler, (0, math.nan, 0, 0), "Invalid floating point operation"),
    ]:
        with pytest.raises(rotavix.Fault, match=f"^{message}$"):
            convert(*args)


def test_scalar_last():
    q = rotavix.to_quaternion("30", "45", "60", scalar_last=True)
    assert q.texts == (" 0.36042", " 0.43968", " 0.02226", " 0.82236")
    first = rotavix.to_quaternion("30", "45", "60")
    assert bits(q.quaternion) == bits(first.quaternion[1:] + first.quaternion[:1])
    e = rotavix.to_euler("0.36042", "0.43968", "0.02226", "0.82236", scalar_last=True)
    assert e.texts == ("  30.000", "  45.000", "  60.000")
    assert bits(e.quaternion) == bits([0.36042, 0.43968, 0.02226, 0.82236])


def test_arguments_are_texts_or_numbers():
    with pytest.raises(TypeError, match="all texts or all numbers"):
        rotavix.to_quaternion("30", 45, 60)
    with pytest.raises(TypeError):
        rotavix.to_euler(None, 0, 0, 0)
    for convert, shape in [(rotavix.to_quaternions, (4, 4)), (rotavix.to_quaternions, ()),
                           (rotavix.to_eulers, (2, 3)), (rotavix.to_eulers, (1, 4, 1))]:
        with pytest.raises(ValueError, match=r"must be a row of [34] values or an \(\.\.\., [34]\) array"):
            convert(np.zeros(shape))
    empty = rotavix.to_eulers(np.zeros((0, 4)))
    assert empty.values.shape == (0, 3) and empty.values.dtype == np.float32
    assert rotavix.to_quaternions([[30, 45, 60]]).values.shape == (1, 4)


@pytest.mark.parametrize("convert, rows, dtype", [
    (rotavix.to_quaternions, [["1,5", "1", "2"]], "<U3"),
    (rotavix.to_quaternions, [[b"30", b"45", b"60"]], "|S2"),
    (rotavix.to_eulers, [[1 + 1j, 0, 0, 0]], "complex128"),
    (rotavix.to_quaternions, np.array([[1, 2, 3]], "datetime64[s]"), "datetime64[s]"),
    (rotavix.to_eulers, np.array([[1, 0, 0, 0]], "timedelta64[ns]"), "timedelta64[ns]"),
    (rotavix.to_quaternions, [[None, None, None]], "object"),
    (rotavix.to_quaternions, [[30, 45, "60"]], "<U21"),
    (rotavix.to_eulers, np.zeros((1, 4), "f8, f8"), "[('f0', '<f8'), ('f1', '<f8')]"),
])
def test_arrays_refuse_what_is_no_real_number(convert, rows, dtype):
    text_function = "to_quaternion(a, b, c)" if convert is rotavix.to_quaternions else "to_euler(q1, q2, q3, q4)"
    with pytest.raises(TypeError, match="must be an array of real numbers") as refused:
        convert(rows)
    assert f"not of dtype {dtype};" in str(refused.value)
    assert f"texts convert one row at a time with {text_function}" in str(refused.value)


def test_arrays_take_bools_integers_and_floats():
    angles = np.array([[30, 45, 60], [-150, -30, 90], [1, 0, 1], [100, 127, -128]])
    for dtype in [np.bool_, np.int8, np.uint8, np.int64, np.uint64, np.float16, np.float32, ">f8", np.longdouble]:
        typed = angles.astype(dtype)
        assert_batch_is(rotavix.to_quaternions(typed), scalar_rows(rotavix.to_quaternion, typed.astype(float), 4))


def test_an_array_too_large_to_copy_raises_memory_error():
    # Its float64 copy would take 24 TB. The address-space limit makes the
    # allocation fail whatever the kernel's overcommit rule.
    child = """if True:
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (8 << 30, resource.RLIM_INFINITY))
        import numpy as np, rotavix
        try:
            rotavix.to_quaternions(np.broadcast_to(np.array([30., 45, 60]), (10**12, 3)))
        except BaseException as e:
            print(type(e).__name__, e)
    """
    run = subprocess.run([sys.executable, "-c", child], capture_output=True, text=True, timeout=60)
    assert run.stdout.startswith("MemoryError "), run.stdout + run.stderr


def test_docstring_examples_hold():
    result = doctest.testmod(rotavix, extraglobs={"rotavix": rotavix})
    assert result.attempted >= 2 and result.failed == 0


def test_docstrings_state_the_convention():
    for doc in (rotavix.__doc__, rotavix.to_quaternion.__doc__, rotavix.to_euler.__doc__,
                rotavix.to_quaternions.__doc__, rotavix.to_eulers.__doc__):
        assert "R = Rz(A)·Ry(B)·Rx(C)" in doc
        assert "Q1 (scalar)" in doc or "Q1 the scalar part" in doc
        assert "degrees" in doc


# Rows that report, fault or are rejected among random ones; enough rows for
# three of the library's threads (4096 rows each at least).
ROWS = 3 * 4096 + 77


def sample_angles():
    special = [[30, 45, 60], [-150, -30, 90], [1e39, -30, 90], [math.nan, 0, 0], [1e39, 0, 0], [5.2e17, 1, 2],
               [180, 0, 0], [-0.0, 1e-40, 0.1]]
    rng = np.random.default_rng(20261222)
    angles = rng.uniform(-400, 400, size=(ROWS, 3))
    angles[::5] = np.round(angles[::5] / 30) * 30  # exact multiples of 30
    angles[:len(special)] = special
    return angles


def sample_quaternions():
    special = [[0.82236, 0.36042, 0.43968, 0.02226], [0.70711, 0, 0.70711, 0], [0.70711, 0, 1e39, 0],
               [0.70711, 0, -0.70711, 0],
               [1, 1, 1, 1], [math.inf, 0, 0, 0], [0, math.nan, 0, 0], [0, 0, 1e39, 0], [-1, -0.0, -0.0, -0.0]]
    rng = np.random.default_rng(122026)
    q = rng.normal(size=(ROWS, 4))
    q *= (rng.uniform(0.96, 1.04, size=ROWS) / np.linalg.norm(q, axis=1))[:, None]
    q[:len(special)] = special
    return q


def scalar_rows(convert, inputs, width):
    """What the scalar function gives each row: values (a rejected result's
    angles are NaN; a fault raises, and its row is NaN), flags, reports and
    faults."""
    values = np.full((len(inputs), width), np.nan, dtype=np.float32)
    rejected, faulted = np.zeros(len(inputs), bool), np.zeros(len(inputs), bool)
    reports, faults = {}, {}
    for row, args in enumerate(inputs.tolist()):
        try:
            r = convert(*args)
        except rotavix.Fault as fault:
            faulted[row], faults[row] = True, str(fault)
            continue
        if r.reports:
            reports[row] = r.reports
        rejected[row] = isinstance(r, rotavix.EulerResult) and not r.accepted
        values[row] = r.angles if isinstance(r, rotavix.EulerResult) else r.quaternion
    return values, rejected, faulted, reports, faults


def assert_batch_is(batch, expected):
    values, rejected, faulted, reports, faults = expected
    assert batch.values.dtype == np.float32
    assert np.array_equal(batch.values.view(np.uint32), values.view(np.uint32))
    assert np.array_equal(batch.rejected, rejected)
    assert np.array_equal(batch.faulted, faulted)
    assert np.array_equal(batch.converted, ~(rejected | faulted))
    assert np.array_equal(batch.reported, np.isin(np.arange(len(batch)), list(reports)))
    assert batch.reports == reports
    assert batch.faults == faults


@pytest.mark.parametrize("threads", [1, 3, 0])
def test_arrays_equal_scalar_conversions(threads):
    angles = sample_angles()
    expected = scalar_rows(rotavix.to_quaternion, angles, 4)
    assert len(expected[4]) == 4 and expected[3]  # four faults, some reports
    assert_batch_is(rotavix.to_quaternions(angles, threads=threads), expected)
    last = rotavix.to_quaternions(angles, threads=threads, scalar_last=True)
    assert np.array_equal(last.values.view(np.uint32), np.roll(expected[0], -1, axis=1).view(np.uint32))

    quaternions = sample_quaternions()
    expected = scalar_rows(rotavix.to_euler, quaternions, 3)
    assert expected[1].sum() > 100 and len(expected[3]) == 2  # rejected rows; two gimbal locks
    assert_batch_is(rotavix.to_eulers(quaternions, threads=threads), expected)
    assert_batch_is(rotavix.to_eulers(np.roll(quaternions, -1, axis=1), threads=threads, scalar_last=True), expected)
    # A float32 array is taken as its float64 values (1e39 becomes an infinity).
    with np.errstate(over="ignore"):
        narrow = quaternions.astype(np.float32)
    assert_batch_is(rotavix.to_eulers(narrow, threads=threads),
                    scalar_rows(rotavix.to_euler, narrow.astype(np.float64), 3))


def test_arrays_equal_the_converter():
    angles = sample_angles()
    assert batch_lines(rotavix.to_quaternions(angles), 5) == converter_lines(CONVERT, "to-quaternion", angles)
    quaternions = sample_quaternions()
    assert batch_lines(rotavix.to_eulers(quaternions), 3) == converter_lines(CONVERT, "to-euler", quaternions)
    last = rotavix.to_eulers(np.roll(quaternions, -1, axis=1), scalar_last=True)
    assert batch_lines(last, 3) == converter_lines(CONVERT, "to-euler", np.roll(quaternions, -1, axis=1),
                                                   ["--scalar-last"])


def test_arrays_in_any_memory_order():
    columns = np.ascontiguousarray(sample_angles().T)  # (3, n): its transpose is in Fortran order
    quaternions = sample_quaternions()
    for convert, view in [(rotavix.to_quaternions, columns.T), (rotavix.to_eulers, quaternions[::2]),
                          (rotavix.to_eulers, quaternions[:, ::-1])]:
        assert not view.flags.c_contiguous
        copy = convert(np.ascontiguousarray(view))
        assert_batch_is(convert(view), (copy.values, copy.rejected, copy.faulted, copy.reports, copy.faults))


def test_batches_let_other_threads_run():
    # A batch of about a second on one thread; a thread that ticks every
    # millisecond ticks on all through it when the batch releases the GIL, and
    # not at all when it holds it.
    quaternions = np.tile([0.82236, 0.36042, 0.43968, 0.02226], (3 << 20, 1))
    ticks, stop = [], threading.Event()

    def tick():
        while not stop.is_set():
            ticks.append(time.monotonic())
            time.sleep(0.001)

    ticker = threading.Thread(target=tick)
    ticker.start()
    try:
        start = time.monotonic()
        batch = rotavix.to_eulers(quaternions, threads=1)
        end = time.monotonic()
    finally:
        stop.set()
        ticker.join()
    assert batch.converted.all()
    during = sum(start < t < end for t in ticks)
    assert during >= 50, f"{during} ticks during a batch of {end - start:.2f} s"
