#!/bin/sh
# window_manager.sh ROTAVIX.EXE
# rotavix.exe under Wine on Xvfb with a window manager (openbox) managing its
# window: the window appears, mapped and managed, off the task bar (it is
# owned by the application's window), takes the focus, and Alt+F4, which
# the manager turns into a close request, ends the program with status 0.
# The manager runs with its own default configuration, which binds Alt+F4
# to Close.
set -eu
rotavix=$1

. "$(dirname "$0")/../x_session.sh"
. "$(dirname "$0")/wine_session.sh"
start_xvfb
start_wine 96 Y
openbox --sm-disable --config-file /etc/xdg/openbox/rc.xml >"$work/openbox.log" 2>&1 &
manager=$!
before_x_ends="$before_x_ends; kill $manager 2>/dev/null || true"
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "openbox did not start: $(cat "$work/openbox.log")"

"$wine" "$rotavix" &
app=$!
window=$(window_named Velmora) ||
    fail "no window captioned Velmora"
xprop -id "$window" WM_STATE | grep -q 'window state: Normal' || fail "the window is not managed: $(xprop -id "$window" WM_STATE)"
# Owned by the application's window, it has no task-bar entry of its own.
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
    fail "the window has a task-bar entry of its own: $(xprop -id "$window" _NET_WM_STATE)"
wait_focus "$window"

xdotool key --delay 20 alt+F4
status=0
timeout 10 sh -c "while kill -0 $app 2>/dev/null; do sleep 0.1; done" || fail "still running after Alt+F4"
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "ok: managed by openbox, ended by Alt+F4 with status 0"
