"""librotavix.so.1 from Python through ctypes, without the rotavix package:
the C interface's structs and calls as any language with a C foreign-function
interface uses them.

    python3 rotavix_ctypes.py [LIBRARY] < angles.tsv     # default: librotavix.so.1 on the loader's path

Prints, for each line of TAB-separated angle texts, the line
rotavix-convert to-quaternion prints for it.
"""

import ctypes
import sys

TEXT_SIZE, MAX_REPORTS = 48, 4  # ROTAVIX_TEXT_SIZE, ROTAVIX_MAX_REPORTS
CONVERTED, FAULT = 0, 2


class QuaternionResult(ctypes.Structure):  # rotavix_quaternion_result
    _fields_ = [("outcome", ctypes.c_int), ("fault", ctypes.c_int), ("report_count", ctypes.c_int),
                ("reports", ctypes.c_ubyte * MAX_REPORTS), ("quaternion", ctypes.c_float * 4),
                ("angles", ctypes.c_float * 3), ("matrix", ctypes.c_float * 9),
                ("texts", (ctypes.c_char * TEXT_SIZE) * 4)]


def main():
    library = ctypes.CDLL(sys.argv[1] if len(sys.argv) > 1 else "librotavix.so.1")
    library.rotavix_to_quaternion_texts.argtypes = [ctypes.POINTER(ctypes.c_char_p), ctypes.POINTER(ctypes.c_size_t),
                                                    ctypes.c_uint, ctypes.POINTER(QuaternionResult)]
    library.rotavix_report_text.restype = library.rotavix_fault_text.restype = ctypes.c_char_p
    for line in sys.stdin.buffer.read().splitlines():
        fields = (line.split(b"\t") + [b"", b""])[:3]
        texts = (ctypes.c_char_p * 3)(*fields)
        lengths = (ctypes.c_size_t * 3)(*map(len, fields))
        result = QuaternionResult()
        if library.rotavix_to_quaternion_texts(texts, lengths, 0, ctypes.byref(result)) != 0:
            raise SystemExit("rotavix_to_quaternion_texts failed")
        if result.outcome == FAULT:
            out = [b"error: " + library.rotavix_fault_text(result.fault)]
        else:
            out = [text.value for text in result.texts]
            out += [library.rotavix_report_text(code) for code in result.reports[:result.report_count]]
        print(b"\t".join(out).decode())


if __name__ == "__main__":
    main()
