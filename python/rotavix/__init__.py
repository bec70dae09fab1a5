"""Exact conversions between Euler angles and quaternions, digit for digit as
the Rotavix window and rotavix-convert print them.

Convention: R = Rz(A)·Ry(B)·Rx(C), intrinsic rotations Z-Y'-X'', angles in
degrees: A about Z, B about Y, C about X. The quaternion is Q1, Q2, Q3, Q4 with
Q1 the scalar part (w, x, y, z); scalar_last=True reads and writes x, y, z, w.
A quaternion is accepted when its squared length lies in [0.95, 1.05]; it need
not be normalised. Every value is a 32-bit float computed in x87 extended
precision.

    >>> rotavix.to_quaternion("30", "45", "60").texts
    (' 0.82236', ' 0.36042', ' 0.43968', ' 0.02226')
    >>> rotavix.to_euler(0.82236, 0.36042, 0.43968, 0.02226).texts
    ('  30.000', '  45.000', '  60.000')

Scalar functions take texts (read as the window reads a field: '1,5' is 1.5,
'+NAN' a NaN, anything that is no number 0) or numbers (each stored as a float
by the same rule). A fault raises rotavix.Fault with its message. The array
functions to_quaternions and to_eulers convert a row of 3 or 4 values or any
stack of rows, (..., 3) or (..., 4), each row exactly as the scalar function
from numbers. rotavix.dask does the same for dask arrays, past one machine.

Functions, results and batches pickle, so they go to multiprocessing, joblib
and dask workers as they are.
"""

import functools

import numpy as np

from rotavix import _rotavix
from rotavix._rotavix import EulerResult, Fault, QuaternionResult

__version__ = _rotavix.version
__all__ = ["Batch", "EulerResult", "FAULT_TEXTS", "Fault", "MAX_REPORTS", "QuaternionResult", "REPORT_TEXTS",
           "to_euler", "to_eulers", "to_quaternion", "to_quaternions"]

# A batch's flags per row, as the library sets them.
_ROW_REJECTED = 1
_ROW_FAULT = 2
_ROW_REPORTED = 4

# Texts by code: REPORT_TEXTS[code] for the codes in Batch.report_codes,
# FAULT_TEXTS[code] for those in Batch.fault_codes; code 0 is "" (none).
REPORT_TEXTS = _rotavix.report_texts
FAULT_TEXTS = _rotavix.fault_texts
MAX_REPORTS = _rotavix.max_reports


def _flag(name, value):
    if isinstance(value, (bool, np.bool_)):
        return bool(value)
    raise TypeError(f"{name} must be True or False, not {type(value).__name__}")


def _threads(value):
    """The library's thread count: 0 for every core (threads=0 or -1), else at most value."""
    if isinstance(value, (bool, np.bool_)) or not isinstance(value, (int, np.integer)):
        raise TypeError(f"threads must be an integer, not {type(value).__name__}")
    value = int(value)
    if value < -1:
        raise ValueError(f"threads must be 0 or -1 (every core) or a number of threads, not {value}")
    return 0 if value == -1 else min(value, 1 << 16)


def to_quaternion(a, b, c, *, scalar_last=False):
    """to_quaternion(a, b, c, *, scalar_last=False) -> QuaternionResult

Euler angles A (about Z), B (about Y), C (about X) in degrees, R = Rz(A)·Ry(B)·Rx(C)
(intrinsic Z-Y'-X''), to the quaternion Q1 (scalar), Q2, Q3, Q4; x, y, z, w
with scalar_last. The angles are three texts or three numbers. Raises
rotavix.Fault with the message when the conversion faults."""
    return _rotavix.to_quaternion(a, b, c, _flag("scalar_last", scalar_last))


def to_euler(q1, q2, q3, q4, *, scalar_last=False):
    """to_euler(q1, q2, q3, q4, *, scalar_last=False) -> EulerResult

The quaternion Q1 (scalar), Q2, Q3, Q4 (x, y, z, w with scalar_last), four texts
or four numbers, to Euler angles A (about Z), B (about Y), C (about X) in
degrees, R = Rz(A)·Ry(B)·Rx(C) (intrinsic Z-Y'-X''). A quaternion whose squared
length lies outside [0.95, 1.05] is rejected (result.accepted is False). Raises
rotavix.Fault with the message when the conversion faults."""
    return _rotavix.to_euler(q1, q2, q3, q4, _flag("scalar_last", scalar_last))


