#!/usr/bin/env bash
# The real game starts under X, draws, and goes through the whole shutdown when the system asks it
# to end (SIGTERM takes the window-close path).
source "$(dirname "$0")/lib.bash"
start_display

cd "$GAME"
./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
geometry=$(xdotool getwindowgeometry "$win")
echo "$geometry" | grep -q "Geometry: 800x600" || fail "client area is not 800x600: $geometry"
xprop -id "$win" _NET_WM_ICON | grep -q "64 x 64" || fail "the window has no 64 x 64 gem icon"
sleep 0.5
import -window "$win" "$OUT/running.png" || fail "screenshot"
# The title menu stands in the middle; the rest of the frame is cleared to black.
[ "$(pixel "$OUT/running.png" 700 300)" = "000000" ] || fail "the idle frame is not cleared to black"

kill -TERM "$pid"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"

expected=$(printf 'Vexlo Debug Log\nv.1.00.01.06\n\nNew D3DEngine\nInitD3D()\n  --> Direct3DCreate9(...)\n  --> CreateDevice(...)\n  --> SetRenderState(...)\n  --> SetTextureStageState(...)\n  --> InitD3D done.\n\n')
log=$(cat DebugLog.txt)
case "$log" in
"$expected"*) ;;
*) fail "log does not start with the banner and the device trace" ;;
esac
tail -n 5 DebugLog.txt >"$OUT/log_tail.txt"
printf 'D3DEngine::Cleanup()\n  --> Release g_pd3dDevice\n  --> Release g_pD3D\n  --> D3DEngine::Cleanup() done.\n\n' | cmp -s - "$OUT/log_tail.txt" ||
    fail "log does not end with the engine clean-up"
echo "startup: ok"
