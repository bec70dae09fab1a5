# x_session.sh: sourced by the scripts that run the built program in a real X
# server. Gives fail, start_xvfb, window_named, wait_gone, wait_focus, expect,
# clipboard and expect_copied; the
# caller keeps the pid of the program it starts in $app, which the exit trap
# kills with the server, after running the commands in $before_x_ends.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_xvfb [XVFB OPTIONS...]: a server on a free display, DISPLAY exported.
# The display number is drawn at random from 100-999 rather than taken as the
# lowest free one, so that servers started and ended at the same moment by
# parallel tests do not contend for the same number; the server counts as up
# once a client can connect to it, and a server that cannot be reached is
# replaced by one on another number. -noreset: by default the server resets
# when its last client leaves (the probe, or a short xdotool call), and a
# program that connects during the reset is refused.
start_xvfb() {
    work=$(mktemp -d)
    app=
    xvfb=
    # $before_x_ends: what the caller has to end first (a Wine session).
    before_x_ends=
    trap 'eval "$before_x_ends"; if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi; if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi; rm -rf "$work"' EXIT
    for _ in 1 2 3 4 5; do
        n=$(( $(od -An -N2 -tu2 /dev/urandom) % 900 + 100 ))
        if [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; then continue; fi
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp -noreset "$@" 2>"$work/xvfb.log" &
        xvfb=$!
        for _ in $(seq 100); do
            if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
                DISPLAY=":$n"
                export DISPLAY
                unset QT_QPA_PLATFORM WAYLAND_DISPLAY
                return 0
            fi
            kill -0 "$xvfb" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
        xvfb=
    done
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
}

# window_named CAPTION: the id of a visible window captioned exactly CAPTION,
# case included (xdotool's --name match ignores case), waiting up to 10 s;
# status 1 when none appears.
window_named() {
    for _ in $(seq 100); do
        for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
            [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ] && echo "$id" && return 0
        done
        sleep 0.1
    done
    return 1
}

# wait_gone CAPTION: until no visible window has that caption, at most 10 s.
wait_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null || return 0
        sleep 0.1
    done
    fail "the window '$1' stayed open"
}

# wait_focus WINDOW: until WINDOW has the input focus, at most 10 s.
wait_focus() {
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the focus did not come back to window $1"
}

# expect WHAT EXPECTED ACTUAL
expect() {
    [ "$3" = "$2" ] || fail "$1: expected '$2', got '$3'"
}

# clipboard: the text of the CLIPBOARD selection; empty when there is none.
clipboard() {
    xclip -o -selection clipboard 2>/dev/null || true
}

# expect_copied WHAT EXPECTED: copies the selected text where the focus is
# (a field that Tab has just entered selects its whole text) and waits up to
# 5 s for the clipboard to hold EXPECTED. Each call expects another text than
# the call before it, so the previous copy cannot pass for this one.
expect_copied() {
    xdotool key --delay 20 ctrl+c
    got=
    for _ in $(seq 50); do
        got=$(clipboard)
        [ "$got" = "$2" ] && return 0
        sleep 0.1
    done
    fail "$1: expected '$2', got '$got'"
}
