# Shared by the end-to-end scripts: a private Xvfb display, a fresh copy of the game directory,
# and small helpers to drive and inspect the real game like a player.
set -u

GAME_SRC=$1
OUT=$2
rm -rf "$OUT"
mkdir -p "$OUT"
cp -r "$GAME_SRC" "$OUT/game"
GAME="$OUT/game"
rm -rf "$GAME/DebugLog.txt"
export ALSOFT_DRIVERS=null
unset SDL_VIDEODRIVER

# On a loaded machine (several builds sharing the cores) the game draws fewer frames a second, so
# the waits for "a frame or two" stretch with the load average: unchanged below a load of 2, at most
# four times as long.
E2E_SLOW=$(awk '{ f = $1 / 2; if (f < 1) f = 1; if (f > 4) f = 4; print f }' /proc/loadavg)
frames_wait() { sleep "$(awk -v s="$1" -v f="$E2E_SLOW" 'BEGIN { print s * f }')"; }

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

XVFB_PID=
start_display() {
    local fifo="$OUT/displayfd"
    rm -f "$fifo"
    mkfifo "$fifo"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$fifo" 2>"$OUT/xvfb.log" &
    XVFB_PID=$!
    local n
    read -r -t 20 n <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$n"
}

stop_display() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}
trap stop_display EXIT

# serve_scores: the real score service on a loopback port, on SQLite in OUT, with the game
# pointed at it (VEXLO_SCORE_SERVICE); the game ($pid), the service and the display end with the
# script. Defines what service_lib.bash defines (create_user, submit, stop_service, ...).
serve_scores() {
    SERVICE_BIN=$(dirname "$GAME_SRC")/service/vexlo-scores
    [ -x "$SERVICE_BIN" ] || fail "no score service at $SERVICE_BIN"
    source "$(dirname "${BASH_SOURCE[0]}")/../service/service_lib.bash"
    trap 'end_game_and_service' EXIT
    start_service "$OUT/service.log" --db "sqlite:$OUT/scores.db"
    export VEXLO_SCORE_SERVICE=$BASE
}
end_game_and_service() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    stop_service
    stop_display
}

# Window ids of top-level windows titled exactly NAME. (xdotool's name search misses titles
# stored as UTF-8 strings, as SDL's message boxes store theirs.)
find_windows() {
    xwininfo -root -tree 2>/dev/null | awk -v want="\"$1\":" '$2 == want { print $1 }'
}

# Waits for a mapped window titled NAME; prints its id.
wait_window() {
    local name=$1 id
    for _ in $(seq 1 100); do
        for id in $(find_windows "$name"); do
            if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    return 1
}

# pixel FILE X Y -> RRGGBB
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-Fa-f]\{6\}' | head -n 1 | tr -d '#'
}

# wait_exit PID SECONDS -> sets EXIT_CODE
wait_exit() {
    local pid=$1 limit=$2
    for _ in $(seq 1 $((limit * 10))); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid"
        fail "the game did not end within $limit s"
    fi
    wait "$pid"
    EXIT_CODE=$?
}

# The browser is whatever xdg-open runs; here it only notes each page it was asked to open, one
# line each in $OUT/opened.txt.
note_opened_pages() {
    mkdir -p "$OUT/bin"
    printf '#!/bin/sh\necho "$1" >>"%s/opened.txt"\n' "$OUT" >"$OUT/bin/xdg-open"
    chmod +x "$OUT/bin/xdg-open"
    export PATH="$OUT/bin:$PATH"
}

# OpenAL Soft's wave backend writing the game's mix to MIX: prints the settings file to pass in
# ALSOFT_CONF (with ALSOFT_DRIVERS=wave). Mono 16-bit samples at 22 050 Hz.
wave_conf() {
    local conf="$1.conf"
    printf '[general]\nchannels = mono\nfrequency = 22050\nsample-type = int16\n[wave]\nfile = %s\n' \
        "$1" >"$conf"
    echo "$conf"
}
# The bursts of sound in a mix that wave_conf asked for: runs above -40 dBFS, ended by 50 ms
# below it, one "start length" line each, in milliseconds. Fails when no mix was written.
mix_bursts() {
    # The wave backend writes a 68-byte extensible header, then the samples.
    [ "$(head -c 4 "$1")" = RIFF ] && [ "$(tail -c +61 "$1" | head -c 4)" = data ] ||
        fail "no mix was written to $1"
    tail -c +69 "$1" | od -An -v -t d2 -w2 | awk '
        { v = $1 < 0 ? -$1 : $1; n = NR - 1
          if (v >= 330) { if (!on) { on = 1; start = n }; last = n }
          else if (on && n - last > 1102) { printf "%d %d\n", start / 22.05, (last - start) / 22.05; on = 0 } }
        END { if (on) printf "%d %d\n", start / 22.05, (last - start) / 22.05 }'
}

# --- Driving the game window ($win must hold its id; screenshots go to $OUT) ---

# The menu plane (z = 0) seen through the game camera: eye at (0, 0, -5) looking at the origin,
# 45-degree vertical field of view with the options' 800 × 600 aspect, drawn into the 784 × 561
# client area of an 800 × 600 window.
project() {
    awk -v x="$1" -v y="$2" -v w="$3" -v h="$4" 'BEGIN {
        ys = 1 / (sin(atan2(1, 1) / 2) / cos(atan2(1, 1) / 2)); xs = ys * 600 / 800
        printf "%d %d\n", (1 + x * xs / 5) * w / 2 + 0.5, (1 - y * ys / 5) * h / 2 + 0.5 }'
}
# Where a point appears on screen, in client pixels.
drawn() { project "$1" "$2" 784 561; }
# The pick ray follows the drawn picture: the point it passes through before the game's 10-pixel
# pick offset is where the point is drawn.
at() { drawn "$1" "$2"; }
# The cursor that picks a button's centre (buttons are 1.5 × 0.4; the pick point lies 10 pixels
# below the cursor).
centre() {
    local x y
    read -r x y < <(at "$(awk -v v="$1" 'BEGIN { print v + 0.75 }')" "$(awk -v v="$2" 'BEGIN { print v + 0.2 }')")
    echo "$x $((y - 10))"
}

move() { xdotool mousemove --window "$win" "$1" "$2"; }
shot() {
    frames_wait 0.4 # a few frames
    import -window "$win" "$OUT/$1.png" || fail "screenshot $1"
}
click_at() {
    move "$1" "$2"
    frames_wait 0.3 # the hover is found by the next frame
    xdotool click 1
    frames_wait 0.3
}
green() { local p; p=$(pixel "$OUT/$1.png" "$2" "$3"); echo $((16#${p:2:2})); }
# Text is drawn in white: count pure-white pixels in a box.
white_in() {
    convert "$OUT/$1.png" -crop "$4x$5+$2+$3" -fill black +opaque white -format '%[fx:mean*w*h]' info: |
        awk '{ printf "%d\n", $1 + 0.5 }'
}
