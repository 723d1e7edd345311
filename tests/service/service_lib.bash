# Shared by the service's shell tests: start the real vexlo-scores on a free loopback port, and
# talk to it with curl.
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

SERVICE_PID=
# start_service LOG ARGS... : starts the service, waits until it serves; sets SERVICE_PID, BASE.
start_service() {
    local log=$1
    shift
    : >"$log"
    "$SERVICE_BIN" --listen 127.0.0.1:0 "$@" 2>"$log" &
    SERVICE_PID=$!
    local port=
    for _ in $(seq 1 100); do
        port=$(sed -n 's|^vexlo-scores: serving http://127.0.0.1:\([0-9]*\) .*|\1|p' "$log")
        [ -n "$port" ] && break
        kill -0 "$SERVICE_PID" 2>/dev/null || fail "the service did not start: $(cat "$log")"
        sleep 0.1
    done
    [ -n "$port" ] || fail "the service did not say where it serves"
    BASE="http://127.0.0.1:$port"
}

stop_service() {
    if [ -n "$SERVICE_PID" ]; then
        kill -TERM "$SERVICE_PID" 2>/dev/null
        wait "$SERVICE_PID" 2>/dev/null
    fi
    SERVICE_PID=
}

create_user() {
    curl -s -o /dev/null -w '%{http_code}' --data-urlencode "userid=$1" "$BASE/Vexlo/create.php"
}

# submit NAME SCORE TYPE CODE -> the reply body
submit() {
    curl -s "$BASE/Vexlo/submit.php?userid=$1&score=$2&type=$3&code=$4"
}
