# x_session.sh: sourced by the scripts that run the built program in a real X
# server. Gives fail, start_xvfb, window_named, wait_gone and wait_focus; the
# caller keeps the pid of the program it starts in $app, which the exit trap
# kills with the server.

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# start_xvfb [XVFB OPTIONS...]: a server on a free display, DISPLAY exported.
start_xvfb() {
    work=$(mktemp -d)
    app=
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    trap 'if [ -n "$app" ]; then kill "$app" 2>/dev/null || true; fi; kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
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
