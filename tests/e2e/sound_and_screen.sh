#!/usr/bin/env bash
# M and F11 as a player uses them, over three runs of the game: M silences the clicks and brings
# them back, the choice is remembered by the next run, F11 fills the screen and the buttons are
# still pressed where they are drawn, and a game that left full screen starts full screen again
# until F11 turns it back into the window. Heard through OpenAL Soft's wave backend.
source "$(dirname "$0")/lib.bash"
start_display
# Bare Xvfb has no window manager, and without one no window takes the full screen.
openbox --sm-disable >"$OUT/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null; stop_display' EXIT
sleep 0.5
cd "$GAME"

settings=demo_data/Settings.txt

# run_game N: starts the game writing its mix to $OUT/mixN.wav; sets pid and win.
run_game() {
    ALSOFT_DRIVERS=wave ALSOFT_CONF="$(wave_conf "$OUT/mix$1.wav")" ./vexlo 2>"$OUT/stderr$1.txt" &
    pid=$!
    win=$(wait_window Vexalith) || fail "run $1: no window titled Vexalith"
    frames_wait 0.5
}
key() {
    xdotool key --window "$win" "$1"
    frames_wait 0.4
}
# The clicks heard in run N's mix, one "c" each (a burst shorter than 150 ms), "?" for another.
clicks() {
    mix_bursts "$OUT/mix$1.wav" | awk '{ printf "%s", ($2 < 150 ? "c" : "?") }'
}
# The window's size as X sees it: "WIDTHxHEIGHT".
size_of() {
    xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'
}
# The cursor over a button's centre on a full screen of W × H pixels: the 784 × 561 picture is
# shown as large as it fits at its own shape, with black bars on the long side.
centre_in() {
    local x y
    read -r x y < <(centre "$1" "$2")
    awk -v x="$x" -v y="$y" -v w="$3" -v h="$4" 'BEGIN {
        s = w / 784 < h / 561 ? w / 784 : h / 561
        printf "%d %d\n", (x + 0.5) * s - 0.5 + (w - 784 * s) / 2 + 0.5, (y + 0.5) * s - 0.5 + (h - 561 * s) / 2 + 0.5 }'
}
finish() {
    wait_exit "$pid" 10
    [ "$EXIT_CODE" -eq 0 ] || fail "run $1: exit code $EXIT_CODE"
}

# Run 1: sound off, a silent click, sound on, two heard clicks, sound off again on the way out.
run_game 1
key m
read -r cx cy < <(centre -0.75 0.9) # "Dadover Ovod"
click_at "$cx" "$cy"
key m
read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"
key Escape
read -r qx qy < <(centre -0.75 0.5) # "Quit", back to the title
click_at "$qx" "$qy"
key m
read -r gx gy < <(centre -0.75 -0.7) # "Quit Game"
click_at "$gx" "$gy"
finish 1
heard=$(clicks 1)
[ "$heard" = cc ] || fail "run 1: expected two clicks with the sound on and none while off, heard '$heard'"
grep -qx 'sound 0' "$settings" || fail "run 1 did not remember the sound off: $(tr '\n' ' ' <"$settings")"

# Run 2: starts silent; M brings the clicks back; F11 fills the screen, where "Quit Game" is
# pressed where it is drawn.
run_game 2
click_at "$cx" "$cy" # silent: the sound is still off
key m
click_at "$px" "$py"
key Escape
click_at "$qx" "$qy"
key F11
frames_wait 0.5
[ "$(size_of)" = 1024x768 ] || fail "F11 did not fill the 1024x768 screen: $(size_of)"
read -r fx fy < <(centre_in -0.75 -0.7 1024 768)
click_at "$fx" "$fy"
finish 2
heard=$(clicks 2)
[ "$heard" = cc ] || fail "run 2: expected the sound off until M, then two clicks, heard '$heard'"
grep -qx 'sound 1' "$settings" && grep -qx 'fullscreen 1' "$settings" ||
    fail "run 2 did not remember sound on and full screen: $(tr '\n' ' ' <"$settings")"

# Run 3: starts full screen; F11 gives the window back, where "Quit Game" is where it was.
run_game 3
[ "$(size_of)" = 1024x768 ] || fail "run 3 did not start full screen: $(size_of)"
key F11
frames_wait 0.5
[ "$(size_of)" = 784x561 ] || fail "F11 did not give back the 784x561 client: $(size_of)"
click_at "$gx" "$gy"
finish 3
grep -qx 'fullscreen 0' "$settings" || fail "run 3 did not remember the window: $(tr '\n' ' ' <"$settings")"
echo "sound_and_screen: ok"
