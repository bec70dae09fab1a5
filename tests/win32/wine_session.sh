# wine_session.sh: sourced after x_session.sh's start_xvfb by the scripts that
# run the window's Windows programs under Wine. start_wine DPI [MANAGED]
# begins a Wine session of its own on this X server, in the window tests'
# prefix ($ROTAVIX_WINEPREFIX, set up once by cmake/toolchains/wine-run.sh),
# with Windows' resolution at DPI dots per inch and Wine drawing the windows'
# frames itself, as Windows does. MANAGED "Y" hands the windows to a window
# manager; by default ("N") there is none, and Wine places and focuses them
# itself (it would otherwise wait for a manager when a window closes). The
# session ends with the script, before the X server: the next test's session
# starts on its own server. $wine runs a program in the session.
wine=$(dirname "$0")/../../cmake/toolchains/wine-run.sh

start_wine() {
    : "${ROTAVIX_WINEPREFIX:?the window tests' Wine prefix}"
    export ROTAVIX_WINEPREFIX
    before_x_ends='WINEPREFIX=$ROTAVIX_WINEPREFIX wineserver -k 2>/dev/null || true'
    # Wine reads the resolution when a program starts.
    printf 'REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Desktop]\n"LogPixels"=dword:%08x\n\n[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\n"Decorated"="N"\n"Managed"="%s"\n' \
        "$1" "${2:-N}" >"$work/settings.reg"
    "$wine" regedit /S "$(winepath_of "$work/settings.reg")" || fail "Wine could not take the settings"
    # Windows' own faces where Windows has them, from Wine's fonts: Tahoma for
    # the dialog face, Marlett for the caption buttons. Debian's Wine does not
    # find its fonts folder by itself and would draw every face in Liberation Sans.
    fonts=$ROTAVIX_WINEPREFIX/drive_c/windows/Fonts
    [ -f "$fonts/tahoma.ttf" ] || cp /usr/share/wine/fonts/*.ttf "$fonts/" || fail "Wine's fonts are missing"
}

# The Windows path of a file here: Wine's Z: drive is the root.
winepath_of() {
    echo "Z:$1" | tr / '\\'
}
