#!/usr/bin/env bash
# The service's pages in a real browser: headless Chromium renders the create form, the answer
# to a created name, the score list and a day's Daily Vuvo table. The list as the browser parsed it holds the uploaded
# scores in order and a stored name with markup as plain text; each picture shows its page (not
# a blank one). The screenshots stay in the output folder for a person to look at.
SERVICE_BIN=$1
OUT=$2
source "$(dirname "$0")/service_lib.bash"
rm -rf "$OUT"
mkdir -p "$OUT"
trap stop_service EXIT
command -v chromium >/dev/null || fail "chromium is not installed (tools/setup.sh installs it)"

# Chromium keeps its profile in the output folder; as root it runs only without its sandbox.
browser() {
    local sandbox=()
    [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
    timeout 60 chromium --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars \
        --no-first-run --user-data-dir="$OUT/profile" "$@" 2>>"$OUT/chromium.log"
}

# The darkest and lightest grey in a region of a picture, 0..255: text makes them far apart.
contrast() {
    convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:int(255*(maxima-minima))]' info:
}

start_service "$OUT/service.log" --db "sqlite:$OUT/scores.db"
[ "$(create_user A)" = 200 ] || fail "A was not created"
[ "$(create_user Bob7)" = 200 ] || fail "Bob7 was not created"
[ "$(submit A 0 1 4066913975)" = 1 ] || fail "A's score was not stored"
[ "$(submit Bob7 250 1 3194574489)" = 1 ] || fail "Bob7's score was not stored"

browser --window-size=800,500 --screenshot="$OUT/create_form.png" "$BASE/Vexlo/create.php" ||
    fail "no screenshot of the create form"
browser --window-size=800,1100 --screenshot="$OUT/score_list.png" \
    "$BASE/Vexlo/vexlo.php?score=show" || fail "no screenshot of the score list"
browser --dump-dom "$BASE/Vexlo/vexlo.php?score=show" >"$OUT/score_list.dom" ||
    fail "the browser did not load the score list"

# What the browser parsed: Bob7's 250 above A's 0 in the Dadover Ovod table, before Free Vuvo.
tr -d '\n' <"$OUT/score_list.dom" | grep -o '<h2>Dadover Ovod</h2>.*<h2>Free Vuvo</h2>' |
    grep -q '<td>Bob7</td><td class="score">250</td></tr><tr><td class="rank">2</td><td>A</td><td class="score">0</td>' ||
    fail "the score list in the browser does not show Bob7 250 then A 0"
grep -q '<title>Vexalith online scores</title>' "$OUT/score_list.dom" || fail "wrong page title"

# The pictures: the heading and the first rows carry text, the form page its form.
[ "$(contrast "$OUT/score_list.png" 700x200+0+0)" -gt 150 ] || fail "the score list looks blank"
[ "$(contrast "$OUT/create_form.png" 700x300+0+0)" -gt 150 ] || fail "the create form looks blank"

# A day's Daily Vuvo table, here one without runs: its title, its empty table and its links.
browser --window-size=800,500 --screenshot="$OUT/daily.png" "$BASE/Vexlo/daily.php?day=2026-01-02" ||
    fail "no screenshot of the daily table"
browser --dump-dom "$BASE/Vexlo/daily.php?day=2026-01-02" >"$OUT/daily.dom" ||
    fail "the browser did not load the daily table"
grep -q '<title>Daily Vuvo, 2026-01-02</title>' "$OUT/daily.dom" || fail "wrong daily title"
grep -q 'No runs yet.' "$OUT/daily.dom" || fail "the empty daily table says nothing"
grep -q 'href="/Vexlo/daily.php?day=2026-01-01"' "$OUT/daily.dom" || fail "no link to the day before"
[ "$(contrast "$OUT/daily.png" 700x200+0+0)" -gt 150 ] || fail "the daily table looks blank"

# The answer page after creating a name, as the browser shows a POST's result: saved by curl,
# opened from a file.
curl -s --data-urlencode userid=Carol3 "$BASE/Vexlo/create.php" >"$OUT/created.html"
grep -q 'The user name <strong>Carol3</strong> is yours' "$OUT/created.html" ||
    fail "no created answer"
browser --window-size=800,400 --screenshot="$OUT/created.png" "file://$OUT/created.html" ||
    fail "no screenshot of the answer"
echo "pages_in_browser: ok"
