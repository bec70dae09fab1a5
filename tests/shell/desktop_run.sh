#!/bin/sh
# desktop_run.sh ROTAVIX CLOSE_WINDOW MODE
# Runs the built window program on its own Xvfb display with Qt options on the
# command line that must change nothing, checks the names and the icon the
# desktop sees, and ends it as a user does: MODE "exit" first faults a click
# (one exception box captioned "Rotavix", closed with Enter) and then presses
# "Exit"; MODE "close" closes the window by its close box. The exit status
# must be 0.
set -eu
rotavix=$1
close_window=$2
mode=$3

. "$(dirname "$0")/../x_session.sh"
start_xvfb

# Each of these would change the run if Qt saw it (another platform, another
# display, right-to-left layout, another window name).
"$rotavix" -platform offscreen -display :99 -style fusion -reverse -name other --help file.txt &
app=$!

window=$(window_named Velmora) ||
    fail "no window captioned Velmora"
class=$(xprop -id "$window" WM_CLASS)
[ "$class" = 'WM_CLASS(STRING) = "rotavix", "Rotavix"' ] || fail "window class: $class"
# The icon is decoded once the window has been painted: it comes a moment later.
for _ in $(seq 100); do
    xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' && break
    sleep 0.1
done
xprop -id "$window" _NET_WM_ICON | grep -q 'Icon (128 x 128)' || fail "no 128 x 128 window icon"

case $mode in
exit)
    xdotool windowfocus --sync "$window"
    # The focus starts in EdtRz: four Tabs to EdtQ1, four more to "<--".
    xdotool key --delay 20 Tab Tab Tab Tab
    xdotool type --delay 20 '+NAN'
    xdotool key --delay 20 Tab Tab Tab Tab space
    box=$(window_named Rotavix) ||
        fail "no exception box captioned Rotavix"
    [ "$(xdotool search --onlyvisible --name '^Rotavix$' | wc -l)" -eq 1 ] || fail "more than one box"
    xdotool windowfocus --sync "$box" key Return
    wait_gone Rotavix
    wait_focus "$window"
    # The focus is back on "<--": one Tab to "Exit", which Space presses.
    xdotool key --delay 20 Tab space
    ;;
close)
    "$close_window" "$window"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac

status=0
wait "$app" || status=$?
app=
[ "$status" -eq 0 ] || fail "exit status $status"
echo "rotavix ended with status 0 ($mode)"
