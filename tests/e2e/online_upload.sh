#!/usr/bin/env bash
# Online scores from end to end: the real game against the real score service on a loopback
# port. A game of Dadover Ovod is played to its end by clicking the gem in the middle of the cube
# until the board is empty; the initials are entered; "Create new User Name" opens the service's
# form in the browser; a wrong name gets "Unknown user name"; the registered name gets "Upload
# successful!"; "View Online Scores" opens the list, which holds the game's score.
source "$(dirname "$0")/lib.bash"
SERVICE_BIN=$(dirname "$GAME_SRC")/service/vexlo-scores
[ -x "$SERVICE_BIN" ] || fail "no score service at $SERVICE_BIN"
source "$(dirname "$0")/../service/service_lib.bash"

source "$(dirname "$0")/../service/deployment_lib.bash"

cleanup() {
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    stop_service
    stop_deployment
    stop_display
}
trap cleanup EXIT

# SQLite by default; on PostgreSQL when given the file that holds a private cluster's address.
store="sqlite:$OUT/scores.db"
if [ -n "${VEXLO_E2E_POSTGRES_URI_FILE:-}" ]; then
    admin=$(cat "$VEXLO_E2E_POSTGRES_URI_FILE" 2>/dev/null)
    if [ -z "$admin" ]; then
        echo "SKIP: no PostgreSQL cluster for the tests (see the service_postgres_up test)"
        exit 0
    fi
    db="e2e_$$"
    psql -q "$admin" -c "CREATE DATABASE $db" || fail "cannot create database $db"
    store=${admin/\/postgres\?//$db?}
fi
if [ "${VEXLO_E2E_DEPLOYMENT:-}" = 1 ]; then
    # At scale: two service processes on one PostgreSQL database behind nginx, each allowing a
    # client 10 user names and uploads a minute.
    start_deployment "$OUT/deployment" --rate-limit 10
else
    start_service "$OUT/service.log" --db "$store"
    SERVICE_LOGS=("$OUT/service.log")
fi
export VEXLO_SCORE_SERVICE=$BASE
# Whether any service's log holds a line matching the pattern.
logged() { cat "${SERVICE_LOGS[@]}" | grep -q "$1"; }
note_opened_pages

start_display
cd "$GAME"
# Played on black, without a world: the checks below read plain colours off the screen.
printf '800\n600\n2000\n1\n0\nEOF\n' >demo_data/Options.dat
rm -f data/Scores/*.VXS # an empty table: any score above 0 is a high score
./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
sleep 1 # the first frames
# libcurl (and the TLS and directory libraries it brings) is opened at the first exchange only.
curl_mapped() { grep -q '/libcurl[^/]*\.so' "/proc/$pid/maps"; }
! curl_mapped || fail "libcurl was loaded before any upload"

# The message line of the upload screen, at (0.04, 0.1) of the 784 × 561 client area.
message_white() { white_in "$1" 20 45 740 35; }
# Whether the third button ("Create new User Name", at (-2.59, -0.25)) stands there: its green.
read -r b3x b3y < <(drawn -2.49 -0.05)

read -r cx cy < <(centre -0.75 0.9) # "Dadover Ovod"
click_at "$cx" "$cy"
read -r px py < <(centre 1.141 -2.04) # "Play!"
click_at "$px" "$py"
shot board
[ "$(pixel "$OUT/board.png" 400 400)" != 000000 ] || fail "no game started (see board.png)"

# Gems step towards the centre after every destruction, so the middle of the cube holds a gem
# until the board is empty: clicking there selects a group, clicking again destroys it. The pick
# point lies 10 pixels below the cursor.
move 400 290
sleep 0.5
over=0
for round in $(seq 1 60); do
    for _ in 1 2 3 4 5 6 7 8; do
        xdotool click 1
        sleep 0.12
    done
    shot "play_$round"
    # "Congratulations, you got a high score (%i)!" in white at (0.274, 0.1).
    if [ "$(pixel "$OUT/play_$round.png" 400 400)" = 000000 ] &&
        [ "$(white_in "play_$round" 200 45 400 30)" -gt 100 ]; then
        over=1
        break
    fi
done
[ "$over" = 1 ] || fail "the board was not cleared (last picture play_$round.png)"
mv "$OUT/play_$round.png" "$OUT/enter_initials.png"

xdotool windowfocus --sync "$win" 2>/dev/null || true
xdotool key --window "$win" j o e
read -r ux uy < <(centre -0.85 0.65) # "Continue"
click_at "$ux" "$uy"
move 760 580
shot upload_question
[ -f data/Scores/CG.VXS ] || fail "the high score was not saved"
score=$(od -An -t d4 -j 40 -N 4 data/Scores/CG.VXS | tr -d ' ')
[ "$score" -gt 0 ] || fail "the saved high score is $score"
[ "$(green upload_question "$b3x" "$b3y")" -gt 30 ] || fail "no third button on the upload screen"

# "Create new User Name" opens the service's form; the player fills it in the browser (here the
# same POST the form sends).
read -r nx ny < <(centre -2.59 -0.25)
click_at "$nx" "$ny"
for _ in $(seq 1 20); do
    [ -s "$OUT/opened.txt" ] && break
    sleep 0.1
done
[ "$(cat "$OUT/opened.txt" 2>/dev/null)" = "$BASE/Vexlo/create.php" ] ||
    fail "the create page was not opened: $(cat "$OUT/opened.txt" 2>/dev/null)"
curl -s "$BASE/Vexlo/create.php" | grep -q 'name="userid"' || fail "no form on the create page"
[ "$(create_user Tester1)" = 200 ] || fail "Tester1 was not created"

# A name the service does not know.
xdotool key --window "$win" n o b o d y 9
read -r ox oy < <(centre -2.59 0.65) # "Upload!"
click_at "$ox" "$oy"
move 760 580
shot upload_unknown
logged "GET /Vexlo/submit.php?userid=nobody9&score=$score&type=1&code=[0-9]\{10\} 200 1 " ||
    fail "the service did not get the wrong name's upload"
curl_mapped || fail "the upload went out without libcurl loaded"
[ "$(green upload_unknown "$b3x" "$b3y")" -gt 30 ] || fail "the buttons changed after a refusal"
# "Unknown user name, make sure you typed it in correctly or create a new one." replaced the
# question: the message line changed, and it reaches further right than "Upload successful!".
[ "$(message_white upload_unknown)" != "$(message_white upload_question)" ] ||
    fail "the message did not change after an unknown name"
[ "$(white_in upload_unknown 500 45 260 35)" -gt 50 ] || fail "no long message after an unknown name"

# The registered name, typed in lower case: names are matched without regard to case.
for _ in 1 2 3 4 5 6 7; do xdotool key --window "$win" BackSpace; done
xdotool key --window "$win" t e s t e r 1
click_at "$ox" "$oy"
move 760 580
shot upload_done
logged "GET /Vexlo/submit.php?userid=tester1&score=$score&type=1&code=[0-9]\{10\} 200 1 " ||
    fail "the service did not get the upload"
# "Upload successful!" is short, and only two buttons are left.
[ "$(white_in upload_done 20 45 200 35)" -gt 50 ] || fail "no message after the upload"
[ "$(white_in upload_done 300 45 460 35)" -eq 0 ] || fail "the message is not the short success"
[ "$(green upload_done "$b3x" "$b3y")" -lt 10 ] || fail "the third button is still there"

# "View Online Scores" opens the list, which shows the score under the registered spelling.
click_at "$ox" "$oy"
for _ in $(seq 1 20); do
    [ "$(wc -l <"$OUT/opened.txt")" -ge 2 ] && break
    sleep 0.1
done
list=$(sed -n 2p "$OUT/opened.txt")
[ "$list" = "$BASE/Vexlo/vexlo.php?score=show" ] || fail "the score list was not opened: $list"
curl -s "$list" >"$OUT/score_list.html"
tr -d '\n' <"$OUT/score_list.html" | grep -o '<h2>Dadover Ovod</h2>.*<h2>Free Vuvo</h2>' |
    grep -q "<td>Tester1</td><td class=\"score\">$score</td>" ||
    fail "the score list does not show Tester1 with $score"
[ "$(grep -c 'class="score">[-0-9]' "$OUT/score_list.html")" -eq 1 ] || fail "more than one score"

if [ "${VEXLO_E2E_DEPLOYMENT:-}" = 1 ]; then
    # Both processes served, and the rate limit counts this client across both: it has used 3 of
    # its 10 (the name and two uploads), so of twelve more uploads through nginx, which hands
    # them to the processes in turn, exactly 7 are taken, also when the client forges a line.
    for log in "${SERVICE_LOGS[@]}"; do
        grep -q "GET /Vexlo/" "$log" || fail "$log served nothing: nginx used one process only"
    done
    taken=0
    for i in $(seq 1 12); do
        # The check code of Nobody1 and 1: a well-formed upload for a name nobody has, "2".
        reply=$(curl -s -H "X-Forwarded-For: 10.9.9.$i" \
            "$BASE/Vexlo/submit.php?userid=Nobody1&score=1&type=1&code=6581366127")
        [ "$reply" = 2 ] && taken=$((taken + 1))
    done
    [ "$taken" -eq 7 ] || fail "the rate limit took $taken of 12 uploads, not 7"
    [ "$(cat "${SERVICE_LOGS[@]}" | grep -c ': over the rate limit$')" -eq 5 ] ||
        fail "the refusals are not logged as over the rate limit"
fi
echo "online_upload: ok (score $score)"
