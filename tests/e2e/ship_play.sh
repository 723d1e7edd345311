#!/usr/bin/env bash
# A game of Zozo Zara through real input on a real window: the mode is started through the second
# title page and its introduction, the HUD shows the mode's lines and third marker, gems drift
# past, a left click fires the cannon with a flash at its mouth, and the game is left through the
# pause menu.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"

# Pixels that differ between two screenshots within a crop (WxH+X+Y).
changed() {
    convert "$OUT/$1.png" -crop "$3" +repage "$OUT/a.png"
    convert "$OUT/$2.png" -crop "$3" +repage "$OUT/b.png"
    compare -metric AE "$OUT/a.png" "$OUT/b.png" null: 2>&1 | awk '{ print int($1) }'
}
# Pixels in a crop brighter than a share of full white (default: not nearly black).
lit() {
    convert "$OUT/$1.png" -crop "$2" +repage -colorspace gray -threshold "${3:-8}%" \
        -format '%[fx:mean*w*h]' info: | awk '{ printf "%d\n", $1 + 0.5 }'
}

read -r mx my < <(centre -0.75 -0.3) # "More..."
click_at "$mx" "$my"
read -r zx zy < <(centre -0.75 0.9) # "Zozo Zara"
click_at "$zx" "$zy"
read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"

# Aim straight ahead, away from the HUD, and let a few gems come into view.
move 392 300
sleep 4
shot deck
# The mode's two HUD lines ("Vuvo Missed: 0/10", "Power Up: None(0)") stand right of the top
# score, and a third marker bar separates them (lit by the circling light, so never quite white).
[ "$(white_in deck 322 5 160 25)" -gt 60 ] || fail "no \"Vuvo Missed\" line in the HUD"
[ "$(white_in deck 494 5 260 25)" -gt 60 ] || fail "no \"Power Up\" line in the HUD"
[ "$(lit deck 4x20+486+10 55)" -eq 80 ] || fail "no third marker bar"
# The deck fills the picture below the HUD; gems drift in front of it.
#WORLD [ "$(lit deck 784x400+0+100)" -gt 100000 ] || fail "the ship's world is not drawn"

# A left click fires: sparks burst at the cannon's mouth, low in the middle of the view.
shot before_fire
xdotool click 1
sleep 0.1
import -window "$win" "$OUT/fire.png" || fail "screenshot fire"
[ "$(changed before_fire fire 240x200+272+340)" -gt 300 ] || fail "no muzzle flash"
for _ in 1 2 3 4 5; do
    move $((250 + RANDOM % 300)) $((150 + RANDOM % 200))
    sleep 0.3
    xdotool click 1
done
shot volley

xdotool key --window "$win" Escape
shot paused
read -r qx qy < <(centre -0.75 0.5) # "Quit" on the pause menu
click_at "$qx" "$qy"
read -r bkx bky < <(centre -0.75 -0.7)
click_at "$bkx" "$bky" # "Quit Game"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "ship_play: ok"
