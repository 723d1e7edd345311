#!/usr/bin/env bash
# A game of Zozo Zara through real input on a real window: the mode is started through the second
# title page and its introduction, the HUD shows the mode's lines and third marker, gems drift
# past, a left click fires the cannon with a flash at its mouth, and the game is left through the
# pause menu. OpenAL Soft's wave backend writes the mix: the sea is heard all through the game and
# stops when it is left.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

mix="$OUT/mix.wav"
printf '[general]\nchannels = mono\nfrequency = 22050\nsample-type = int16\n[wave]\nfile = %s\n' \
    "$mix" >"$OUT/alsoft.conf"
ALSOFT_DRIVERS=wave ALSOFT_CONF="$OUT/alsoft.conf" ./vexlo 2>"$OUT/stderr.txt" &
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
played=$(date +%s%N)
sleep 4
shot deck
# The deck fills the picture below the HUD; gems drift in front of it.
[ "$(lit deck 784x400+0+100)" -gt 100000 ] || fail "the ship's world is not drawn"
# The mode's two HUD lines ("Vuvo Missed: 0/10", "Power Up: None(0)") stand right of the top
# score, and a third marker bar separates them (lit by the circling light, so never quite white).
[ "$(white_in deck 322 5 160 25)" -gt 60 ] || fail "no \"Vuvo Missed\" line in the HUD"
[ "$(white_in deck 494 5 260 25)" -gt 60 ] || fail "no \"Power Up\" line in the HUD"
[ "$(lit deck 4x20+486+10 55)" -eq 80 ] || fail "no third marker bar"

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
sleep 1.5 # the title screen, where nothing plays
read -r bkx bky < <(centre -0.75 -0.7)
click_at "$bkx" "$bky" # "Quit Game"
wait_exit "$pid" 10
ended=$(date +%s%N)
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"

# The mix (68-byte header, then mono 16-bit samples at 22 050 Hz) ends when the game closes its
# device, so times are counted back from its end. Loudness per 100 ms: the share of samples above
# -40 dBFS.
[ "$(head -c 4 "$mix")" = RIFF ] || fail "no mix was written"
tail -c +69 "$mix" | od -An -v -t d2 -w2 | awk '
    { v = $1 < 0 ? -$1 : $1; loud += v >= 330; if (++n == 2205) { print loud / n; loud = n = 0 } }' \
    >"$OUT/loudness.txt"
windows=$(wc -l <"$OUT/loudness.txt")
# While the gems drift in (from 1 s after "Play!" until 1 s before the first shot): the sea,
# without a gap.
back=$(((ended - played) / 100000000))
from=$((windows - back + 10))
to=$((from + 20))
quiet=$(awk -v a="$from" -v b="$to" 'NR >= a && NR <= b && $1 < 0.2' "$OUT/loudness.txt" | wc -l)
[ "$from" -gt 0 ] && [ "$quiet" -eq 0 ] || fail "the sea is not heard during the game ($quiet quiet)"
# The last second, on the title screen after the game was left: silence.
loud=$(tail -n 10 "$OUT/loudness.txt" | awk '$1 > 0.01' | wc -l)
[ "$loud" -eq 0 ] || fail "the sea goes on after the game was left ($loud loud of the last 10)"
echo "ship_play: ok"
