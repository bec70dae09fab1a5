#!/bin/sh
# real_window.sh ROTAVIX OUTDIR DPI
# The built window program on its own Xvfb screen of DPI dots per inch, with
# Qt told the same logical resolution (QT_FONT_DPI, which stands in for the
# desktop's Xft.dpi setting; Qt does not take it from Xvfb's -dpi): types and
# clicks as a user does, reads results back through the clipboard, meets the
# math-error box, checks the window's place and outer size, saves a screenshot
# as OUTDIR/rotavix-window-DPIdpi.png and ends the program with "Exit", which
# must give status 0.
set -eu
rotavix=$1
outdir=$2
dpi=$3

. "$(dirname "$0")/../x_session.sh"
start_xvfb -dpi "$dpi"
unset QT_SCALE_FACTOR
QT_FONT_DPI=$dpi
export QT_FONT_DPI

"$rotavix" &
app=$!
window=$(window_named Velmora) ||
    fail "no window captioned Velmora"
xdotool windowfocus --sync "$window"
sleep 0.3

# Where the window opens and its outer size in device pixels, the same at
# every resolution (no window manager: no frame around it).
geometry=$(xwininfo -id "$window" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { print x "," y " " w "x" h }')
[ "$geometry" = "303,173 612x352" ] || fail "window at $geometry, not 303,173 612x352"

# The focus starts in EdtRz. Angles with a decimal comma, then Tab to "-->"
# and Space; one more Tab enters EdtQ1, whose text is selected.
xdotool type --delay 20 '30,0'
xdotool key --delay 20 Tab
xdotool type --delay 20 '45'
xdotool key --delay 20 Tab
xdotool type --delay 20 '60'
xdotool key --delay 20 Tab space Tab
expect_copied "EdtQ1 after -->" " 0.82236"
xdotool key --delay 20 Tab Tab Tab
expect_copied "EdtQ4 after -->" " 0.02226"

# Tab to "<--", Enter: the angles come back; Shift+Tab walks back to EdtRx.
xdotool key --delay 20 Tab Return
xdotool key --delay 20 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
expect_copied "EdtRx after <--" "  60.000"
import -window "$window" "$outdir/rotavix-window-${dpi}dpi.png"

# A negative radicand: one math-error box captioned with the program's file
# name, closed with Enter, after which the result is shown.
xdotool key --delay 20 shift+Tab shift+Tab
xdotool type --delay 20 -- '-150'
xdotool key --delay 20 Tab
xdotool type --delay 20 -- '-30'
xdotool key --delay 20 Tab
xdotool type --delay 20 '90'
xdotool key --delay 20 Tab space
box=$(window_named rotavix) ||
    fail "no math-error box captioned rotavix"
import -window "$box" "$outdir/rotavix-math-error-${dpi}dpi.png"
# With the pointer off the window, keys reach it only through the input
# focus, which no window manager gives back here: the program must.
xdotool mousemove 0 0
xdotool windowfocus --sync "$box" key Return
wait_gone rotavix
wait_focus "$window"
# The focus is back on "-->": three Shift+Tabs to EdtRz, typed over and read back.
xdotool key --delay 20 shift+Tab shift+Tab shift+Tab
xdotool type --delay 20 '12,5'
xdotool key --delay 20 ctrl+a
expect_copied "EdtRz typed after the box" "12,5"
xdotool key --delay 20 Tab Tab Tab Tab Tab
expect_copied "EdtQ2 after the box" "    +NAN"

# "Exit" by the mouse, at the middle of the button (the window has no frame
# here: no window manager runs). Device pixels: 384, 172, 60 x 20 at 96 dpi;
# 480, 215, 75 x 25 at 120 dpi. At 144 dpi the layout outgrows the window,
# which scrolls, and "Exit" is out of view: four Tabs from EdtQ2 and Space.
case $dpi in
96) xdotool mousemove --window "$window" 414 182 click 1 ;;
120) xdotool mousemove --window "$window" 517 227 click 1 ;;
*) xdotool key --delay 20 Tab Tab Tab Tab space ;;
esac
status=0
timeout 10 sh -c "while kill -0 $app 2>/dev/null; do sleep 0.1; done" || fail "still running after Exit"
wait "$app" || status=$?
app=
expect "exit status" 0 "$status"
echo "ok: $dpi dpi, screenshot $outdir/rotavix-window-${dpi}dpi.png"
