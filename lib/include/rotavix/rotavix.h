#ifndef ROTAVIX_ROTAVIX_H
#define ROTAVIX_ROTAVIX_H
/* Rotavix as a library: the conversions of the Rotavix window and of
 * rotavix-convert, with the same digits, for other programs. This is its C
 * interface, which is also its binary interface (librotavix.so.1): plain
 * structs, fixed text buffers, result codes, caller-owned arrays. A C++
 * program including this header also gets the namespace rotavix
 * (rotavix/rotavix.hpp), a layer of inline functions over these.
 *
 * Convention: R = Rz(A) * Ry(B) * Rx(C), intrinsic rotations Z-Y'-X'', angles
 * in degrees: A about Z, B about Y, C about X. Q1 is the scalar part of the
 * quaternion, Q2, Q3, Q4 are x, y, z; with ROTAVIX_SCALAR_LAST quaternions
 * are read and written as x, y, z, w. Every value is held as a 32-bit float
 * and every step is computed inside the library in x87 extended precision, so
 * results depend neither on how the calling program was compiled (this header
 * does no arithmetic; -ffast-math in the caller changes nothing) nor on the
 * caller's floating-point environment: each call runs under its own modes and
 * gives the caller's back as it found them (x87 control and status words,
 * MXCSR), and errno too.
 *
 * Every function may be called from any number of threads at once: calls
 * share no state. Faults of a conversion (an invalid operation on a NaN, an
 * overflow storing a number as a float) are outcomes, never errors of the
 * call.
 *
 * Two ways in:
 *   from texts    each text is read exactly as the window reads a field:
 *                 "1,5" is 1.5, "+NAN" a NaN, anything that is no number 0;
 *   from numbers  each double takes the place of the value that reading a
 *                 text yields, then is stored as a float by the same rule
 *                 (nearest; a finite magnitude of 2^128 * (1 - 2^-25) or more
 *                 is an overflow fault).
 * Result texts are exactly the window's: "%8.5f" for quaternion components,
 * "%8.3f" for angles, "    +NAN" for a NaN.
 *
 *   to_quaternion_texts "30" "45" "60"  -> texts " 0.82236" " 0.36042" " 0.43968" " 0.02226"
 *   to_quaternion -150, -30, 90          -> report "sqrt: DOMAIN error", texts[1] "    +NAN"
 *   to_quaternion_texts "1e39" "0" "0"   -> outcome ROTAVIX_FAULT, "Floating point overflow"
 *   to_euler 0.70711, 0, 0.70711, 0      -> "    +NAN" "  90.000" "    +NAN", two "atan2: DOMAIN error"
 *   to_euler 1, 1, 1, 1                  -> outcome ROTAVIX_REJECTED (squared length 4)
 */

#include <stddef.h>

#if defined(__GNUC__) && !defined(_WIN32)
#define ROTAVIX_API __attribute__((visibility("default")))
#else
#define ROTAVIX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call returns. */
#define ROTAVIX_OK 0
#define ROTAVIX_INVALID_ARGUMENT 1 /* a required pointer is NULL */
#define ROTAVIX_OUT_OF_MEMORY 2

/* The outcome of a conversion. */
#define ROTAVIX_CONVERTED 0 /* results are in the texts and values */
#define ROTAVIX_REJECTED 1  /* to Euler angles only: the squared length lies outside [0.95, 1.05] */
#define ROTAVIX_FAULT 2     /* the conversion stopped; fault holds its code */

/* Report codes: a domain error of the math library, after which the
 * conversion goes on with a NaN. rotavix_report_text gives the text. */
#define ROTAVIX_REPORT_NONE 0
#define ROTAVIX_REPORT_SQRT_DOMAIN 1  /* "sqrt: DOMAIN error" */
#define ROTAVIX_REPORT_ATAN2_DOMAIN 2 /* "atan2: DOMAIN error" */
/* The most reports of one conversion: each has four square roots or arc
 * tangents, and each reports at most once. */
#define ROTAVIX_MAX_REPORTS 4

/* Fault codes. rotavix_fault_text gives the message. */
#define ROTAVIX_FAULT_NONE 0
#define ROTAVIX_FAULT_INVALID_OPERATION 1 /* "Invalid floating point operation" */
#define ROTAVIX_FAULT_DIVISION_BY_ZERO 2  /* "Floating point division by zero" */
#define ROTAVIX_FAULT_OVERFLOW 3          /* "Floating point overflow" */

/* A result text with its NUL: the longest the writer prints is the float
 * -3.4028235e38 as "%8.5f", "-340282346638528859811704183484516925440.00000"
 * (46 characters). */
#define ROTAVIX_TEXT_SIZE 48

/* Options, or-ed. */
#define ROTAVIX_SCALAR_LAST 1u /* quaternions are read and written as x, y, z, w (Q2 Q3 Q4 Q1) */

