#!/usr/bin/env bash
# The menus of the real game, played with the mouse and keyboard under X: the title lights the
# button under the cursor, "Dadover Ovod" and "Play!" start a game, Escape pauses it and "Quit"
# returns to the title, the high-score screen shows a prepared table, the options screen saves
# "Low", and "Quit Game" ends the program. Screenshots land in the test's output folder.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

# Dadover Ovod's table: "ZED" 4321 and "amy" 1234, the rest empty.
{
    printf 'ZED\0amy\0'
    head -c 32 /dev/zero
    printf '\xe1\x10\0\0\xd2\x04\0\0'
    head -c 32 /dev/zero
} >data/Scores/CG.VXS
[ "$(stat -c %s data/Scores/CG.VXS)" -eq 80 ] || fail "the prepared table is not 80 bytes"

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"

# Where a point of the menu plane (z = 0) appears: camera at (0, 0, -5) looking at the origin,
# 45-degree vertical field of view, 800 × 600 client area.
at() {
    awk -v x="$1" -v y="$2" 'BEGIN {
        ys = 1 / (sin(atan2(1, 1) / 2) / cos(atan2(1, 1) / 2)); xs = ys * 600 / 800
        printf "%d %d\n", (1 + x * xs / 5) * 400 + 0.5, (1 - y * ys / 5) * 300 + 0.5 }'
}
# A button's centre from its lower-left corner (buttons are 1.5 × 0.4).
centre() { at "$(awk -v v="$1" 'BEGIN { print v + 0.75 }')" "$(awk -v v="$2" 'BEGIN { print v + 0.2 }')"; }

move() { xdotool mousemove --window "$win" "$1" "$2"; }
shot() {
    sleep 0.4 # a few frames
    import -window "$win" "$OUT/$1.png" || fail "screenshot $1"
}
click_at() {
    move "$1" "$2"
    sleep 0.3 # the hover is found by the next frame
    xdotool click 1
    sleep 0.3
}
green() { local p; p=$(pixel "$OUT/$1.png" "$2" "$3"); echo $((16#${p:2:2})); }
# Text is drawn in white: count pure-white pixels in a box.
white_in() {
    convert "$OUT/$1.png" -crop "$4x$5+$2+$3" -fill black +opaque white -format '%[fx:mean*w*h]' info: |
        awk '{ printf "%d\n", $1 + 0.5 }'
}

# --- Title ---
move 760 40
shot title
read -r bx by < <(at -0.65 1.1) # on "Dadover Ovod", left of its caption
[ "$(green title "$bx" "$by")" -gt 30 ] || fail "no button on the title page"
[ "$(white_in title 4 507 90 20)" -gt 50 ] || fail "no white title text"

read -r cx cy < <(centre -0.75 0.9)
move "$cx" "$cy"
shot title_hover
before=$(green title "$bx" "$by")
after=$(green title_hover "$bx" "$by")
[ "$after" -gt $((before + 25)) ] || fail "the hovered button is not lit ($before -> $after)"

# --- A game of Dadover Ovod, paused and abandoned ---
click_at "$cx" "$cy"
shot intro
[ "$(white_in intro 0 0 400 20)" -gt 200 ] || fail "no introduction text"
[ "$(green intro "$bx" "$by")" -lt 10 ] || fail "the title buttons are still shown"

read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"
move 760 40
shot board
# The cube of gems fills the middle of the window.
colourful=$(convert "$OUT/board.png" -crop 200x200+300+200 -colorspace HSL -channel G -separate \
    -threshold 30% -format '%[fx:mean]' info:)
awk -v m="$colourful" 'BEGIN { exit !(m > 0.2) }' || fail "no gems on the board ($colourful)"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" Escape
shot pause
read -r kx ky < <(centre -0.75 0.9) # "Keep playing!"
[ "$(green pause "$((kx - 80))" "$ky")" -gt 30 ] || fail "no pause menu"
[ "$(pixel "$OUT/pause.png" 400 400)" = "000000" ] || fail "the board shows behind the pause menu"

read -r qx qy < <(centre -0.75 0.5) # "Quit"
click_at "$qx" "$qy"
move 760 40
shot title_again
[ "$(green title_again "$bx" "$by")" -gt 30 ] || fail "not back on the title page"
[ "$(white_in title_again 4 507 90 20)" -gt 50 ] || fail "not back on the title page"

# --- High scores of Dadover Ovod ---
read -r mx my < <(centre -0.75 -0.3) # "More..." and, on the next page, "High Score"
click_at "$mx" "$my"
click_at "$mx" "$my"
move 760 40
shot high_scores
# Names at x = 0.369 and scores at x = 0.57, a line and a blank line each, from y = 0.025.
[ "$(white_in high_scores 295 15 60 20)" -gt 20 ] || fail "no first name"
[ "$(white_in high_scores 295 55 60 20)" -gt 20 ] || fail "no second name"
[ "$(white_in high_scores 295 95 60 20)" -eq 0 ] || fail "a third name was shown"
[ "$(white_in high_scores 456 15 60 20)" -gt 20 ] || fail "no first score"

# --- Options: "Low", then "Save" ---
read -r hx hy < <(at 1.881 -1.70) # "Back": its hit area lies 0.15 above its picture
click_at "$hx" "$((hy - 10))"
read -r ox oy < <(centre -0.75 0.1) # "Help / About / Options"
click_at "$ox" "$oy"
click_at "$px" "$py" # "Options" stands where "Play!" does
read -r lx ly < <(centre -2.64 0.65)
click_at "$lx" "$ly"
move 760 40
shot options
read -r sx sy < <(centre -2.64 -2.04)
click_at "$sx" "$sy"
printf '800\n600\n500\n1\n1\nEOF\n' | cmp -s - demo_data/Options.dat ||
    fail "Options.dat was not saved with the low level: $(cat demo_data/Options.dat)"

# --- Back to the title and quit ---
click_at "$sx" "$sy" # "Back" on HelpAbout
read -r bkx bky < <(centre -0.75 -0.7)
click_at "$bkx" "$bky" # "...Back"
click_at "$bkx" "$bky" # "Quit Game"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "frontend: ok"
