#!/bin/sh
# no_display.sh ROTAVIX
# The built window program where its display cannot be reached: none named,
# or one that no server serves. Either way it must end with status 1 and one
# line on standard error that names the cause, what to do and rotavix-convert;
# no abort, no core. On Qt's offscreen platform it needs no display and must
# keep running.
set -eu
rotavix=$1

. "$(dirname "$0")/../x_session.sh"  # for fail; no server is started
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number with no server behind it.
free=99
while [ -e "/tmp/.X11-unix/X$free" ] || [ -e "/tmp/.X$free-lock" ]; do free=$((free + 1)); done

# expect_refused WHAT CAUSE [VARIABLE=VALUE...]: runs the program with the
# display variables and QT_QPA_PLATFORM removed, then the given ones set.
expect_refused() {
    what=$1
    cause=$2
    shift 2
    status=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" "$rotavix" 2>"$work/stderr" || status=$?
    [ "$status" -eq 1 ] || fail "$what: exit status $status, not 1"
    [ "$(wc -l <"$work/stderr")" -eq 1 ] || fail "$what: not one line on stderr: $(cat "$work/stderr")"
    for part in "rotavix: cannot open its window: $cause." "set DISPLAY" "rotavix-convert converts without a display"; do
        grep -qF "$part" "$work/stderr" || fail "$what: no '$part' in: $(cat "$work/stderr")"
    done
}

expect_refused "no display" "could not connect to display"
expect_refused "display :$free" "could not connect to display :$free" DISPLAY=":$free"

# Offscreen: still running after 3 s (timeout ends it with 124), nothing refused.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen timeout 3 "$rotavix" 2>"$work/stderr" || status=$?
[ "$status" -eq 124 ] || fail "offscreen: ended with status $status: $(cat "$work/stderr")"
! grep -q "cannot open" "$work/stderr" || fail "offscreen: $(cat "$work/stderr")"
echo "ok: no display gives one line and status 1; offscreen starts"
