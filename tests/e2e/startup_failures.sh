#!/usr/bin/env bash
# What a player sees when the game cannot start: the box, exit code 0, and the log as far as it got.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

# Starts the game, expects the ERROR box with TEXT, dismisses it with Return and expects exit code 0.
# NAME labels the failure and the files it leaves; WHILE_SHOWN, if given, runs while the box is up.
expect_error_box() {
    local name=$1 text=$2 while_shown=${3:-true}
    ./vexlo 2>"$OUT/$name.txt" &
    local pid=$!
    local box
    box=$(wait_window ERROR) || fail "$name: no ERROR box"
    import -window "$box" "$OUT/${name}_box.png"
    $while_shown
    xdotool key --window "$box" Return
    wait_exit "$pid" 10
    [ "$EXIT_CODE" -eq 0 ] || fail "$name: exit code $EXIT_CODE"
    grep -qxF "[ERROR] $text" "$OUT/$name.txt" || fail "$name: box text"
}

# No options file: the box comes up before any window; OK closes it and the game ends.
mv demo_data/Options.dat "$OUT/Options.dat"
expect_error_box no_options "Error loading options.dat file!"
[ ! -e DebugLog.txt ] || fail "no_options: a debug log was written"
[ -z "$(find_windows Vexalith)" ] || fail "no_options: a window was opened"

# A signal while the box is up ends the program cleanly: the box goes and the exit code is 0.
./vexlo 2>"$OUT/term_in_box.txt" &
pid=$!
wait_window ERROR >/dev/null || fail "term_in_box: no ERROR box"
kill -TERM "$pid"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "term_in_box: exit code $EXIT_CODE"
sleep 0.5
[ -z "$(find_windows ERROR)" ] || fail "term_in_box: the box stayed up"

# A directory in the place of the options file is no options file.
mkdir demo_data/Options.dat
expect_error_box options_directory "Error loading options.dat file!"
rmdir demo_data/Options.dat

# No display at all (nor a usable one): a line on stderr and exit code 1 before the options are
# read, so the missing options file is not even noticed, and nothing runs on invisibly.
for display in none :99; do
    if [ "$display" = none ]; then
        env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ./vexlo 2>"$OUT/no_display.txt" &
    else
        env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=$display ./vexlo 2>"$OUT/no_display.txt" &
    fi
    pid=$!
    wait_exit "$pid" 10
    [ "$EXIT_CODE" -eq 1 ] || fail "no display ($display): exit code $EXIT_CODE"
    grep -qxF "Vexalith needs a graphical desktop (no display found)" "$OUT/no_display.txt" ||
        fail "no display ($display): no message"
    ! grep -q '^\[ERROR\]' "$OUT/no_display.txt" || fail "no display ($display): options were read"
    [ ! -e DebugLog.txt ] || fail "no display ($display): a debug log was written"
done

# An option out of range ends the same way.
printf '800\n600\n49\n1\n1\nEOF\n' >demo_data/Options.dat
expect_error_box bad_options "Error loading options.dat file!"
cp "$OUT/Options.dat" demo_data/Options.dat

# The debug log cannot be created (a directory stands in its place): the window was shown first.
mkdir DebugLog.txt
window_shown() { [ -n "$(find_windows Vexalith)" ] || fail "no_log: the window was not shown first"; }
expect_error_box no_log "Unable to start debug log!" window_shown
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
