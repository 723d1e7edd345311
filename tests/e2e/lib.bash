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
