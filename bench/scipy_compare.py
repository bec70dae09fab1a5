#!/usr/bin/python3
"""rotavix's array functions beside SciPy's Rotation on the same arrays.

Times Euler -> quaternion and back for 1,000,000 rows, on one thread and on
several, in rounds in which every contender runs once (the ratios are the
medians of the rounds' ratios, all from one run), and checks that every value is exactly what
rotavix-convert prints for the same inputs.

    PYTHONPATH=build/python /usr/bin/python3 bench/scipy_compare.py build/bin/rotavix-convert \
        [--rows N] [--threads 1,2,4,8]

Run it with Debian's python3 (python3-scipy, python3-numpy). Both libraries
take the same float64 arrays: A, B, C in degrees for R = Rz(A)·Ry(B)·Rx(C),
which is SciPy's intrinsic 'ZYX'; quaternions scalar last, as SciPy has them.
The inputs are float32 values, so that their exact decimal texts for the
converter are short and read as exactly the same numbers.
"""

import argparse
import os
import statistics
import sys
import time

import numpy as np
from scipy.spatial.transform import Rotation

import rotavix

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "python"))
from converter_text import batch_lines, converter_lines  # noqa: E402


def timed_rounds(functions, rounds=5):
    """Seconds of each function in each round; the functions take turns, so
    that a load on the shared machine falls on all of them alike."""
    times = {name: [] for name in functions}
    for _ in range(rounds):
        for name, function in functions.items():
            start = time.perf_counter()
            function()
            times[name].append(time.perf_counter() - start)
    return times


def median_ratio(numerators, denominators):
    return statistics.median(a / b for a, b in zip(numerators, denominators))


def check(name, batch_text, converter_text):
    if batch_text == converter_text:
        print("check %s: all %d lines equal rotavix-convert's" % (name, len(batch_text)))
        return True
    first = next(i for i, (a, b) in enumerate(zip(batch_text, converter_text)) if a != b)
    print("check %s: FAILED, first at row %d: %r != %r" % (name, first, batch_text[first], converter_text[first]))
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("convert", help="the built rotavix-convert, for the check")
    parser.add_argument("--rows", type=int, default=1_000_000)
    parser.add_argument("--threads", default="1,2,4,8")
    args = parser.parse_args()
    thread_counts = [int(n) for n in args.threads.split(",")]

    rng = np.random.default_rng(7)
    n = args.rows
    angles = np.column_stack([rng.uniform(-180, 180, n), rng.uniform(-90, 90, n), rng.uniform(-180, 180, n)])
    angles = angles.astype(np.float32).astype(np.float64)
    q = rng.normal(size=(n, 4))
    quaternions = (q / np.linalg.norm(q, axis=1)[:, None]).astype(np.float32).astype(np.float64)  # x, y, z, w

    print("%d rows; rotavix %s, SciPy %s, numpy %s" % (n, rotavix.__version__, __import__("scipy").__version__,
                                                       np.__version__))
    functions = {("scipy", "q"): lambda: Rotation.from_euler("ZYX", angles, degrees=True).as_quat(),
                 ("scipy", "e"): lambda: Rotation.from_quat(quaternions).as_euler("ZYX", degrees=True)}
    for t in thread_counts:
        functions[(t, "q")] = lambda t=t: rotavix.to_quaternions(angles, scalar_last=True, threads=t)
        functions[(t, "e")] = lambda t=t: rotavix.to_eulers(quaternions, scalar_last=True, threads=t)
    times = timed_rounds(functions)

    def cell(who, direction):
        ns = statistics.median(times[(who, direction)]) / n * 1e9
        if who == "scipy":
            return "%.0f ns/row" % ns
        return "%.0f ns/row, %.2fx SciPy, %.2fx one thread" % (
            ns, median_ratio(times[("scipy", direction)], times[(who, direction)]),
            median_ratio(times[(thread_counts[0], direction)], times[(who, direction)]))

    print()
    print("| | Euler -> quaternion | quaternion -> Euler |")
    print("|---|---|---|")
    print("| SciPy `Rotation` (one thread) | %s | %s |" % (cell("scipy", "q"), cell("scipy", "e")))
    for t in thread_counts:
        print("| rotavix, %d thread%s | %s | %s |" % (t, "" if t == 1 else "s", cell(t, "q"), cell(t, "e")))
    print()
    print("(medians of %d rounds; each ratio is the median of the rounds' ratios)" % len(times[("scipy", "q")]))

    # Same rotation as SciPy's, up to the sign of q and float32 rounding.
    ours_q = rotavix.to_quaternions(angles, scalar_last=True).values.astype(np.float64)
    theirs_q = Rotation.from_euler("ZYX", angles, degrees=True).as_quat()
    theirs_q *= np.where(theirs_q[:, 3] < 0, -1, 1)[:, None]
    print("largest difference from SciPy's quaternions: %.2e" % np.nanmax(np.abs(ours_q - theirs_q)))

    ok = check("to_quaternions", batch_lines(rotavix.to_quaternions(angles, scalar_last=True), 5),
               converter_lines(args.convert, "to-quaternion", angles, ["--scalar-last"]))
    ok &= check("to_eulers", batch_lines(rotavix.to_eulers(quaternions, scalar_last=True), 3),
                converter_lines(args.convert, "to-euler", quaternions, ["--scalar-last"]))
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