/* Euler angles to quaternion. outcome is ROTAVIX_CONVERTED or ROTAVIX_FAULT. */
typedef struct rotavix_quaternion_result {
    int outcome;
    int fault;                                 /* ROTAVIX_FAULT_*; ROTAVIX_FAULT_NONE unless a fault */
    int report_count;                          /* reports in order, e.g. per negative radicand */
    unsigned char reports[ROTAVIX_MAX_REPORTS];
    float quaternion[4];                       /* Q1 .. Q4 (x, y, z, w with ROTAVIX_SCALAR_LAST); NaN after a fault */
    float angles[3];                           /* A, B, C as stored from the input, in degrees */
    float matrix[9];                           /* M11 M12 M13 M21 M22 M23 M31 M32 M33 */
    char texts[4][ROTAVIX_TEXT_SIZE];          /* the quaternion as the window shows it; "" after a fault */
} rotavix_quaternion_result;

/* Quaternion to Euler angles. outcome is ROTAVIX_CONVERTED (the quaternion
 * was accepted), ROTAVIX_REJECTED or ROTAVIX_FAULT. A and C lie in
 * [-180, 180], B in [-90, 90]. */
typedef struct rotavix_euler_result {
    int outcome;
    int fault;
    int report_count;                          /* "atan2: DOMAIN error" per report (gimbal lock gives two) */
    unsigned char reports[ROTAVIX_MAX_REPORTS];
    float angles[3];                           /* A, B, C in degrees; NaN unless converted */
    float quaternion[4];                       /* as stored from the input, in the order given */
    float matrix[9];                           /* of the unnormalised components; 0 unless computed */
    char texts[3][ROTAVIX_TEXT_SIZE];          /* A, B, C as the window shows them; "" unless converted */
} rotavix_euler_result;
/* The other values hold what the conversion stored; after a fault, the
 * fields it stored before the fault, the others zero. */

/* The library's version, "1.2.0". */
ROTAVIX_API const char* rotavix_version(void);

/* The text of a report or fault code; "" for none, NULL for a code there is
 * none for, so that counting up from 1 to the first NULL lists the table. */
ROTAVIX_API const char* rotavix_report_text(int code);
ROTAVIX_API const char* rotavix_fault_text(int code);

/* From numbers: angles A, B, C; a quaternion Q1 .. Q4 (x, y, z, w with
 * ROTAVIX_SCALAR_LAST). */
ROTAVIX_API int rotavix_to_quaternion(const double angles[3], unsigned options, rotavix_quaternion_result* result);
ROTAVIX_API int rotavix_to_euler(const double quaternion[4], unsigned options, rotavix_euler_result* result);

/* From texts: texts[i] holds lengths[i] bytes, or with lengths NULL is
 * NUL-terminated; a NULL text is the empty text. */
ROTAVIX_API int rotavix_to_quaternion_texts(const char* const texts[3], const size_t lengths[3], unsigned options,
                                            rotavix_quaternion_result* result);
ROTAVIX_API int rotavix_to_euler_texts(const char* const texts[4], const size_t lengths[4], unsigned options,
                                       rotavix_euler_result* result);

/* Batches: many conversions from numbers, row by row, each row exactly as
 * the single conversion from numbers, on up to threads threads (0: every core
 * the process may run on, counted once per process); a thread gets at least
 * ROTAVIX_ROWS_PER_THREAD rows, so a smaller batch converts on the calling
 * thread. Arrays are row-major and the caller's:
 *   rotavix_to_quaternions  angles rows x 3 in, quaternions rows x 4 out
 *   rotavix_to_eulers       quaternions rows x 4 in, angles rows x 3 out
 *   flags    rows: ROTAVIX_ROW_* bits, 0 for a row converted without a report
 *   reports  rows x ROTAVIX_MAX_REPORTS report codes, each row's in order and
 *            ROTAVIX_REPORT_NONE after them; or NULL
 *   faults   rows fault codes, ROTAVIX_FAULT_NONE unless the row faulted; or NULL
 * A row that is rejected or faults is all NaN in the output, but NaN does not
 * mark it: "+NAN" is a real result, e.g. at gimbal lock. A fault in one row
 * never stops the others, and costs about what any row costs. */
#define ROTAVIX_ROWS_PER_THREAD 4096
#define ROTAVIX_ROW_REJECTED 1u /* rotavix_to_eulers only */
#define ROTAVIX_ROW_FAULT 2u
#define ROTAVIX_ROW_REPORTED 4u /* the row has a report; a converted row stays converted */
ROTAVIX_API int rotavix_to_quaternions(size_t rows, const double* angles, float* quaternions, unsigned char* flags,
                                       unsigned char* reports, unsigned char* faults, unsigned options,
                                       unsigned threads);
ROTAVIX_API int rotavix_to_eulers(size_t rows, const double* quaternions, float* angles, unsigned char* flags,
                                  unsigned char* reports, unsigned char* faults, unsigned options, unsigned threads);

#ifdef __cplusplus
}
#include "rotavix/rotavix.hpp"
#endif

#endif
