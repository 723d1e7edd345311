#!/usr/bin/env bash
# Daily Vuvo from end to end: the real game against the real score service on a loopback port.
# The daily game is found on the second title page; its introduction opens today's table in the
# browser; the day's board is played to its end by clicking the gem in the middle of the cube;
# the end goes straight to the upload screen (no high-score table is entered or written), the
# best of the day is kept in its own file; the run is uploaded to the daily path, the service
# plays it again and stores it, and the day's table lists the score. A second game the same day
# with the service gone fails to upload with the usual message and keeps the best of the day.
source "$(dirname "$0")/lib.bash"
serve_scores
[ "$(create_user Tester1)" = 200 ] || fail "Tester1 was not created"
note_opened_pages
# Whether the browser was asked for page number N (1 = the first); waits a moment for it.
opened() {
    for _ in $(seq 1 20); do
        [ "$(wc -l <"$OUT/opened.txt" 2>/dev/null || echo 0)" -ge "$1" ] && break
        sleep 0.1
    done
    sed -n "$1p" "$OUT/opened.txt" 2>/dev/null
}

start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat
rm -f data/Scores/*.VXS data/Scores/Daily.dat # no table and no best of the day yet
./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
sleep 1 # the first frames
today=$(date -u +%F)

read -r mx my < <(centre -0.75 -0.3) # "More..."
click_at "$mx" "$my"
read -r dx dy < <(centre -0.75 -1.1) # "Daily Vuvo", below the five buttons of the second page
move "$dx" "$dy"
shot title_more
click_at "$dx" "$dy"
move 760 580
shot intro_daily
# The introduction's text stands at the top, in white on black.
[ "$(white_in intro_daily 0 0 700 60)" -gt 300 ] || fail "no introduction (see intro_daily.png)"
read -r tx ty < <(centre -0.75 -2.04) # "Today's table", between "Back" and "Play!"
click_at "$tx" "$ty"
[ "$(opened 1)" = "$BASE/Vexlo/daily.php?day=$today" ] || fail "today's table was not opened: $(opened 1)"
read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"
shot board
[ "$(pixel "$OUT/board.png" 400 400)" != 000000 ] || fail "no game started (see board.png)"

# Gems step towards the centre after every destruction, so the middle of the cube holds a gem
# until the board is empty: clicking there selects a group, clicking again destroys it. Free
# Vuvo's turns end the game long before the board is empty. play_to_end NAME: until the upload
# screen shows, with pictures NAME_1, NAME_2, ...
play_to_end() {
    move 400 290
    sleep 0.5
    local round
    for round in $(seq 1 60); do
        for _ in 1 2 3 4 5 6; do
            xdotool click 1
            sleep 0.12
        done
        shot "$1_$round"
        # "Would you like to upload your score (%i) to the Internet?" in white at (0.04, 0.1).
        if [ "$(pixel "$OUT/$1_$round.png" 400 400)" = 000000 ] &&
            [ "$(white_in "$1_$round" 20 45 500 30)" -gt 100 ]; then
            return 0
        fi
    done
    fail "the daily game did not end (last picture $1_$round.png)"
}
play_to_end play
move 760 580
shot upload_question

# The best of the day is kept in its own file; no high-score table was written.
[ -f data/Scores/Daily.dat ] || fail "the best of the day was not kept"
read -r day score < data/Scores/Daily.dat
[ "$day" = "$today" ] || fail "the best is kept for $day, not $today"
[ "$score" -gt 0 ] || fail "the kept best is $score"
ls data/Scores/*.VXS >/dev/null 2>&1 && fail "a high-score table was written: $(ls data/Scores)"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" t e s t e r 1
read -r ox oy < <(centre -2.59 0.65) # "Upload!"
click_at "$ox" "$oy"
for _ in $(seq 1 50); do
    grep -q "POST /Vexlo/daily.php" "$OUT/service.log" && break
    sleep 0.1
done
move 760 580
shot upload_done
# The service played the run again and stored it.
grep -q "POST /Vexlo/daily.php 200 1 " "$OUT/service.log" || fail "the run was not stored: $(grep daily "$OUT/service.log")"
# "Upload successful!" is short, and only two buttons are left.
[ "$(white_in upload_done 20 45 200 35)" -gt 50 ] || fail "no message after the upload"
[ "$(white_in upload_done 300 45 460 35)" -eq 0 ] || fail "the message is not the short success (see upload_done.png)"

# "View today's table" opens the day's page, which lists the run under the registered name.
click_at "$ox" "$oy"
page=$(opened 2)
[ "$page" = "$BASE/Vexlo/daily.php?day=$today" ] || fail "the day's table was not opened: $page"
curl -s "$page" >"$OUT/daily_table.html"
grep -q "<td class=\"rank\">1</td><td>Tester1</td><td class=\"score\">$score</td>" \
    "$OUT/daily_table.html" || fail "the day's table does not list Tester1 first with $score"
grep -q "1 player took part" "$OUT/daily_table.html" || fail "the day's table counts other players"

# Once more the same day with the service gone: the daily is still played to its end, the upload
# fails with the usual message and keeps its three buttons, and the best of the day stays.
stop_service
read -r bx by < <(centre -2.59 0.2) # "Back to the game!"
click_at "$bx" "$by"
click_at "$dx" "$dy" # "Daily Vuvo"
click_at "$px" "$py" # "Play!"
play_to_end again
click_at "$ox" "$oy" # "Upload!" with the remembered name
move 760 580
sleep 1
shot upload_offline
# "Unknown error, make sure you are connected ..." reaches far right; the third button stands.
[ "$(white_in upload_offline 500 45 260 35)" -gt 50 ] || fail "no error message offline (see upload_offline.png)"
read -r b3x b3y < <(drawn -2.49 -0.05)
[ "$(green upload_offline "$b3x" "$b3y")" -gt 30 ] || fail "the buttons changed offline"
read -r day2 best < data/Scores/Daily.dat
[ "$day2" = "$today" ] && [ "$best" -ge "$score" ] || fail "the best of the day was lost: $day2 $best"
ls data/Scores/*.VXS >/dev/null 2>&1 && fail "a high-score table was written: $(ls data/Scores)"
echo "daily_play: ok ($today, score $score, best $best)"
