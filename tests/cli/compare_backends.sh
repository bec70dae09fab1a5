#!/bin/sh
# compare_backends.sh REFERENCE CANDIDATE GENERATOR COUNT [SEED] [JOBS]
# Runs two builds of rotavix-convert (say the x87 and the software backend) on
# the same COUNT random lines of each direction from GENERATOR
# (rotavix-random-lines), in chunks of a million, and compares their output
# line by line. Prints the number of differing lines per direction and the
# first differing ones with their input; fails when any line differs.
set -eu
reference=$1
candidate=$2
generator=$3
count=$4
seed=${5:-1}
jobs=${6:-2}
chunk=1000000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

total=0
for direction in to-quaternion to-euler; do
    differing=0
    done_lines=0
    part=0
    while [ "$done_lines" -lt "$count" ]; do
        lines=$((count - done_lines))
        [ "$lines" -gt "$chunk" ] && lines=$chunk
        "$generator" "$direction" "$lines" "$((seed * 1000003 + part))" > "$work/in"
        "$reference" "$direction" --jobs "$jobs" < "$work/in" > "$work/reference"
        "$candidate" "$direction" --jobs "$jobs" < "$work/in" > "$work/candidate"
        if ! cmp -s "$work/reference" "$work/candidate"; then
            found=$(paste -d '\n' "$work/in" "$work/reference" "$work/candidate" | awk -v shown="$differing" '
                NR % 3 == 1 { input = $0 }
                NR % 3 == 2 { expected = $0 }
                NR % 3 == 0 && $0 != expected {
                    n++
                    if (shown + n <= 20) printf "  input     %s\n  reference %s\n  candidate %s\n", input, expected, $0 > "/dev/stderr"
                }
                END { print n + 0 }')
            differing=$((differing + found))
        fi
        done_lines=$((done_lines + lines))
        part=$((part + 1))
    done
    echo "$direction: $differing of $count lines differ"
    total=$((total + differing))
done
[ "$total" -eq 0 ]
