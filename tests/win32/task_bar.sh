#!/bin/sh
# task_bar.sh ROTAVIX.EXE TASK_BAR.EXE OUTDIR
# rotavix.exe on a Wine virtual desktop of the screen's size, which has a
# task bar as Windows does (explorer's, the desktop "shell"), at 96 dpi: the
# task bar has one button, the application's, "Rotavix" (the window's own
# caption is "Velmora"); the window's minimise box hides the window and
# leaves the button; a click on the button brings the window back, in the
# foreground. Read through TASK_BAR.EXE in the same Wine session; a
# screenshot of the desktop in OUTDIR/rotavix-task-bar-wine.png.
set -eu
rotavix=$1
task_bar=$2
outdir=$3

. "$(dirname "$0")/../x_session.sh"
. "$(dirname "$0")/wine_session.sh"
start_xvfb -dpi 96
start_wine 96

# The window's minimise box, and the task bar's first window button, in
# the desktop's pixels (the window at 303, 173, 612 wide; the bar at the
# bottom of the 768 pixels, its buttons after "Start").
minimise_x=$((303 + 563)) minimise_y=$((173 + 13))
button_x=140 button_y=757

# task_bar_shows WHAT EXPECTED: waits up to 10 s for what TASK_BAR.EXE reads,
# as many lines of it as EXPECTED has. It runs on the same desktop.
task_bar_shows() {
    lines=$(printf '%s\n' "$2" | wc -l)
    for _ in $(seq 50); do
        got=$("$wine" explorer /desktop=shell,1024x768 "$(winepath_of "$task_bar")" Velmora | tr -d '\r' | head -n "$lines")
        [ "$got" = "$2" ] && return 0
        sleep 0.2
    done
    fail "$1: expected '$2', got '$got'"
}

"$wine" explorer /desktop=shell,1024x768 "$(winepath_of "$rotavix")" &
app=$!
# TASK_BAR.EXE joins the desktop once it is there: two programs that both
# start it at once wait for each other.
window_named "shell - Wine desktop" >/dev/null || fail "no Wine desktop"
task_bar_shows "at start" "$(printf 'buttons: Rotavix\nVelmora: shown\nforeground: Velmora')"
import -window root "$outdir/rotavix-task-bar-wine.png"

xdotool mousemove "$minimise_x" "$minimise_y" click 1
task_bar_shows "minimised" "$(printf 'buttons: Rotavix\nVelmora: hidden')"

xdotool mousemove "$button_x" "$button_y" click 1
task_bar_shows "restored by the task bar" "$(printf 'buttons: Rotavix\nVelmora: shown\nforeground: Velmora')"
echo "ok: one task-bar button, Rotavix; minimised and restored through it; $outdir/rotavix-task-bar-wine.png"
