#!/usr/bin/env bash
# The menus of the real game, played with the mouse and keyboard under X: the title lights the
# button under the cursor, "Dadover Ovod" and "Play!" start a game, Escape pauses it and "Quit"
# returns to the title, the high-score screen shows a prepared table, the options screen saves
# "Low", and "Quit Game" ends the program. Screenshots land in the test's output folder.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat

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

# --- Title ---
move 760 40
shot title
read -r bx by < <(drawn -0.65 1.1) # on "Dadover Ovod", left of its caption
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
read -r fx fy < <(drawn -0.65 0.7) # on "Free Vuvo", below the introduction's text
[ "$(green title "$fx" "$fy")" -gt 30 ] || fail "no second button on the title page"
[ "$(green intro "$fx" "$fy")" -lt 10 ] || fail "the title buttons are still shown"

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
[ "$(green pause "$bx" "$by")" -gt 30 ] || fail "no pause menu" # "Keep playing!" stands there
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
printf '800\n600\n500\n1\n0\nEOF\n' | cmp -s - demo_data/Options.dat ||
    fail "Options.dat was not saved with the low level: $(cat demo_data/Options.dat)"

# --- Back to the title and quit ---
click_at "$sx" "$sy" # "Back" on HelpAbout
read -r bkx bky < <(centre -0.75 -0.7)
click_at "$bkx" "$bky" # "...Back"
click_at "$bkx" "$bky" # "Quit Game"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
echo "frontend: ok"
