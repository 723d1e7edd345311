#!/usr/bin/env bash
# The score service's Debian package made by `cpack -G DEB`: its dependencies and contents,
# lintian's verdict, its unit checked by systemd-analyze (verify, and the security review with the
# exposure read back), then the package unpacked into a scratch root and set up by its own postinst
# (system user, data folder, unit enabled), the service started from the installed files with the
# installed flags, as its system user: a score submitted and listed, a clean stop on SIGTERM, every
# system call it made allowed by the unit's filter, and nothing written outside its data folder
# (with the private PostgreSQL cluster up, once more on it). Last, removal keeps the scores and
# purge deletes them, through the package's own prerm and postrm.
BUILD=$1
OUT=$2
POSTGRES_URI_FILE=${3:-}
source "$(dirname "$0")/package_lib.bash"
rm -rf "$OUT"
mkdir -p "$OUT"
SERVICE_PID=
stop() {
    [ -n "$SERVICE_PID" ] && kill -TERM "$SERVICE_PID" 2>/dev/null && wait "$SERVICE_PID" 2>/dev/null
    SERVICE_PID=
}
trap stop EXIT

build_package "$BUILD" "$OUT" scores vexlo-scores
deb=$DEB
[ "$(dpkg-deb --field "$deb" Package)" = vexlo-scores ] || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *"systemd | "*sysusers* ]] || fail "Depends lacks what runs the sysusers.d file: $depends"

ROOT=$OUT/root
dpkg-deb -x "$deb" "$ROOT"
dpkg-deb -e "$deb" "$OUT/control"
unit=$ROOT/usr/lib/systemd/system/vexlo-scores.service
program=$ROOT/usr/sbin/vexlo-scores
config=$ROOT/etc/default/vexlo-scores
(cd "$ROOT" && find . -type f | sort) >"$OUT/files.txt"
for want in ./usr/sbin/vexlo-scores ./usr/lib/systemd/system/vexlo-scores.service \
    ./usr/lib/sysusers.d/vexlo-scores.conf ./usr/lib/tmpfiles.d/vexlo-scores.conf ./etc/default/vexlo-scores \
    ./usr/share/man/man8/vexlo-scores.8.gz ./usr/share/doc/vexlo-scores/examples/nginx-site.conf \
    ./usr/share/doc/vexlo-scores/copyright ./usr/share/doc/vexlo-scores/changelog.gz; do
    grep -qxF "$want" "$OUT/files.txt" || fail "the package lacks $want"
done
! grep -q -e vexalith/demo_data -e libexec/vexalith "$OUT/files.txt" || fail "the game in the service's package"
grep -qx /etc/default/vexlo-scores "$OUT/control/conffiles" || fail "the configuration is no conffile"
for script in postinst prerm postrm; do
    [ -x "$OUT/control/$script" ] || fail "no $script"
done
depends_cover_libraries "$deb" "$program"
lintian_clean "$deb" "$OUT/lintian.txt"

