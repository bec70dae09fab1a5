#!/bin/sh
# no_x87_instructions.sh OBJDUMP PROGRAM
# A converter built on the software backend computes with integers only: its
# machine code holds no x87 instruction (fld, fstp, fmul, fsin, fpatan,
# fsqrt, fldcw, ...: every AT&T mnemonic that starts with f, apart from the
# fxsave/fxrstor family of state saving). Lists the offending lines.
set -eu
objdump=$1
program=$2

listing=$("$objdump" -d -C --no-show-raw-insn "$program") || { echo "FAIL: $objdump cannot read $program" >&2; exit 1; }
echo "$listing" | grep -q 'main>:' || { echo "FAIL: no code found in $program" >&2; exit 1; }
found=$(echo "$listing" | awk -F'\t' '
    /^[0-9a-f]+ <.*>:$/ { function_name = substr($0, index($0, "<")) }
    NF >= 2 && $1 ~ /^ *[0-9a-f]+:$/ {
        split($2, word, " ")
        if (word[1] ~ /^f/ && word[1] !~ /^fx(save|rstor)/) print function_name ": " $2
    }')
if [ -n "$found" ]; then
    echo "FAIL: x87 instructions in $program:" >&2
    echo "$found" | head -n 40 >&2
    exit 1
fi
echo "no x87 instruction in $program"
