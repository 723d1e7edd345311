#!/usr/bin/env bash
# The real game starts under X, draws, and goes through the whole shutdown when the system asks it
# to end (SIGTERM takes the window-close path).
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
start_display

cd "$GAME"
# One world in the catalogue, so that the trace of its loading is always the same.
printf '1\ndemo_data\\Worlds\\Garden\\Garden.VXW\n' >demo_data/Worlds/Worlds.dat
./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: 784x561" || fail "client area is not 800x600 less the frame: $geometry"
xprop -id "$win" _NET_WM_ICON | grep -q "64 x 64" || fail "the window has no 64 x 64 gem icon"
# The title menu stands in the middle, the garden all around it (its first frames may take a
# moment on a busy machine).
for _ in $(seq 1 25); do
    sleep 0.2
    import -window "$win" "$OUT/running.png" || fail "screenshot"
    [ "$(pixel "$OUT/running.png" 700 300)" != "000000" ] && break
done
[ "$(pixel "$OUT/running.png" 700 300)" != "000000" ] || fail "no world behind the title menu"

kill -TERM "$pid"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"

# The whole trace: banner, device, fonts, gem meshes, the world's objects with their pictures,
# the particle pool with its meshes, quads with their pictures, the sound system with every sound
# of its catalogue, then the release of each in shutdown order, the engine last.
# A change that means to alter the trace (a new asset, say) rewrites the fixture with
# VEXLO_UPDATE_FIXTURES=1 ctest -R e2e_startup; review it with git diff before committing.
if [ "${VEXLO_UPDATE_FIXTURES:-}" = 1 ]; then
    cp DebugLog.txt "$here/startup_debug_log.txt" || fail "cannot rewrite the fixture"
    echo "startup: fixture rewritten, review it with git diff tests/e2e/startup_debug_log.txt"
fi
cmp -s "$here/startup_debug_log.txt" DebugLog.txt ||
    fail "DebugLog.txt differs from the expected trace: $(diff "$here/startup_debug_log.txt" DebugLog.txt | head -n 5)"
echo "startup: ok"
