#!/usr/bin/env bash
# Idle cost of the game: CPU used by the real binary sitting on the title screen under Xvfb, as a
# share of one core, measured from /proc over a fixed window. With "game" as the third argument it
# also starts a Dadover Ovod game and keeps a screenshot of the HUD, whose "FPS:" figure shows the
# frame rate the loop settles at. It ends with the game's resident memory against glxgears' (a
# bare GL window of the game's size, from mesa-utils) under the same Xvfb, when glxgears is
# there. Depends on Xvfb, xdotool and ImageMagick's import. VEXLO_NO_KEPT_LAYER=1 in the environment measures the game as
# a driver without framebuffer objects runs it (the background drawn in full every frame).
#   bash bench/idle_cpu.sh build/game [seconds] [game]
set -euo pipefail

src=$(cd "${1:-build/game}" && pwd)
seconds=${2:-10}
mode=${3:-title}
out=$(mktemp -d)
gears=
trap 'kill "$pid" $gears "$xvfb" 2>/dev/null || true; wait 2>/dev/null || true; rm -rf "$out/game"' EXIT
cp -r "$src" "$out/game"
export ALSOFT_DRIVERS=null
unset SDL_VIDEODRIVER

mkfifo "$out/displayfd"
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$out/displayfd" 2>/dev/null &
xvfb=$!
read -r n <"$out/displayfd"
export DISPLAY=":$n"

cd "$out/game"
./vexlo 2>/dev/null &
pid=$!
win=
for _ in $(seq 1 100); do
    win=$(xdotool search --name '^Vexalith$' 2>/dev/null | head -n 1) && [ -n "$win" ] && break
    sleep 0.1
done
[ -n "$win" ] || { echo "idle_cpu: no game window" >&2; exit 1; }

if [ "$mode" = game ]; then
    # "Dadover Ovod", then "Play!": client pixels of the two buttons' centres, less the pick offset.
    xdotool mousemove --window "$win" 392 121 && sleep 0.5 && xdotool click 1 && sleep 0.5
    xdotool mousemove --window "$win" 660 520 && sleep 0.5 && xdotool click 1 && sleep 0.5
    xdotool mousemove --window "$win" 700 100
fi
sleep 3 # start-up and the first frames are not idle

ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
s0=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
s1=$(date +%s.%N)
if [ "$mode" = game ]; then
    import -window "$win" "$src/../idle_cpu_game.png"
    echo "screenshot of the game (FPS at the lower left): $src/../idle_cpu_game.png"
fi
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
game_rss=$(rss_kib "$pid")
awk -v t="$((t1 - t0))" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v m="$mode" 'BEGIN {
    printf "idle %s screen: %.1f %% of one core over %.1f s\n", m, 100 * t / hz / (s1 - s0), s1 - s0 }'
if command -v glxgears >/dev/null; then
    glxgears -geometry 800x600 >/dev/null 2>&1 &
    gears=$!
    sleep 3
    gears_rss=$(rss_kib "$gears")
    kill "$gears" 2>/dev/null || true
    awk -v g="$game_rss" -v b="$gears_rss" 'BEGIN {
        printf "resident memory: game %.1f MiB, glxgears %.1f MiB, difference %.1f MiB\n",
            g / 1024, b / 1024, (g - b) / 1024 }'
else
    awk -v g="$game_rss" 'BEGIN { printf "resident memory: game %.1f MiB (no glxgears)\n", g / 1024 }'
fi
