#!/usr/bin/env bash
# A game of Dadover Ovod played with the keyboard alone: arrows light the buttons and the gems,
# Return presses them, Escape pauses, and the game is left through the menus. The mouse is never
# touched.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
sleep 0.5

# One key, then a few frames for the pointer's step and the frame that shows it.
key() {
    xdotool key --window "$win" "$@"
    sleep 0.25
}
# Pixels that differ between two screenshots within a crop (WxH+X+Y).
changed() {
    convert "$OUT/$1.png" -crop "$3" +repage "$OUT/a.png"
    convert "$OUT/$2.png" -crop "$3" +repage "$OUT/b.png"
    compare -metric AE "$OUT/a.png" "$OUT/b.png" null: 2>&1 | awk '{ print int($1) }'
}

shot title
key Down
shot title_lit
# The first button ("Dadover Ovod", the top of the column) is drawn lit.
read -r bx by < <(drawn 0 1.1)
[ "$(changed title title_lit "60x16+$((bx - 30))+$((by - 8))")" -gt 100 ] ||
    fail "the first arrow does not light the top button"

key Return # the introduction
key Right  # "Play!" lights first; the second Right has nowhere further to go
key Right
key Return
shot board
key Down # the gem nearest the middle lights up
shot lit
[ "$(changed board lit 60x60+362+250)" -gt 200 ] || fail "the first arrow does not light a gem"
key Return # select its group
key Return # and destroy it
sleep 1.5  # the collapse slides home and the score counts up
shot destroyed
[ "$(changed lit destroyed 200x30+0+0)" -gt 20 ] || fail "the score did not change"

key Escape # pause
key Down   # "Keep playing!"
key Down   # "Quit"
key Return
shot back_at_title
# The title page's name and version in the lower left corner are back.
[ "$(changed title back_at_title 200x50+0+505)" -lt 20 ] || fail "Quit did not lead back to the title"
for _ in 1 2 3 4 5; do key Down; done # down to "Quit Game"
key Return
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "keys_play: ok"
