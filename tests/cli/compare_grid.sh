#!/bin/sh
# compare_grid.sh REFERENCE CANDIDATE
# The 15,625 angle triples of the 15-degree grid (-180 to 180) to quaternions,
# and the reference's quaternions back to angles, through two builds of
# rotavix-convert (a candidate may be a command that starts one under an
# emulator): their lines must be the same. Lists the first differing ones.
set -eu
reference=$1
candidate=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk 'BEGIN { for (a = -180; a <= 180; a += 15) for (b = -180; b <= 180; b += 15) for (c = -180; c <= 180; c += 15)
             printf "%d\t%d\t%d\n", a, b, c }' > "$work/to-quaternion.in"
"$reference" to-quaternion < "$work/to-quaternion.in" > "$work/to-quaternion.reference"
cut -f 1-4 "$work/to-quaternion.reference" > "$work/to-euler.in"
"$reference" to-euler < "$work/to-euler.in" > "$work/to-euler.reference"

total=0
for direction in to-quaternion to-euler; do
    "$candidate" "$direction" < "$work/$direction.in" > "$work/$direction.candidate"
    lines=$(wc -l < "$work/$direction.in")
    [ "$(wc -l < "$work/$direction.reference")" -eq "$lines" ] || { echo "FAIL: the reference lost lines" >&2; exit 1; }
    differing=$(paste -d '\n' "$work/$direction.in" "$work/$direction.reference" "$work/$direction.candidate" | awk '
        NR % 3 == 1 { input = $0 }
        NR % 3 == 2 { expected = $0 }
        NR % 3 == 0 && $0 != expected {
            if (++n <= 20) printf "  input     %s\n  reference %s\n  candidate %s\n", input, expected, $0 > "/dev/stderr"
        }
        END { print n + 0 }')
    # A candidate that stops early leaves lines out: paste shows them as empty.
    cmp -s "$work/$direction.reference" "$work/$direction.candidate" || [ "$differing" -gt 0 ] || differing=1
    echo "$direction: $differing of $lines grid lines differ"
    total=$((total + differing))
done
[ "$total" -eq 0 ]
