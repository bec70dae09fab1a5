"""Every function of the rotavix package, typed as a caller writes it: the
tests run this file and check it with mypy --strict against the package's
stubs."""

import numpy as np
import numpy.typing as npt
from typing import Any, Callable

from dask.array.core import Array
from dask.array.core import from_array as untyped_from_array

import rotavix
import rotavix.dask


# dask has no annotations: its from_array as this file uses it. A dask array
# computes where numpy asks for its values (np.asarray).
from_array: Callable[[Any, tuple[int, int]], Array] = untyped_from_array


def main() -> None:
    q: rotavix.QuaternionResult = rotavix.to_quaternion("30", "45", "60")
    w, x, y, z = q
    print(q.texts, q.reports, len(q), w, x, y, z, q.angles, q.matrix[0])
    e: rotavix.EulerResult = rotavix.to_euler(0.70711, 0, 0.70711, 0, scalar_last=False)
    print(e.texts, e.reports, e.accepted, e.verdict, e.quaternion, e == e)
    try:
        rotavix.to_quaternion(b"1e39", b"0", b"0")
    except rotavix.Fault as fault:
        print("fault:", fault)

    angles: npt.NDArray[np.float64] = np.array([[30.0, 45, 60], [-150, -30, 90]])
    batch: rotavix.Batch = rotavix.to_quaternions(angles, threads=-1)
    values: npt.NDArray[np.float32] = batch.values
    print(values.shape, batch.converted.tolist(), batch.reports, len(batch))
    codes: npt.NDArray[np.uint8] = batch.report_codes
    print(batch.reported.tolist(), [rotavix.REPORT_TEXTS[code] for code in codes[1].tolist()],
          rotavix.FAULT_TEXTS[int(batch.fault_codes[0])], rotavix.MAX_REPORTS)
    out = np.empty((2, 3), np.float32)
    back = rotavix.to_eulers(values, out=out, scalar_last=False, threads=1)
    print(back.values is out, back.rejected.tolist(), back.faulted.tolist(), back.faults)

    lazy = rotavix.dask.to_quaternions(from_array(angles, (1, 3)))
    print(np.asarray(lazy.values).shape, np.asarray(lazy.converted).tolist(), np.asarray(lazy.reported).tolist())
    print(np.asarray(lazy.report_codes).tolist(), np.asarray(lazy.fault_codes).tolist())
    lazy_back = rotavix.dask.to_eulers(from_array(values, (1, 4)), threads=1)
    print(np.asarray(lazy_back.values).shape, np.asarray(lazy_back.rejected).tolist())
    print(rotavix.__version__)


if __name__ == "__main__":
    main()
