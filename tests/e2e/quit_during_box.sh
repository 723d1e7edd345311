#!/usr/bin/env bash
# SIGTERM while a message box is up during play: the box goes, the shutdown runs in its order,
# the exit code is 0 and the options file is left as it was.
source "$(dirname "$0")/lib.bash"
start_display
cd "$GAME"

./vexlo 2>"$OUT/stderr.txt" &
pid=$!
win=$(wait_window Vexalith) || fail "no window titled Vexalith"
sleep 0.5

# The options file turns into a directory behind the game's back, so "Save" cannot write it.
rm demo_data/Options.dat
mkdir demo_data/Options.dat

read -r mx my < <(centre -0.75 -0.3) # "More..."
click_at "$mx" "$my"
read -r ox oy < <(centre -0.75 0.1) # "Help / About / Options"
click_at "$ox" "$oy"
read -r px py < <(centre 1.141 -2.04) # "Options"
click_at "$px" "$py"
read -r sx sy < <(centre -2.64 -2.04) # "Save"
click_at "$sx" "$sy"
wait_window Error >/dev/null || fail "no Error box: $(cat "$OUT/stderr.txt")"
grep -qxF "[Error] Error saving options!" "$OUT/stderr.txt" || fail "box text"

kill -TERM "$pid"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "exit code $EXIT_CODE"
sleep 0.5
[ -z "$(find_windows Error)" ] || fail "the box stayed up"
[ -d demo_data/Options.dat ] || fail "the options' place was touched"
# The shutdown ran to its end: the engine is released last.
tail -n 5 DebugLog.txt | grep -qxF "  --> D3DEngine::Cleanup() done." || fail "no shutdown in the log"
echo "quit_during_box: ok"
