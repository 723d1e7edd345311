#!/usr/bin/env bash
# A game of Dadover Ovod played through real input on a real window: the gem under the cursor
# lights up, two clicks select and destroy it and the score changes, the wheel moves the cube
# away, a right-drag turns it, and the game is left through the pause menu.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"

# Pixels that differ between two screenshots, within an optional crop (WxH+X+Y).
changed() {
    local crop=${3:-800x600+0+0}
    convert "$OUT/$1.png" -crop "$crop" +repage "$OUT/a.png"
    convert "$OUT/$2.png" -crop "$crop" +repage "$OUT/b.png"
    compare -metric AE "$OUT/a.png" "$OUT/b.png" null: 2>&1 | awk '{ print int($1) }'
}
# The first column of row Y, from the left, that is not black: where the cube begins.
left_edge() {
    convert "$OUT/$1.png" -crop "800x1+0+$2" -depth 8 txt:- | awk -F'[ ,:]+' \
        'NR > 1 && $0 !~ /#000000/ { print $1; exit }'
}

read -r cx cy < <(centre -0.75 0.9) # "Dadover Ovod"
click_at "$cx" "$cy"
read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"

# The front-centre gem sits in the middle of the 784 × 561 client area; the pick point is 10
# pixels below the cursor, so the cursor goes 10 pixels above the gem's centre.
move 392 551
shot board
move 392 270
shot hover
[ "$(changed board hover 60x60+362+250)" -gt 200 ] || fail "the gem under the cursor does not light up"

xdotool click 1
sleep 0.3
shot selected
xdotool click 1
sleep 0.2
shot destroyed
[ "$(changed selected destroyed 60x60+362+250)" -gt 200 ] || fail "the gem was not destroyed"
[ "$(changed board destroyed 200x30+0+0)" -gt 20 ] || fail "the score did not change"
sleep 1.5 # the collapse slides home and the score has counted up
shot settled

# Five wheel notches towards the player: the cube moves away and its left edge moves right.
near=$(left_edge settled 300)
for _ in 1 2 3 4 5; do xdotool click --window "$win" 5; done
shot farther
far=$(left_edge farther 300)
[ -n "$near" ] && [ -n "$far" ] && [ "$far" -gt $((near + 10)) ] ||
    fail "the wheel did not move the cube away ($near -> $far)"

# A right-drag to the right turns the cube about the vertical axis.
move 300 450
xdotool mousedown 3
for x in 320 340 360 380 400 420 440; do
    move "$x" 450
    sleep 0.05
done
xdotool mouseup 3
move 400 590
shot turned
[ "$(changed farther turned 400x400+200+100)" -gt 5000 ] || fail "the right-drag did not turn the cube"

xdotool key --window "$win" Escape
read -r qx qy < <(centre -0.75 0.5) # "Quit" on the pause menu
click_at "$qx" "$qy"
read -r bkx bky < <(centre -0.75 -0.7)
click_at "$bkx" "$bky" # "Quit Game"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "board_play: ok"
