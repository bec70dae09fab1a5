#!/bin/sh
# wine_window.sh DPI PROGRAM [ARGS...]
# Runs a Windows test program of the window under Wine, on its own Xvfb screen
# with Windows' resolution at DPI dots per inch; its status is the program's.
set -eu
dpi=$1
shift
. "$(dirname "$0")/../x_session.sh"
. "$(dirname "$0")/wine_session.sh"
start_xvfb -dpi "$dpi"
start_wine "$dpi"
status=0
"$wine" "$@" || status=$?
exit "$status"
