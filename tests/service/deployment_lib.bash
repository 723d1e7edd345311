# The score service deployed at scale, in a scratch folder: a private PostgreSQL cluster, two
# vexlo-scores processes on one database of it, and nginx in front with the site file of
# service/nginx-vexlo-scores.conf, every one of them run by an unprivileged user (nobody, when
# the tests run as root). Sourced after service_lib.bash; uses fail.

DEPLOY_DIR=
DEPLOY_PIDS=()
SERVICE_LOGS=()

# The prefix that runs a program as nobody when we are root. setpriv replaces itself with the
# program, so $! of a command started in the background with it is the program's own pid.
UNPRIVILEGED=()
[ "$(id -u)" -eq 0 ] && UNPRIVILEGED=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)

# A loopback port nothing listens on.
free_port() {
    local port
    for _ in $(seq 1 50); do
        port=$((20000 + RANDOM % 30000))
        (echo >"/dev/tcp/127.0.0.1/$port") 2>/dev/null || {
            echo "$port"
            return
        }
    done
    fail "no free port"
}

# start_deployment DIR SERVICE_FLAGS... : sets BASE to nginx's address and SERVICE_LOGS. Prints
# "SKIP: ..." and exits 0 where no PostgreSQL cluster can be started.
start_deployment() {
    DEPLOY_DIR=$1
    shift
    local here
    here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
    mkdir -p "$DEPLOY_DIR"
    bash "$here/postgres_cluster.sh" start "$DEPLOY_DIR/pg" >"$DEPLOY_DIR/pg.log"
    if [ ! -s "$DEPLOY_DIR/pg/uri" ]; then
        echo "SKIP: no PostgreSQL cluster could be started: $(cat "$DEPLOY_DIR/pg.log")"
        exit 0
    fi
    local admin db
    admin=$(cat "$DEPLOY_DIR/pg/uri")
    psql -q "$admin" -c "CREATE DATABASE deployed" || fail "cannot create the database"
    db=${admin/\/postgres\?//deployed?}

    local ports=() n log port
    for n in 1 2; do
        log="$DEPLOY_DIR/service$n.log"
        : >"$log"
        "${UNPRIVILEGED[@]}" "$SERVICE_BIN" --listen 127.0.0.1:0 --db "$db" --trust-forwarded-for \
            --per-address-connections 0 "$@" 2>"$log" &
        DEPLOY_PIDS+=($!)
        port=
        for _ in $(seq 1 100); do
            port=$(sed -n 's|^vexlo-scores: serving http://127.0.0.1:\([0-9]*\) .*|\1|p' "$log")
            [ -n "$port" ] && break
            sleep 0.1
        done
        [ -n "$port" ] || fail "service $n did not start: $(cat "$log")"
        ports+=("$port")
        SERVICE_LOGS+=("$log")
    done

    # The documented site file, with the ports of this run, inside a main file of our own.
    local web=$DEPLOY_DIR/nginx nginx_port
    nginx_port=$(free_port)
    mkdir -p "$web/tmp"
    sed -e "s|listen 80;|listen 127.0.0.1:$nginx_port;|" \
        -e "s|127.0.0.1:8765|127.0.0.1:${ports[0]}|" -e "s|127.0.0.1:8766|127.0.0.1:${ports[1]}|" \
        "$here/../../service/nginx-vexlo-scores.conf" >"$web/site.conf"
    cat >"$web/nginx.conf" <<CONF
worker_processes 1;
pid $web/nginx.pid;
error_log $web/error.log;
events { worker_connections 256; }
http {
    access_log $web/access.log;
    client_body_temp_path $web/tmp/body;
    proxy_temp_path $web/tmp/proxy;
    fastcgi_temp_path $web/tmp/fastcgi;
    uwsgi_temp_path $web/tmp/uwsgi;
    scgi_temp_path $web/tmp/scgi;
    include $web/site.conf;
}
CONF
    [ "$(id -u)" -eq 0 ] && chown -R nobody:nogroup "$web"
    "${UNPRIVILEGED[@]}" /usr/sbin/nginx -p "$web" -e "$web/error.log" -c "$web/nginx.conf" \
        -g 'daemon off;' 2>>"$web/stderr.log" &
    DEPLOY_PIDS+=($!)
    BASE="http://127.0.0.1:$nginx_port"
    for _ in $(seq 1 100); do
        curl -s -o /dev/null "$BASE/Vexlo/create.php" && return 0
        sleep 0.1
    done
    fail "nginx did not start: $(cat "$web/error.log" "$web/stderr.log" 2>/dev/null)"
}

stop_deployment() {
    local pid
    for pid in "${DEPLOY_PIDS[@]}"; do
        kill -TERM "$pid" 2>/dev/null
    done
    for pid in "${DEPLOY_PIDS[@]}"; do
        wait "$pid" 2>/dev/null
    done
    DEPLOY_PIDS=()
    if [ -n "$DEPLOY_DIR" ]; then
        bash "$(dirname "${BASH_SOURCE[0]}")/postgres_cluster.sh" stop "$DEPLOY_DIR/pg"
    fi
    DEPLOY_DIR=
}
