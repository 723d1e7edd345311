#!/usr/bin/env bash
# A score the service has answered "1" for is on disk: the service killed with SIGKILL right
# after the answer still lists it when started again on the same SQLite file. SIGTERM stops it
# cleanly, with exit code 0.
SERVICE_BIN=$1
OUT=$2
source "$(dirname "$0")/service_lib.bash"
rm -rf "$OUT"
mkdir -p "$OUT"
trap stop_service EXIT
db="sqlite:$OUT/scores.db"

start_service "$OUT/first.log" --db "$db"
[ "$(create_user Bob7)" = 200 ] || fail "Bob7 was not created"
# Several rounds: each "1" is followed at once by SIGKILL. The check codes of Bob7 and each score.
codes=(4446951979 3446851969 2446751959)
for round in 1 2 3; do
    score=$((round * 1000 + 250))
    reply=$(submit Bob7 "$score" 1 "${codes[round - 1]}")
    [ "$reply" = 1 ] || fail "round $round: the reply was '$reply'"
    kill -KILL "$SERVICE_PID"
    wait "$SERVICE_PID" 2>/dev/null
    SERVICE_PID=
    start_service "$OUT/round$round.log" --db "$db"
    curl -s "$BASE/Vexlo/vexlo.php?score=show" >"$OUT/list$round.html"
    grep -q "<td>Bob7</td><td class=\"score\">$score</td>" "$OUT/list$round.html" ||
        fail "round $round: the acknowledged score $score is gone after SIGKILL"
done

pid=$SERVICE_PID
kill -TERM "$pid"
wait "$pid"
code=$?
SERVICE_PID=
[ "$code" -eq 0 ] || fail "SIGTERM ended the service with exit code $code"
grep -q '^vexlo-scores: stopped$' "$OUT/round3.log" || fail "no clean stop in the log"
echo "kill_durability: ok"
