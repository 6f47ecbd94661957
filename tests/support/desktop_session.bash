# A virtual X server with openbox drawing the frames, for scripts that start the real program.
# Source it, then call desktop_session_start. It keeps the processes it starts in the array
# pids and its files in the folder $work, which the caller makes and cleans up:
#   work=$(mktemp -d); pids=(); trap 'desktop_session_stop; rm -rf "$work"' EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# Returns 77 when a tool is missing or the server does not start, 1 when openbox fails.
desktop_session_start() {
    local tool
    for tool in Xvfb openbox wmctrl xdotool xwininfo xprop xev import; do
        if ! command -v "$tool" >/dev/null 2>&1; then
            echo "$tool is not installed"
            return 77
        fi
    done
    # A display number of the server's own choosing, so that parallel runs never collide. The
    # file of an earlier session is removed first: the new server empties it only once started.
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    pids+=($!)
    wait_for 15 test -s "$work/display" || { echo "Xvfb did not start"; return 77; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export XDG_RUNTIME_DIR="$work/runtime" HOME="$work/home"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR" "$HOME"
    unset BROWSER DEFAULT_BROWSER XDG_CURRENT_DESKTOP DESKTOP_SESSION SESSION_MANAGER || true
    openbox --sm-disable 2>"$work/openbox.log" &
    pids+=($!)
    wait_for 15 wmctrl -m || {
        # What both servers said, and whether the X server still runs, for a failure seen once
        # under a fully loaded sanitizer run and not since.
        echo "openbox did not start on $DISPLAY (X server $(kill -0 "${pids[-2]}" 2>/dev/null &&
            echo running || echo gone)); openbox: $(tail -n 3 "$work/openbox.log" | tr '\n' ' ')" \
            "Xvfb: $(tail -n 3 "$work/xvfb.log" | tr '\n' ' ')"
        return 1
    }
}

desktop_session_stop() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}

# The first visible window whose title is exactly $1, if any. The title is read from
# _NET_WM_NAME, which is UTF-8 in every locale: xdotool's own match reads WM_NAME in the locale's
# character set, and in a locale without one (LANG unset, as a fresh system has it) Qt writes
# the Chinese title there as bytes no match can read.
window_named() {
    local window
    for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        if [ "$(LC_ALL=C.UTF-8 xprop -notype -id "$window" _NET_WM_NAME 2>/dev/null)" = \
            "_NET_WM_NAME = \"$1\"" ]; then
            echo "$window"
            return 0
        fi
    done
}
has_window() { [ -n "$(window_named "$1")" ]; }

# Whether a window of title $1 is shown and the window manager has framed it: only then do the
# window manager's keys, menu and buttons act on it.
has_managed_window() {
    local window
    window=$(window_named "$1")
    [ -n "$window" ] && xprop -id "$window" _NET_FRAME_EXTENTS | grep -q '='
}

# Prints the outer rectangle of a framed window as "width height x y" (frame included).
outer_rectangle() {
    local window=$1 x y width height left right top bottom
    x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
    y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
    width=$(xwininfo -id "$window" | sed -n 's/^ *Width: *//p')
    height=$(xwininfo -id "$window" | sed -n 's/^ *Height: *//p')
    read -r left right top bottom < <(xprop -id "$window" _NET_FRAME_EXTENTS |
        sed -n 's/.*= *//p' | tr -d ',')
    echo "$((width + left + right)) $((height + top + bottom)) $((x - left)) $((y - top))"
}

# Whether window $1 has come to rest: framed, inside the screen, and at the same place and size
# over a fifth of a second. A box may still be placed and resized by the window manager and by
# its own layout just after it is framed, and a loaded machine makes that moment long.
window_settled() {
    local first second width height x y
    first=$(outer_rectangle "$1") || return 1
    sleep 0.2
    second=$(outer_rectangle "$1") || return 1
    [ "$first" = "$second" ] || return 1
    read -r width height x y <<<"$second"
    ((width > 0 && height > 0 && x >= 0 && y >= 0))
}

# Puts into folder $1 an xdg-open that does nothing, for the program's request of the maker's
# page when its window closes: first on PATH, it keeps the page from a real browser.
quiet_url_handler() {
    mkdir -p "$1"
    printf '#!/bin/sh\nexit 0\n' >"$1/xdg-open"
    chmod +x "$1/xdg-open"
}

# The middle of 提交, in the window's client coordinates.
click_submit() { xdotool mousemove --window "$1" 149 148 click 1; }
