"""rotavix for dask arrays: pose logs larger than one machine's cores or memory.

    >>> import dask.array as da, numpy as np, rotavix.dask
    >>> angles = da.from_array(np.array([[30.0, 45, 60]] * 6), chunks=(2, 3))
    >>> q = rotavix.dask.to_quaternions(angles)
    >>> q.values
    dask.array<getitem, shape=(6, 4), dtype=float32, chunksize=(2, 4), chunktype=numpy.ndarray>
    >>> q.values.compute()[0].tolist() == list(rotavix.to_quaternion(30, 45, 60))
    True

to_quaternions and to_eulers take a dask array of rows (..., 3) or (..., 4),
chunked along the rows, and give dask arrays of the values and of the masks,
each row exactly as rotavix.to_quaternions and rotavix.to_eulers give it. Each
block converts once, into one record per row (values and flags), from which
the values and masks are views: compute them together (dask.compute(q.values,
q.converted)) and each block is converted once. A block converts on one thread
of its worker by default, since dask runs the blocks in parallel.
"""

from typing import Any, Callable

import numpy as np
import numpy.typing as npt
from dask.array.core import Array, asarray

import rotavix

# dask has no annotations: its asarray, typed here as what it returns.
_dask_array: Callable[[Any], Array] = asarray


class Batch:
    """The lazy result of to_quaternions or to_eulers: dask arrays of values
    ((..., 4) or (..., 3) float32), of the masks rejected, faulted, converted
    and reported (the rows' shape) and of report_codes and fault_codes, as in
    rotavix.Batch."""

    def __init__(self, records: Array) -> None:
        self.records = records  # per row: values, flags and codes
        self.values: Array = records["values"]
        flags: Array = records["flags"]
        self.rejected: Array = (flags & rotavix._ROW_REJECTED) != 0
        self.faulted: Array = (flags & rotavix._ROW_FAULT) != 0
        self.converted: Array = (flags & (rotavix._ROW_REJECTED | rotavix._ROW_FAULT)) == 0
        self.reported: Array = (flags & rotavix._ROW_REPORTED) != 0
        self.report_codes: Array = records["report_codes"]
        self.fault_codes: Array = records["fault_codes"]

    def __repr__(self) -> str:
        return f"rotavix.dask.Batch(values={self.values!r})"


def _record(out_width: int) -> np.dtype[Any]:
    return np.dtype([("values", np.float32, (out_width,)), ("flags", np.uint8),
                     ("report_codes", np.uint8, (rotavix.MAX_REPORTS,)), ("fault_codes", np.uint8)])


def _convert_block(block: npt.NDArray[Any], to_euler: bool, scalar_last: bool, threads: int) -> npt.NDArray[Any]:
    convert = rotavix.to_eulers if to_euler else rotavix.to_quaternions
    batch = convert(block, scalar_last=scalar_last, threads=threads)
    records = np.empty(block.shape[:-1], _record(batch.values.shape[-1]))
    records["values"] = batch.values
    records["flags"] = batch._flags
    records["report_codes"] = batch.report_codes
    records["fault_codes"] = batch.fault_codes
    return records


def _convert(to_euler: bool, rows: Any, scalar_last: bool, threads: int) -> Batch:
    in_width, out_width = (4, 3) if to_euler else (3, 4)
    array: Any = _dask_array(rows)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"the rows must be real numbers (bool, integer or float), not of dtype {array.dtype}")
    if array.ndim == 0 or array.shape[-1] != in_width:
        raise ValueError(f"the rows must be an (..., {in_width}) dask array, not one of shape {array.shape}")
    rotavix._flag("scalar_last", scalar_last)
    rotavix._threads(threads)
    # Dropping the last axis, map_blocks hands each call whole rows, joining
    # blocks cut across the components.
    last = array.ndim - 1
    record = _record(out_width)
    records = array.map_blocks(_convert_block, to_euler, scalar_last, threads, drop_axis=last, dtype=record,
                               meta=np.empty((0,) * last, record))
    return Batch(records)


def to_quaternions(angles: Any, *, scalar_last: bool = False, threads: int = 1) -> Batch:
    """Euler angles A, B, C in degrees, a dask array (..., 3) chunked along the
    rows, to quaternions (..., 4) as rotavix.to_quaternions gives them; lazily,
    block by block. threads is each block's, as in rotavix.to_quaternions."""
    return _convert(False, angles, scalar_last, threads)


def to_eulers(quaternions: Any, *, scalar_last: bool = False, threads: int = 1) -> Batch:
    """Quaternions, a dask array (..., 4) chunked along the rows, to Euler
    angles (..., 3) as rotavix.to_eulers gives them; lazily, block by block.
    threads is each block's, as in rotavix.to_eulers."""
    return _convert(True, quaternions, scalar_last, threads)
