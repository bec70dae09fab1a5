#!/bin/sh
# system_dlls_only.sh OBJDUMP PROGRAM.exe
# The Windows converter and the window are one file each: linked statically,
# they import only from DLLs every Windows has. Lists any other.
set -eu
objdump=$1
program=$2

imports=$("$objdump" -p "$program" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$imports" ] || { echo "FAIL: no import table found in $program" >&2; exit 1; }
others=$(echo "$imports" | grep -viE '^(kernel32|msvcrt|advapi32|user32|gdi32|ntdll)\.dll$' || true)
if [ -n "$others" ]; then
    echo "FAIL: $program needs DLLs that do not come with Windows:" >&2
    echo "$others" >&2
    exit 1
fi
echo "$program imports from:" $imports