class Batch:
    """The result of to_quaternions or to_eulers.

values holds the results, (..., 4) or (..., 3) float32 for (..., 3) or (..., 4)
rows; the masks rejected, faulted, converted and reported have the rows'
shape. A row that is not converted is all NaN in values, but NaN does not mark
it: '+NAN' is a real result (gimbal lock; the angles -150, -30, 90), which
reported marks. A reported row that converted stays converted.

report_codes (..., MAX_REPORTS) holds each row's report codes in order, 0
after them, and fault_codes (...) each row's fault code, 0 for none; their
texts are REPORT_TEXTS[code] and FAULT_TEXTS[code]. reports and faults map a
row's index (an int for (n, k) rows, a tuple of ints for other shapes) to its
texts: the slow way, built from the codes when first asked for, as dicts of
Python objects per reported or faulting row.

len() is the number of rows; == compares values by their bits. Batches pickle."""

    def __init__(self, values, flags, report_codes, fault_codes):
        self.values = values
        self._flags = flags
        self.report_codes = report_codes
        self.fault_codes = fault_codes

    @functools.cached_property
    def rejected(self):
        """Rows whose quaternion's squared length is outside [0.95, 1.05]."""
        return (self._flags & _ROW_REJECTED) != 0

    @functools.cached_property
    def faulted(self):
        """Rows whose conversion faulted (see fault_codes)."""
        return (self._flags & _ROW_FAULT) != 0

    @functools.cached_property
    def converted(self):
        """Rows neither rejected nor faulted."""
        return (self._flags & (_ROW_REJECTED | _ROW_FAULT)) == 0

    @functools.cached_property
    def reported(self):
        """Rows with a domain report (see report_codes)."""
        return (self._flags & _ROW_REPORTED) != 0

    def _rows(self, mask):
        """The indices of mask's rows as keys: ints for one axis of rows, else tuples."""
        indices = [tuple(int(i) for i in index) for index in np.argwhere(mask)]
        return [index[0] for index in indices] if mask.ndim == 1 else indices

    @functools.cached_property
    def reports(self):
        """{row: (report text, ...)} for the rows that reported."""
        by_row = {}
        for key in self._rows(self.reported):
            codes = self.report_codes[key].tolist()
            by_row[key] = tuple(REPORT_TEXTS[code] for code in codes if code != 0)
        return by_row

    @functools.cached_property
    def faults(self):
        """{row: fault message} for the faulting rows."""
        return {key: FAULT_TEXTS[self.fault_codes[key]] for key in self._rows(self.faulted)}

    def __len__(self):
        return self._flags.size

    def __eq__(self, other):
        if not isinstance(other, Batch):
            return NotImplemented
        return (self.values.shape == other.values.shape
                and np.array_equal(self.values.view(np.uint32), other.values.view(np.uint32))
                and np.array_equal(self._flags, other._flags)
                and np.array_equal(self.report_codes, other.report_codes)
                and np.array_equal(self.fault_codes, other.fault_codes))

    __hash__ = None

    def __repr__(self):
        return (f"Batch(shape={self._flags.shape}, converted={int(self.converted.sum())}, "
                f"rejected={int(self.rejected.sum())}, faulted={int(self.faulted.sum())}, "
                f"reported={int(self.reported.sum())})")

    def __reduce__(self):
        return Batch, (self.values, self._flags, self.report_codes, self.fault_codes)


class _Kind:
    def __init__(self, to_euler, in_width, out_width, what, text_function):
        self.to_euler, self.in_width, self.out_width = to_euler, in_width, out_width
        self.what, self.text_function = what, text_function


_TO_QUATERNIONS = _Kind(False, 3, 4, "angles", "to_quaternion(a, b, c)")
_TO_EULERS = _Kind(True, 4, 3, "quaternions", "to_euler(q1, q2, q3, q4)")


