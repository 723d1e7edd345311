#!/usr/bin/env bash
# A game of Timed Vuvo left alone under X: the clock counts down on the bar, "Time is up!" takes
# the mode line after five seconds with the board still shown, and the game ends by itself
# within ten seconds of "Play!" on the upload question (a score of 0 enters no table).
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f\n", b - a }'; }
# The cube's colours in the middle of the window; near 0 on a menu screen.
colourful() {
    convert "$OUT/$1.png" -crop 200x200+300+200 -colorspace HSL -channel G -separate \
        -threshold 30% -format '%[fx:mean]' info: | awk '{ print ($1 > 0.2) ? 1 : 0 }'
}

# The title page is up and drawn before the first click.
move 760 40
for _ in $(seq 1 20); do
    shot title
    [ "$(white_in title 4 507 90 20)" -gt 50 ] && break
done
read -r tx ty < <(centre -0.75 0.1) # "Timed Vuvo"
click_at "$tx" "$ty"
shot intro
[ "$(white_in intro 0 0 700 20)" -gt 300 ] || fail "no introduction text"
[ "$(white_in intro 0 60 700 20)" -gt 300 ] || fail "the introduction has fewer than four lines"

read -r px py < <(centre 1.141 -2.04) # "Play!"
move "$px" "$py"
sleep 0.3
xdotool click 1
started=$(now)
move 760 300 # off the cube: nothing is hovered, nothing is clicked

# The HUD at 0.41 and 0.7 of the 800-pixel layout: the gem count, then the clock.
sleep 1
shot playing
[ "$(colourful playing)" -eq 1 ] || fail "no board after Play!"
[ "$(white_in playing 325 10 170 20)" -gt 100 ] || fail "no gem count on the bar"
[ "$(white_in playing 555 10 100 20)" -gt 50 ] || fail "no clock on the bar"

# Past five seconds: the outcome over the board, the clock gone.
# The clock runs out 5 s after Play! and the outcome then stays 2 s. A screenshot can take a
# second on a busy machine, so shots start just after the 5 s and repeat while the clock still
# shows; the first one without the clock must show the outcome over the board.
while awk -v s="$(since "$started")" 'BEGIN { exit !(s < 5.1) }'; do sleep 0.1; done
while :; do
    shot time_up
    elapsed=$(since "$started")
    [ "$(colourful time_up)" -eq 1 ] || fail "the game was over before its outcome was shown (${elapsed}s)"
    [ "$(white_in time_up 555 10 100 20)" -eq 0 ] && break
    awk -v s="$elapsed" 'BEGIN { exit !(s < 6.5) }' || fail "the clock is still shown at ${elapsed}s"
done
[ "$(white_in time_up 325 10 170 20)" -gt 50 ] || fail "no outcome on the mode line"

# The end screens follow by themselves.
ended=
while awk -v s="$(since "$started")" 'BEGIN { exit !(s < 10) }'; do
    shot after
    if [ "$(colourful after)" -eq 0 ]; then
        ended=$(since "$started")
        break
    fi
done
[ -n "$ended" ] || fail "the game did not end within ten seconds"
awk -v s="$ended" 'BEGIN { exit !(s >= 6.5) }' || fail "the game ended too early (${ended}s)"
# UploadScore: three buttons at x = -2.59 and the question at (0.04, 0.1).
read -r ux uy < <(drawn -2.49 0.85)
[ "$(green after "$ux" "$uy")" -gt 30 ] || fail "no \"Upload!\" button after the game"
[ "$(white_in after 30 55 600 20)" -gt 200 ] || fail "no upload question"
echo "game ended after ${ended}s"

read -r dx dy < <(centre -2.59 0.2) # "Don't upload"
click_at "$dx" "$dy"
read -r bx by < <(centre 1.131 -2.049) # "Back" on the high scores
click_at "$bx" "$by"
read -r qx qy < <(centre -0.75 -0.7) # "...Back" on the second title page, then "Quit Game"
click_at "$qx" "$qy"
click_at "$qx" "$qy"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "timed_end: ok"
