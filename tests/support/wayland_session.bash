# Wayland compositors for scripts that start the real program: weston on its headless output,
# drawn by its software renderer, optionally with Xwayland, on a black desktop with no panel, so
# that whatever is not black in a picture of the output is a window (weston's shadows fall on
# black and vanish). Source desktop_session.bash first (wait_for), then this; the processes
# started are kept in the array pids and the files in the folder $work, as there.

# Returns 77 when a tool is missing, 0 otherwise.
wayland_session_check_tools() {
    local tool
    for tool in weston weston-screenshooter Xwayland convert compare identify import xdotool; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed"
            return 77
        fi
    done
    # Without Qt's own Wayland platform the program would use X11 through Xwayland anyway, and
    # its preference for X11 would not be tried.
    if ! compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-*.so" >/dev/null; then
        echo "Qt's Wayland platform (qt6-wayland) is not installed"
        return 77
    fi
}

# Starts a weston listening on socket $1 in XDG_RUNTIME_DIR, with Xwayland when $2 is 1. Prints
# nothing; sets weston_display to the socket's name and, with Xwayland, xwayland_display to the
# X display weston serves (Xwayland itself starts at the first X client). Returns 1 with the
# compositor's log on standard output when it does not come up.
weston_start() { # socket, with Xwayland (0 or 1)
    local socket=$1 xwayland=$2 options
    # Weston 10 (Debian 12) names a backend by its module file and takes the software renderer
    # as an option of the headless backend; weston 12 and later (Debian 13 has 14) name the
    # backend alone and choose the renderer with --renderer, keeping --use-pixman only as a
    # deprecated alias. The help text tells which weston this is.
    if weston --help 2>&1 | grep -q -- '--renderer='; then
        options=(--backend=headless --renderer=pixman)
    else
        options=(--backend=headless-backend.so --use-pixman)
    fi
    ((xwayland)) && options+=(--xwayland)
    if [ ! -f "$work/weston.ini" ]; then
        cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0

[shell]
background-color=0xff000000
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
    fi
    # --debug lets weston-screenshooter read the output.
    weston "${options[@]}" --debug --config="$work/weston.ini" --socket="$socket" \
        --width=1024 --height=768 --log="$work/$socket.log" >"$work/$socket.err" 2>&1 &
    pids+=($!)
    weston_display=$socket xwayland_display=
    if ! wait_for 20 test -S "$XDG_RUNTIME_DIR/$socket"; then
        echo "weston did not start:"
        cat "$work/$socket.log" "$work/$socket.err" 2>/dev/null
        return 1
    fi
    if ((xwayland)); then
        # Both weston 10 and 14 name the X display only in their log, once they listen on it.
        if ! wait_for 20 grep -q 'xserver listening on display :' "$work/$socket.log"; then
            echo "weston did not offer Xwayland:"
            cat "$work/$socket.log" "$work/$socket.err"
            return 1
        fi
        xwayland_display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' \
            "$work/$socket.log" | head -n1)
    fi
}

# Saves a picture of the whole output of the compositor on socket $1 as $2.
wayland_screenshot() { # socket, file
    local folder="$work/screenshot"
    rm -rf "$folder"
    mkdir "$folder"
    # It names its picture after the time, in the working folder.
    (cd "$folder" && WAYLAND_DISPLAY=$1 weston-screenshooter) >/dev/null 2>&1 || return 1
    local shot
    shot=$(find "$folder" -name '*.png' | head -n1)
    [ -n "$shot" ] && mv "$shot" "$2"
}

# Prints "width height x y" of what is not black in picture $1: the one window on the desktop,
# its frame included. Fails on a black picture.
drawn_box() { # picture
    local box
    box=$(convert "$1" -trim -format '%w %h %X %Y' info: 2>/dev/null) || return 1
    box=${box//+/}
    # A picture with nothing on it trims to a single pixel.
    [ "${box%% *}" -gt 1 ] || return 1
    echo "$box"
}
