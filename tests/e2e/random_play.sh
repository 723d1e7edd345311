#!/usr/bin/env bash
# A seeded random player on the real game: clicks, wheel turns, right-drags and keys drawn from a
# generator seeded by VEXLO_RANDOM_PLAY_SEED (printed first), for VEXLO_RANDOM_PLAY_SECONDS (40
# by default; longer runs by hand). Half the moves are bursts of clicks on the middle of the
# cube, which empties boards and so ends games; the others hit the menus' buttons, go anywhere,
# press keys, type initials and user names, turn the wheel or drag. Message boxes are answered,
# the score service runs on loopback for the uploads and the daily runs, and a game the player
# quits is started again. Fails on a crash, a sanitizer report, a game that stops answering, an
# exit other than a clean one, a score table that is not 80 bytes, or a day's best that is not
# one line of a day and a score. The moves follow the seed; their timing follows the machine, so
# a replay is close, not exact.
source "$(dirname "$0")/lib.bash"
seed=${VEXLO_RANDOM_PLAY_SEED:-$(date +%s)}
seconds=${VEXLO_RANDOM_PLAY_SECONDS:-40}
echo "random_play: seed $seed for ${seconds}s (replay: VEXLO_RANDOM_PLAY_SEED=$seed)"
RANDOM=$seed
serve_scores
note_opened_pages
start_display
cd "$GAME"
rm -f data/Scores/*.VXS # empty tables: every score is a high score, so initials are asked for

starts=0
start_game() {
    ./vexlo 2>>"$OUT/stderr.txt" &
    pid=$!
    starts=$((starts + 1))
    win=$(wait_window Vexalith) || fail "seed $seed: no window titled Vexalith"
    sleep 0.5
}
# A clean end: exit code 0 and the shutdown run to its end.
check_exit() {
    [ "$EXIT_CODE" -eq 0 ] || fail "seed $seed: exit code $EXIT_CODE"
    tail -n 5 DebugLog.txt | grep -qxF "  --> D3DEngine::Cleanup() done." ||
        fail "seed $seed: the shutdown did not run to its end"
}
pick() { echo "${@:$((RANDOM % $# + 1)):1}"; }
# Button corners on the menus, as the other scripts name them: the game types and "More..." on
# the title page, "Play!", "Quit" and "Quit Game", "Continue" after the initials, the upload
# screen's buttons, "Save" and the options, "Daily Vuvo" on the second page and "Today's table" on
# its introduction.
buttons=("-0.75 0.9" "-0.75 0.5" "-0.75 0.1" "-0.75 -0.3" "-0.75 -0.7" "1.141 -2.04"
    "1.141 -2.04" "-0.85 0.65" "-2.59 -0.25" "-2.64 -2.04" "-2.64 0.65" "-0.75 -1.1"
    "-0.75 -2.04")

# A new game from the title page: one of its game types (or Zozo Zara or Daily Vuvo behind
# "More..."), then "Play!". Elsewhere these clicks are just more random clicks.
new_game() {
    local mode
    mode=$(pick "0.9" "0.5" "0.1" "more" "daily")
    if [ "$mode" = more ] || [ "$mode" = daily ]; then
        read -r bx by < <(centre -0.75 -0.3)
        click_at "$bx" "$by"
        if [ "$mode" = daily ]; then mode=-1.1; else mode=0.9; fi
    fi
    read -r bx by < <(centre -0.75 "$mode")
    click_at "$bx" "$by"
    read -r bx by < <(centre 1.141 -2.04)
    click_at "$bx" "$by"
}

start_game
new_game
actions=0
end=$((SECONDS + seconds))
while [ "$SECONDS" -lt "$end" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        EXIT_CODE=$?
        check_exit # the player chose "Quit Game"
        start_game
        new_game
    fi
    for box in $(find_windows Error) $(find_windows ERROR); do
        xdotool key --window "$box" Return 2>/dev/null
    done
    r=$((RANDOM % 100))
    if [ $r -lt 6 ]; then
        new_game
    elif [ $r -lt 50 ]; then
        # A burst on the middle of the cube: select a group, destroy it, as a player racing on.
        move $((390 + RANDOM % 20)) $((280 + RANDOM % 20))
        for _ in 1 2 3 4; do
            xdotool click 1
            sleep 0.1
        done
    elif [ $r -lt 65 ]; then
        read -r bx by < <(centre $(pick "${buttons[@]}"))
        move "$bx" "$by" && sleep 0.1 && xdotool click 1
    elif [ $r -lt 75 ]; then
        move $((RANDOM % 784)) $((RANDOM % 561)) && xdotool click 1
    elif [ $r -lt 85 ]; then
        xdotool key --window "$win" "$(pick Return Escape Up Down Left Right space Tab BackSpace)"
    elif [ $r -lt 95 ]; then
        xdotool key --window "$win" "$(pick a b c j o e x y z 1 7 9 A Z)"
    elif [ $r -lt 97 ]; then
        xdotool click --window "$win" "$(pick 4 5)"
    else
        move $((200 + RANDOM % 400)) $((150 + RANDOM % 300))
        xdotool mousedown 3 && move $((200 + RANDOM % 400)) $((150 + RANDOM % 300)) && xdotool mouseup 3
    fi 2>/dev/null
    actions=$((actions + 1))
    sleep "0.0$((RANDOM % 10))"
done

kill -TERM "$pid"
wait_exit "$pid" 20
check_exit
pid=
if grep -E "runtime error|AddressSanitizer|LeakSanitizer|Segmentation" "$OUT/stderr.txt"; then
    fail "seed $seed: a sanitizer or crash report"
fi
for table in data/Scores/*.VXS; do
    [ -e "$table" ] || continue
    [ "$(stat -c %s "$table")" -eq 80 ] || fail "seed $seed: $table is not an 80-byte table"
done
# The day's best: one line, the day and the score.
if [ -e data/Scores/Daily.dat ]; then
    [ "$(wc -l <data/Scores/Daily.dat)" -eq 1 ] &&
        grep -qxE '[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]+' data/Scores/Daily.dat ||
        fail "seed $seed: the day's best is not one line of a day and a score: $(head -c 200 data/Scores/Daily.dat)"
fi
tables=$(ls data/Scores/*.VXS 2>/dev/null | wc -l)
runs=$(grep -c "POST /Vexlo/daily.php" "$OUT/service.log" || true)
best=$(cat data/Scores/Daily.dat 2>/dev/null || echo none)
echo "random_play: ok, seed $seed, $actions actions, $starts starts, $tables tables written, $runs daily runs sent, best of the day: $best"