def _values_array(out, shape):
    if out is None:
        return np.empty(shape, np.float32)
    if not isinstance(out, np.ndarray):
        raise TypeError(f"out must be a numpy array, not {type(out).__name__}")
    if out.dtype != np.float32:
        raise TypeError(f"out must be a float32 array, not one of dtype {out.dtype}")
    if out.shape != shape:
        raise ValueError(f"out must have shape {shape}, not {out.shape}")
    if not out.flags.c_contiguous or not out.flags.writeable:
        raise ValueError("out must be a writeable C-contiguous array")
    return out


def _convert(kind, rows, scalar_last, threads, out):
    scalar_last = _flag("scalar_last", scalar_last)
    threads = _threads(threads)
    array = rows if isinstance(rows, np.ndarray) else np.asarray(rows)
    # Texts, complex numbers, dates, objects and records are refused rather
    # than cast: numpy reads texts by its own float rules and drops imaginary
    # parts; texts go to the scalar functions, which read them as the window
    # reads a field.
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{kind.what} must be an array of real numbers (bool, integer or float), not of dtype "
                        f"{array.dtype}; texts convert one row at a time with {kind.text_function}, which reads "
                        "them as the window reads a field")
    if array.ndim == 0 or array.shape[-1] != kind.in_width:
        raise ValueError(f"{kind.what} must be a row of {kind.in_width} values or an (..., {kind.in_width}) array "
                         f"of rows, not an array of shape {array.shape}")
    shape = array.shape[:-1]
    values = _values_array(out, shape + (kind.out_width,))
    inputs = np.ascontiguousarray(array, dtype=np.float64)
    if np.may_share_memory(inputs, values):
        inputs = inputs.copy()  # out over the input's own memory: read every row before any is written
    flags = np.empty(shape, np.uint8)
    report_codes = np.empty(shape + (MAX_REPORTS,), np.uint8)
    fault_codes = np.empty(shape, np.uint8)
    _rotavix.convert_rows(kind.to_euler, inputs, values, flags, report_codes, fault_codes, scalar_last, threads)
    return Batch(values, flags, report_codes, fault_codes)


def to_quaternions(angles, *, scalar_last=False, threads=0, out=None):
    """to_quaternions(angles, *, scalar_last=False, threads=0, out=None) -> Batch

Euler angles A, B, C in degrees (R = Rz(A)·Ry(B)·Rx(C), intrinsic Z-Y'-X''),
one row (3,) or a stack of rows (..., 3), to float32 quaternions Q1 (scalar),
Q2, Q3, Q4, or x, y, z, w with scalar_last, of shape (4,) or (..., 4). Each row
is exactly to_quaternion of its numbers; a faulting row is marked in faulted
and never stops the others. The array holds bools, integers or floats; any
other dtype raises TypeError (texts convert with to_quaternion, as the window
reads them). out, a C-contiguous float32 array of the values' shape, receives
the values. Runs without the GIL; threads=0 or -1 uses every core for large
arrays (a small one converts on the calling thread), N at most N threads."""
    return _convert(_TO_QUATERNIONS, angles, scalar_last, threads, out)


def to_eulers(quaternions, *, scalar_last=False, threads=0, out=None):
    """to_eulers(quaternions, *, scalar_last=False, threads=0, out=None) -> Batch

Quaternions Q1 (scalar), Q2, Q3, Q4 (x, y, z, w with scalar_last), one row (4,)
or a stack of rows (..., 4), to float32 Euler angles A (about Z), B (about Y),
C (about X) in degrees, of shape (3,) or (..., 3), R = Rz(A)·Ry(B)·Rx(C)
(intrinsic Z-Y'-X''). Each row is exactly to_euler of its numbers; rows whose
squared length lies outside [0.95, 1.05] are marked in rejected, faulting rows
in faulted. The array holds bools, integers or floats; any other dtype raises
TypeError (texts convert with to_euler, as the window reads them). out, a
C-contiguous float32 array of the values' shape, receives the values. Runs
without the GIL; threads=0 or -1 uses every core for large arrays (a small one
converts on the calling thread), N at most N threads."""
    return _convert(_TO_EULERS, quaternions, scalar_last, threads, out)
