"""Texts between numpy arrays and rotavix-convert: the input texts that read
as exactly the array's numbers, and the converter's lines for a Batch. Used by
the module's tests and by bench/scipy_compare.py."""

import math
import os
import subprocess
import tempfile
from decimal import Decimal


def exact_text(x):
    """A text that reads as exactly this double."""
    if math.isnan(x):
        return "+NAN" if math.copysign(1, x) > 0 else "-NAN"
    if math.isinf(x):
        return "+INF" if x > 0 else "-INF"
    return format(Decimal(x), "f")


def field_text(value, decimals):
    """The window's text of a float: '%8.<decimals>f', '    +NAN'."""
    if math.isnan(value):
        return "    %sNAN" % ("-" if math.copysign(1, value) < 0 else "+")
    return "%8.*f" % (decimals, value)


def batch_lines(batch, decimals):
    """The lines rotavix-convert prints for the rows of a Batch."""
    lines = []
    rejected, faulted = batch.rejected.tolist(), batch.faulted.tolist()
    for row, values in enumerate(batch.values.tolist()):
        if faulted[row]:
            lines.append("error: " + batch.faults[row])
        elif rejected[row]:
            lines.append("rejected")
        else:
            lines.append("\t".join([field_text(v, decimals) for v in values] + list(batch.reports.get(row, ()))))
    return lines


def converter_lines(convert, command, inputs, options=()):
    """What rotavix-convert prints for the rows of inputs, given as exact texts."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "in.tsv")
        with open(source, "w") as f:
            f.writelines("\t".join(exact_text(x) for x in row) + "\n" for row in inputs.tolist())
        with open(source, "rb") as stdin:
            run = subprocess.run([convert, command, *options], stdin=stdin, capture_output=True, check=True)
    return run.stdout.decode().splitlines()