# The sample nginx site is one nginx takes, where nginx is installed. Its test binds the site's
# port 80: as root, in a network namespace of its own, so nothing here may hold that port.
if command -v nginx >/dev/null && [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$OUT/nginx"
    cat >"$OUT/nginx/nginx.conf" <<EOT
pid $OUT/nginx/nginx.pid;
error_log $OUT/nginx/error.log;
events {}
http {
    access_log off;
    client_body_temp_path $OUT/nginx/body;
    proxy_temp_path $OUT/nginx/proxy;
    include $ROOT/usr/share/doc/vexlo-scores/examples/nginx-site.conf;
}
EOT
    unshare -n nginx -t -q -c "$OUT/nginx/nginx.conf" -p "$OUT/nginx/" >"$OUT/nginx/test.txt" 2>&1 ||
        fail "nginx refuses the sample site: $(cat "$OUT/nginx/test.txt")"
else
    echo "no nginx here, or not root: the sample site is not checked"
fi

# The unit: systemd's own checks, then its security review without a running systemd.
# (verify looks for the program on the host: a copy of the unit names it in the scratch root. It
# reports unknown keys and bad values without failing, so any word from it fails the test.)
mkdir -p "$OUT/verify"
sed "s|^ExecStart=/usr/sbin/|ExecStart=$ROOT/usr/sbin/|" "$unit" >"$OUT/verify/vexlo-scores.service"
MANPATH=$ROOT/usr/share/man systemd-analyze verify "$OUT/verify/vexlo-scores.service" >"$OUT/verify.txt" 2>&1 ||
    fail "systemd-analyze verify: $(cat "$OUT/verify.txt")"
[ ! -s "$OUT/verify.txt" ] || fail "systemd-analyze verify: $(cat "$OUT/verify.txt")"
systemd-analyze security --offline=true --root="$ROOT" "$unit" >"$OUT/security.txt" 2>&1 ||
    fail "systemd-analyze security: $(tail -3 "$OUT/security.txt")"
exposure=$(sed -n 's/^→ Overall exposure level for vexlo-scores.service: \([0-9.]*\) .*/\1/p' "$OUT/security.txt")
[ -n "$exposure" ] || fail "no exposure in: $(tail -3 "$OUT/security.txt")"
awk -v e="$exposure" 'BEGIN { exit !(e <= 2.0) }' || fail "exposure $exposure is above 2.0: $(grep ✗ "$OUT/security.txt")"
for setting in 'NoNewPrivileges=' 'PrivateTmp=' 'ProtectSystem=' 'CapabilityBoundingSet=~CAP_SYS_ADMIN' \
    'SystemCallFilter=~@privileged' 'User=/DynamicUser='; do
    grep -q "✓ $setting" "$OUT/security.txt" || fail "the unit lacks $setting: $(grep -F "$setting" "$OUT/security.txt")"
done
echo "exposure $exposure"

# The system calls the unit's filter lets through: the @system-service set less @privileged and
# @resources, as the unit says.
grep -qx 'SystemCallFilter=@system-service' "$unit" && grep -qx 'SystemCallFilter=~@privileged @resources' "$unit" ||
    fail "the unit's system-call filter is not the one this test checks against"
# syscall_set @GROUP: its system calls, the groups it names expanded (a work list, no recursion:
# mawk's local arrays do not survive it).
syscall_set() {
    systemd-analyze syscall-filter 2>/dev/null | awk -v want="$1" '
        /^@/ { group = $1; next }
        /^ +[-@a-z_0-9]+$/ && group != "" { members[group] = members[group] " " $1 }
        /^$/ { group = "" }
        END {
            todo[1] = want; last = 1
            for (k = 1; k <= last; k++) {
                g = todo[k]
                if (seen[g]++) continue
                n = split(members[g], list, " ")
                for (i = 1; i <= n; i++) if (list[i] ~ /^@/) todo[++last] = list[i]; else print list[i]
            }
        }' | sort -u
}
comm -23 <(syscall_set @system-service) <(sort -u <(syscall_set @privileged) <(syscall_set @resources)) \
    >"$OUT/allowed_syscalls.txt"
[ -s "$OUT/allowed_syscalls.txt" ] || fail "systemd-analyze listed no system calls"

# Installation finished as dpkg would in the scratch root: the package's own postinst, with
# DPKG_ROOT, makes the system user, the data folder and enables the unit (no systemd runs here,
# so nothing is started).
# maintscript NAME ARGS...: the package's maintainer script NAME in the environment dpkg gives it.
maintscript() {
    DPKG_ROOT=$ROOT DPKG_MAINTSCRIPT_PACKAGE=vexlo-scores DPKG_MAINTSCRIPT_NAME=$1 \
        "$OUT/control/$1" "${@:2}" >>"$OUT/maintscripts.txt" 2>&1 ||
        fail "$*: $(tail -5 "$OUT/maintscripts.txt")"
    ! grep -q 'not called from dpkg' "$OUT/maintscripts.txt" || fail "$*: $(cat "$OUT/maintscripts.txt")"
}
maintscript postinst configure
IFS=: read -r _ _ uid gid _ home shell < <(grep '^vexlo-scores:' "$ROOT/etc/passwd") ||
    fail "no vexlo-scores in the scratch root's passwd"
[ "$home" = /var/lib/vexlo-scores ] && [ "$shell" = /usr/sbin/nologin ] || fail "the user's home $home, shell $shell"
data=$ROOT/var/lib/vexlo-scores
[ "$(stat -c %a "$data" 2>/dev/null)" = 750 ] || fail "no data folder of mode 0750: $(ls -ld "$data" 2>&1)"
wants=$ROOT/etc/systemd/system/multi-user.target.wants/vexlo-scores.service
[ "$(readlink "$wants")" = /usr/lib/systemd/system/vexlo-scores.service ] ||
    fail "the unit is not enabled for boot: $(ls -l "$wants" 2>&1)"
if [ "$(id -u)" -eq 0 ]; then
    [ "$uid" -gt 0 ] && [ "$uid" -lt 1000 ] || fail "vexlo-scores is no system user: $uid"
    [ "$(stat -c %u:%g "$data")" = "$uid:$gid" ] || fail "the data folder is not the service user's"
    # The trace is written by the tracer, not the service, into a folder only it may write.
    install -d -o "$uid" -g "$gid" "$OUT/trace"
    as_service() { setpriv --reuid="$uid" --regid="$gid" --clear-groups --no-new-privs -- "$@"; }
else
    mkdir -p "$OUT/trace"
    as_service() { "$@"; }
fi
chmod -R a+rX "$OUT" 2>/dev/null
chmod 0750 "$data"

# The installed flags, with the installed paths moved into the scratch root and a free port.
flags=$(. "$config" && echo "$VEXLO_SCORES_FLAGS")
[[ $flags == *"--db sqlite:/var/lib/vexlo-scores/"* ]] || fail "the default store is not in the data folder: $flags"
[[ $flags == *"--listen 127.0.0.1:"* ]] || fail "the service is not on loopback behind the proxy: $flags"
flags=$(sed -e "s|/var/lib/vexlo-scores|$data|g" -e 's|--listen [^ ]*|--listen 127.0.0.1:0|' <<<"$flags")

# service_process PID: the vexlo-scores process among PID's descendants.
service_process() {
    local child found
    for child in $(pgrep -P "$1"); do
        [ "$(cat "/proc/$child/comm" 2>/dev/null)" = vexlo-scores ] && echo "$child" && return
        found=$(service_process "$child")
        [ -n "$found" ] && echo "$found" && return
    done
}

# run_service NAME FLAGS...: the installed program, as the service user in its data folder, under
# strace; a user created, a score submitted and listed, SIGTERM, exit code 0.
run_service() {
    local name=$1 log=$OUT/$1.log trace=$OUT/trace/$1.txt port=
    shift
    # The unit's working directory and umask.
    (cd "$data" && umask 077 && as_service strace -f -qq -o "$trace" -s 256 "$program" "$@") 2>"$log" &
    SERVICE_PID=$!
    for _ in $(seq 1 200); do
        port=$(sed -n 's|^vexlo-scores: serving http://127.0.0.1:\([0-9]*\) .*|\1|p' "$log")
        [ -n "$port" ] && break
        kill -0 "$SERVICE_PID" 2>/dev/null || fail "$name: the service did not start: $(cat "$log")"
        sleep 0.1
    done
    [ -n "$port" ] || fail "$name: the service did not say where it serves: $(cat "$log")"
    local base=http://127.0.0.1:$port
    # (On the shared PostgreSQL database Bob7 may be there already, and better scores too.)
    curl -s -o /dev/null --data-urlencode userid=Bob7 "$base/Vexlo/create.php"
    [ "$(curl -s "$base/Vexlo/submit.php?userid=Bob7&score=1250&type=1&code=4446951979")" = 1 ] ||
        fail "$name: the score was not taken"
    curl -s -f "$base/Vexlo/vexlo.php?score=show" >"$OUT/$name-list.html" || fail "$name: no list page"
    grep -q '<td>Bob7</td><td class="score">' "$OUT/$name-list.html" || fail "$name: Bob7 is not listed"
    # SIGTERM to the service itself, below the tracer.
    local pid
    pid=$(service_process "$SERVICE_PID")
    [ -n "$pid" ] || fail "$name: no service process to stop"
    kill -TERM "$pid"
    wait "$SERVICE_PID"
    local code=$?
    SERVICE_PID=
    [ "$code" -eq 0 ] || fail "$name: SIGTERM ended the service with exit code $code: $(tail -3 "$log")"
    grep -q '^vexlo-scores: stopped$' "$log" || fail "$name: no clean stop in the log"

    # Every system call passes the unit's filter.
    awk '{ sub(/^[0-9]+ +/, ""); if (match($0, /^[a-z_0-9]+\(/)) print substr($0, 1, RLENGTH - 1) }' "$trace" |
        sort -u >"$OUT/$name-syscalls.txt"
    local denied
    denied=$(comm -23 "$OUT/$name-syscalls.txt" "$OUT/allowed_syscalls.txt" | tr '\n' ' ')
    [ -z "$denied" ] || fail "$name: the unit's filter would deny: $denied"
    # Files opened for writing, made, renamed or removed: only in the data folder.
    grep -E '^[0-9]+ +(open(at)?\(.*O_(WRONLY|RDWR|CREAT)|creat\(|mkdir(at)?\(|unlink(at)?\(|rename(at2?)?\(|rmdir\()' "$trace" |
        grep -oE '"[^"]*"' | tr -d '"' | sort -u >"$OUT/$name-written.txt"
    local path outside=
    while IFS= read -r path; do
        case $path in
        /*) ;;
        *) path=$data/$path ;;
        esac
        case $path in
        "$data"/* | /dev/null) ;;
        *) outside+=" $path" ;;
        esac
    done <"$OUT/$name-written.txt"
    [ -z "$outside" ] || fail "$name: written outside the data folder:$outside"
}

before=$(cd "$ROOT" && find . -path ./var/lib/vexlo-scores -prune -o -printf '%p %s %T@ %m\n' | sort)
# shellcheck disable=SC2086 # the flags are split at spaces, as systemd splits them
run_service sqlite $flags
[ -s "$data/scores.db" ] || fail "no scores in the data folder"
if [ -n "$POSTGRES_URI_FILE" ] && [ -s "$POSTGRES_URI_FILE" ]; then
    read -ra args <<<"$flags"
    for i in "${!args[@]}"; do
        [ "${args[i]}" = --db ] && args[i + 1]=$(cat "$POSTGRES_URI_FILE")
    done
    run_service postgresql "${args[@]}"
else
    echo "no PostgreSQL cluster: the service's run on it is left out"
fi
after=$(cd "$ROOT" && find . -path ./var/lib/vexlo-scores -prune -o -printf '%p %s %T@ %m\n' | sort)
[ "$before" = "$after" ] || fail "the scratch root changed outside the data folder: $(diff <(echo "$before") <(echo "$after") | head -5)"

# Removal as dpkg does it: prerm, the package's files less its conffile, postrm. The scores stay.
maintscript prerm remove
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | grep -vxF -f "$OUT/control/conffiles" |
    while IFS= read -r file; do rm -f "$ROOT$file"; done
maintscript postrm remove
[ ! -e "$program" ] || fail "the program is still there after removal"
[ -s "$data/scores.db" ] || fail "removing the package deleted the scores"
[ -f "$config" ] || fail "removing the package deleted the configuration"
# Purge: the conffile goes, postrm purge deletes the data folder and forgets the unit.
rm -f "$config"
maintscript postrm purge
[ ! -e "$data" ] || fail "purging the package kept the data folder"
[ ! -e "$wants" ] && [ ! -L "$wants" ] || fail "purging left the unit enabled"
grep -q '^vexlo-scores:' "$ROOT/etc/passwd" || fail "purging removed the system user"
echo "scores_package: ok"
