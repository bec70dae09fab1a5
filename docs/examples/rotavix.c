/* rotavix-c to-quaternion|to-euler: the C interface of librotavix as a C
 * program uses it. Reads lines of TAB-separated texts from standard input and
 * prints, for each, the line rotavix-convert prints for it; for to-quaternion
 * it then converts the angles stored from the first 64 lines again as one
 * batch and prints a summary on standard error.
 *
 *   cc -std=c99 rotavix.c $(pkg-config --cflags --libs rotavix) -o rotavix-c
 */

#include <rotavix/rotavix.h>

#include <stdio.h>
#include <string.h>

#define MAX_FIELDS 4

/* Splits line at TABs in place; missing fields are empty texts. */
static void split(char* line, const char* fields[MAX_FIELDS]) {
    int i;
    for (i = 0; i < MAX_FIELDS; ++i) {
        fields[i] = line;
        line += strcspn(line, "\t");
        if (*line == '\t') *line++ = '\0';
    }
}

/* The converter's line for an outcome, its texts and reports. */
static void print_line(int outcome, int fault, char (*texts)[ROTAVIX_TEXT_SIZE], int count,
                       const unsigned char* reports, int report_count) {
    int i;
    if (outcome == ROTAVIX_FAULT) {
        printf("error: %s\n", rotavix_fault_text(fault));
        return;
    }
    if (outcome == ROTAVIX_REJECTED) {
        printf("rejected\n");
        return;
    }
    for (i = 0; i < count; ++i) printf(i ? "\t%s" : "%s", texts[i]);
    for (i = 0; i < report_count; ++i) printf("\t%s", rotavix_report_text(reports[i]));
    printf("\n");
}

int main(int argc, char** argv) {
    char line[4096];
    const char* fields[MAX_FIELDS];
    int to_euler, i;
    double angles[3 * 64];
    size_t rows = 0;
    if (argc != 2 || (strcmp(argv[1], "to-quaternion") != 0 && strcmp(argv[1], "to-euler") != 0)) {
        fprintf(stderr, "usage: rotavix-c to-quaternion|to-euler < lines\n");
        return 2;
    }
    to_euler = strcmp(argv[1], "to-euler") == 0;
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\n")] = '\0';
        split(line, fields);
        if (to_euler) {
            rotavix_euler_result r;
            if (rotavix_to_euler_texts(fields, NULL, 0, &r) != ROTAVIX_OK) return 1;
            print_line(r.outcome, r.fault, r.texts, 3, r.reports, r.report_count);
        } else {
            rotavix_quaternion_result r;
            if (rotavix_to_quaternion_texts(fields, NULL, 0, &r) != ROTAVIX_OK) return 1;
            print_line(r.outcome, r.fault, r.texts, 4, r.reports, r.report_count);
            if (rows < 64) {
                for (i = 0; i < 3; ++i) angles[3 * rows + i] = r.angles[i];
                ++rows;
            }
        }
    }
    if (!to_euler) {
        /* The stored angles again, as one batch of caller-owned arrays. */
        float quaternions[4 * 64];
        unsigned char flags[64], reports[64 * ROTAVIX_MAX_REPORTS], faults[64];
        size_t row, converted = 0, reported = 0;
        if (rotavix_to_quaternions(rows, angles, quaternions, flags, reports, faults, 0, 1) != ROTAVIX_OK) return 1;
        for (row = 0; row < rows; ++row) {
            converted += (flags[row] & (ROTAVIX_ROW_REJECTED | ROTAVIX_ROW_FAULT)) == 0;
            reported += (flags[row] & ROTAVIX_ROW_REPORTED) != 0;
        }
        fprintf(stderr, "rotavix %s: %zu rows, %zu converted, %zu reported\n", rotavix_version(), rows, converted,
                reported);
    }
    return 0;
}
