#!/usr/bin/env bash
# What a player sees when the game cannot start: the box, exit code 0, and the log as far as it got.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

# No options file: the box comes up before any window; OK closes it and the game ends.
mv demo_data/Options.dat "$OUT/Options.dat"
./vexlo 2>"$OUT/no_options.txt" &
pid=$!
box=$(wait_window ERROR) || fail "no ERROR box for a missing options file"
import -window "$box" "$OUT/no_options_box.png"
xdotool key --window "$box" Return
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "missing options: exit code $EXIT_CODE"
grep -qx '\[ERROR\] Error loading options.dat file!' "$OUT/no_options.txt" || fail "missing options: box text"
[ ! -e DebugLog.txt ] || fail "missing options: a debug log was written"
[ -z "$(find_windows Vexalith)" ] || fail "missing options: a window was opened"

# An option out of range ends the same way.
printf '800\n600\n49\n1\n1\nEOF\n' >demo_data/Options.dat
./vexlo 2>"$OUT/bad_options.txt" &
pid=$!
box=$(wait_window ERROR) || fail "no ERROR box for a bad options file"
xdotool key --window "$box" Return
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "bad options: exit code $EXIT_CODE"
grep -qx '\[ERROR\] Error loading options.dat file!' "$OUT/bad_options.txt" || fail "bad options: box text"
cp "$OUT/Options.dat" demo_data/Options.dat

# The debug log cannot be created (a directory stands in its place): the window was shown first.
mkdir DebugLog.txt
./vexlo 2>"$OUT/no_log.txt" &
pid=$!
box=$(wait_window ERROR) || fail "no ERROR box for an unwritable log"
[ -n "$(find_windows Vexalith)" ] || fail "unwritable log: the window was not shown first"
xdotool key --window "$box" Return
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "unwritable log: exit code $EXIT_CODE"
grep -qx '\[ERROR\] Unable to start debug log!' "$OUT/no_log.txt" || fail "unwritable log: box text"
rmdir DebugLog.txt

# No usable 3-D device: a video driver without GL.
SDL_VIDEODRIVER=dummy DISPLAY= ./vexlo 2>"$OUT/no_gl.txt" &
pid=$!
wait_exit "$pid" 20
[ "$EXIT_CODE" -eq 0 ] || fail "no device: exit code $EXIT_CODE"
grep -qx '\[Error\] Error 0x01: Unable to init DirectX' "$OUT/no_gl.txt" || fail "no device: box text"
printf 'Vexlo Debug Log\nv.1.00.01.06\n\nNew D3DEngine\nInitD3D()\n  --> Direct3DCreate9(...)\n  --> CreateDevice(...)\nD3DEngine::Cleanup()\n  --> Release g_pd3dDevice\n  --> Release g_pD3D\n  --> D3DEngine::Cleanup() done.\n\n' |
    cmp -s - DebugLog.txt || fail "no device: log differs"
echo "startup_failures: ok"
