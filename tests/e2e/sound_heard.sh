#!/usr/bin/env bash
# The game is heard: OpenAL Soft's wave backend writes the mix to a file while a player clicks
# through the menus into a game of Dadover Ovod, destroys a gem and leaves through the pause menu.
# Every click that changes the screen leaves a short click in the mix and the destruction a longer
# shatter, in the order the player made them; the silent steps leave nothing.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

mix="$OUT/mix.wav"
ALSOFT_DRIVERS=wave ALSOFT_CONF="$(wave_conf "$mix")" ./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
sleep 0.5

read -r cx cy < <(centre -0.75 0.9) # "Dadover Ovod": a click
click_at "$cx" "$cy"
sleep 0.5
read -r px py < <(centre 1.141 -2.04) # "Play!": a click
click_at "$px" "$py"
sleep 0.5
move 400 290 # the front-centre gem
sleep 0.3
xdotool click 1 # selects: silent
sleep 0.6
xdotool click 1 # destroys: a shatter per gem, all in the next frame
sleep 1.0
xdotool key --window "$win" Escape # the pause screen, by key: silent
sleep 0.5
read -r qx qy < <(centre -0.75 0.5) # "Quit": back to the title, a click
click_at "$qx" "$qy"
sleep 0.5
read -r bkx bky < <(centre -0.75 -0.7) # "Quit Game": the screen stays, silent
click_at "$bkx" "$bky"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"

mix_bursts "$mix" >"$OUT/bursts.txt"
kinds=$(awk '{ printf "%s", ($2 < 150 ? "c" : $2 > 200 ? "S" : "?") }' "$OUT/bursts.txt")
[ "$kinds" = ccSc ] ||
    fail "expected click, click, shatter, click in the mix; heard $kinds: $(tr '\n' ';' <"$OUT/bursts.txt")"
echo "sound_heard: ok ($(tr '\n' ';' <"$OUT/bursts.txt"))"
