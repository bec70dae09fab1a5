#!/bin/sh
# Runs a Windows program under Wine for the tests: in a prefix of our own,
# set up once, and with Wine's own diagnostics off, so that the program's
# standard error holds only what the program writes.
export WINEPREFIX="${ROTAVIX_WINEPREFIX:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/rotavix/wine}"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
# The first program of a Wine session would hand its standard streams to the
# session's service processes, which hold them open until the session ends:
# a test would wait seconds for the end of the program's output. So the
# session starts here, without them, once the prefix is set up, and lasts 60 s
# after its last program, so that it is still there when the next test starts
# even on a loaded machine. Parallel tests wait for it here.
flock -o "$WINEPREFIX/.lock" sh -c '
    [ -f "$WINEPREFIX/.ready" ] || { wineboot --init && touch "$WINEPREFIX/.ready"; }
    if wineserver -p60; then wineboot; fi' </dev/null >/dev/null 2>&1
exec wine "$@"
