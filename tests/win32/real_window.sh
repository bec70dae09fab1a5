#!/bin/sh
# real_window.sh ROTAVIX.EXE READ_BOX.EXE OUTDIR DPI
# rotavix.exe under Wine on its own Xvfb screen, Windows' resolution at DPI
# dots per inch and no window manager (Wine draws the frame): types and
# presses as a user does, reads the fields back through the clipboard, sees
# the yellow rejection in the screen's pixels, reads the math-error box and
# the exception box (their caption, text, icon and buttons, through
# READ_BOX.EXE in the same Wine session), checks where the focus is after
# each box, the window's icon, owner, place and outer size, saves a
# screenshot as OUTDIR/rotavix-window-wine-DPIdpi.png, and ends the program
# with "Exit" (at 96 dpi) or the close box (at 120), each a mouse click, with
# status 0.
set -eu
rotavix=$1
read_box=$2
outdir=$3
dpi=$4

. "$(dirname "$0")/../x_session.sh"
. "$(dirname "$0")/wine_session.sh"
start_xvfb -dpi "$dpi"
start_wine "$dpi"

# Where the client area starts inside Wine's frame, and the close box's
# middle, in the window's device pixels.
case $dpi in
96) client_x=4 client_y=22 close_x=598 close_y=13 ;;
120) client_x=4 client_y=27 close_x=595 close_y=16 ;;
*) fail "no frame measures for $dpi dpi" ;;
esac

"$wine" "$rotavix" -ignored arguments &
app=$!
window=$(window_named Velmora) ||
    fail "no window captioned Velmora"
wait_focus "$window"

# The program's icon on its window, in the caption bar's sizes; at 96 dpi
# the large one is the 32-pixel image itself. The window is owned by the
# application's window (transient for it, as Wine tells X), which is
# captioned "Rotavix" and has the icon too.
if [ "$dpi" = 96 ]; then
    icon=$(dirname "$0")/../../packaging/icons/rotavix-32.png
    /usr/bin/python3 "$(dirname "$0")/window_icon.py" "$window" "$icon" ||
        fail "the window's icon is not the program's"
    owner=$(xprop -id "$window" WM_TRANSIENT_FOR | awk '/window id/ { print $NF }')
    [ -n "$owner" ] || fail "the window has no owner: $(xprop -id "$window" WM_TRANSIENT_FOR)"
    expect "the owner's caption" Rotavix "$(xdotool getwindowname "$((owner))")"
    /usr/bin/python3 "$(dirname "$0")/window_icon.py" "$owner" "$icon" ||
        fail "the application's window's icon is not the program's"
fi

geometry=$(xwininfo -id "$window" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 }
    END { print x "," y " " w "x" h }')
[ "$geometry" = "303,173 612x352" ] || fail "window at $geometry, not 303,173 612x352"

# box_named CAPTION: the id of a visible window captioned CAPTION larger than
# one pixel, waiting up to 10 s: the application's window, which Wine maps
# as one pixel, has the title "Rotavix" as its caption too.
box_named() {
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] || continue
            xwininfo -id "$id" 2>/dev/null | grep -q '^ *Width: 1$' || { echo "$id"; return 0; }
        done
        sleep 0.1
    done
    return 1
}

# box_focus ID: until the box ID has the X input focus. Windows makes a box
# the foreground window, which read_box checks; Wine without a window manager
# then gives it the X focus, but with two cores or fewer it may set that
# focus before the box is mapped, which X refuses, and leave it on the owner
# it has just disabled. After 3 s the X focus is put on the box, where
# Windows has its focus, so that the keys below reach it.
box_focus() {
    for _ in $(seq 30); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "note: Wine left the X focus off the box $1; it is put there" >&2
    xdotool windowfocus "$1"
    wait_focus "$1"
}

# box_closed ID: until the window ID is no longer shown, at most 10 s.
box_closed() {
    for _ in $(seq 100); do
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
        sleep 0.1
    done
    fail "the box $1 stayed open"
}

# The number of pure yellow pixels inside the window on the screen.
yellow_pixels() {
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop 612x352+303+173 +repage -fill black +opaque '#FFFF00' \
        -fill white -opaque '#FFFF00' -format '%[fx:round(mean*w*h)]' info:
}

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
import -window "$window" "$outdir/rotavix-window-wine-${dpi}dpi.png"

# A quaternion of length 4: rejected, the four fields yellow on the screen
# and the angles emptied. Enter in a field presses nothing.
expect "yellow before the rejection" 0 "$(yellow_pixels)"
xdotool key --delay 20 Tab Tab
xdotool type --delay 20 '2'
xdotool key --delay 20 Return Escape Tab Tab Tab Tab space
yellow=$(yellow_pixels)
[ "$yellow" -gt 2000 ] || fail "the rejected quaternion's fields are not yellow ($yellow yellow pixels)"
# Back to EdtRz, emptied: what is typed there is all it holds.
xdotool key --delay 20 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
xdotool type --delay 20 'typed'
xdotool key --delay 20 ctrl+a
expect_copied "EdtRz after the rejection" "typed"

# A negative radicand: one math-error box captioned with the program's file
# name, with its text, closed with Enter, after which the result is shown.
xdotool key --delay 20 BackSpace
xdotool type --delay 20 -- '-150'
xdotool key --delay 20 Tab
xdotool type --delay 20 -- '-30'
xdotool key --delay 20 Tab
xdotool type --delay 20 '90'
xdotool key --delay 20 Tab space
box=$(window_named rotavix.exe) ||
    fail "no math-error box captioned rotavix.exe"
expect "math-error box" "$(printf 'caption: rotavix.exe\ntext: sqrt: DOMAIN error\nicon: shown\nbuttons: OK\nforeground: yes')" \
    "$("$wine" "$read_box" rotavix.exe | tr -d '\r')"
box_focus "$box"
import -window "$box" "$outdir/rotavix-math-error-wine-${dpi}dpi.png"
xdotool key --delay 20 Return
wait_gone rotavix.exe
wait_focus "$window"
# The focus is back on "-->": five Tabs to EdtQ2, which shows the NaN.
xdotool key --delay 20 Tab Tab
expect_copied "EdtQ2 after the box" "    +NAN"

# A fault: "<--" on that NaN, one exception box captioned "Rotavix".
xdotool key --delay 20 Tab Tab Tab space
box=$(box_named Rotavix) ||
    fail "no exception box captioned Rotavix"
expect "exception box" "$(printf 'caption: Rotavix\ntext: Invalid floating point operation.\nicon: shown\nbuttons: OK\nforeground: yes')" \
    "$("$wine" "$read_box" Rotavix | tr -d '\r')"
box_focus "$box"
xdotool key --delay 20 space
box_closed "$box"
wait_focus "$window"
# The focus is back on "<--": Shift+Tab to EdtQ4, typed over and read back.
xdotool key --delay 20 shift+Tab
xdotool type --delay 20 '0,5'
xdotool key --delay 20 ctrl+a
expect_copied "EdtQ4 typed after the box" "0,5"

# The end, by the mouse: "Exit" at its middle, or the close box.
case $dpi in
96) xdotool mousemove --window "$window" $((client_x + 360 + 28)) $((client_y + 161 + 9)) click 1 ;;
*) xdotool mousemove --window "$window" "$close_x" "$close_y" click 1 ;;
esac
status=0
timeout 10 sh -c "while kill -0 $app 2>/dev/null; do sleep 0.1; done" || fail "still running after the end"
wait "$app" || status=$?
app=
expect "exit status" 0 "$status"
echo "ok: $dpi dpi, screenshot $outdir/rotavix-window-wine-${dpi}dpi.png"
