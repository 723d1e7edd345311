#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine: installs what is missing, builds, then runs the
# game ("run"), the whole test suite ("test") or the online score service ("serve", further
# arguments go to vexlo-scores). Safe to repeat; does little when nothing changed.
set -euo pipefail

mode=${1:-run}
shift || true
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXLO_BUILD_DIR:-$root/build}

# What each command needs, and no more. Playing needs the toolchain, the libraries the game links
# and the fonts it draws with.
run_packages=(
    build-essential cmake ninja-build pkg-config
    libsdl2-dev libgl-dev libegl-dev libgl1-mesa-dri libegl-mesa0
    libopenal-dev libalut-dev libopenal1
    libfreetype-dev fonts-liberation2 libstb-dev libcurl4-openssl-dev
)
# The score service adds its HTTP server and its two stores.
serve_packages=(libmicrohttpd-dev libsqlite3-dev libpqxx-dev)
# The tests add GoogleTest, Google Benchmark, Assimp (a second reader of the .x files) and what
# they drive the game with: Xvfb (xfonts-base lets message boxes draw under it), xdotool,
# x11-utils, ImageMagick, openbox (bare Xvfb has no window manager, and without one no window
# takes the full screen); the checkers of the installed desktop entry and metainfo
# (desktop-file-utils, appstream), of the Debian packages (lintian) and of the service's unit
# (systemd's systemd-analyze), and strace, which shows the system calls the packaged service
# makes; clang with its libFuzzer and sanitizer runtimes for the fuzzing harnesses. The
# service's tests start a private PostgreSQL server and nginx in front of two service processes,
# view its pages in headless Chromium and speak to it with cpp-httplib and curl. mesa-utils
# gives glxgears, the bare GL window the game's memory at the title is measured against.
test_packages=(
    libassimp-dev libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xfonts-base xdotool x11-utils imagemagick openbox clang-format clang libclang-rt-14-dev
    desktop-file-utils appstream lintian systemd strace mesa-utils
    libcpp-httplib-dev postgresql nginx-light chromium curl
)
# The build options of each command: the test command builds everything, warnings as errors.
case "$mode" in
run)
    packages=("${run_packages[@]}")
    targets=(--target vexlo demo_data)
    ;;
serve)
    packages=("${run_packages[@]}" "${serve_packages[@]}")
    targets=(--target vexlo-scores)
    ;;
test)
    packages=("${run_packages[@]}" "${serve_packages[@]}" "${test_packages[@]}")
    targets=()
    ;;
esac

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Configure again whenever packages came in, so parts skipped for want of them are found now.
# The test command insists on everything and on warning-free code.
configure=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo)
[ "$mode" = test ] && configure+=(-DVEXLO_TESTS=ON -DVEXLO_BENCHMARKS=ON -DVEXLO_SERVICE=ON
    -DVEXLO_WERROR=ON)
[ "$mode" = serve ] && configure+=(-DVEXLO_SERVICE=ON)
if [ ! -f "$build/build.ninja" ] || ((${#missing[@]})) || [ "$mode" != run ]; then
    cmake -S "$root" -B "$build" "${configure[@]}" >/dev/null
fi
cmake --build "$build" "${targets[@]}"

case "$mode" in
run)
    cd "$build/game"
    exec ./vexlo
    ;;
test)
    # No display and no sound card needed: the tests bring Xvfb, the offscreen video driver and
    # OpenAL's null backend themselves.
    export ALSOFT_DRIVERS=null
    (cd "$build" && ctest --output-on-failure -j2)
    # The unit and offscreen tests once more, built with AddressSanitizer and
    # UndefinedBehaviorSanitizer, so every change is checked for memory and undefined-behaviour
    # faults too. Leak reports stay off: the GL driver's own allocations would fill them.
    asan=${VEXLO_ASAN_BUILD_DIR:-$build-asan}
    if [ ! -f "$asan/build.ninja" ]; then
        cmake -S "$root" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEXLO_SANITIZE=ON \
            -DVEXLO_TESTS=ON >/dev/null
    fi
    cmake --build "$asan" --target unit_tests gl_tests
    cd "$asan"
    ASAN_OPTIONS=detect_leaks=0 exec ctest --output-on-failure -j2 -L 'unit|gl'
    ;;
serve)
    # The scores outlive the build folder: by default they go to the user's data folder.
    data=${XDG_DATA_HOME:-$HOME/.local/share}/vexlo-scores
    mkdir -p "$data"
    exec "$build/service/vexlo-scores" --db "sqlite:$data/scores.db" "$@"
    ;;
*)
    echo "usage: tools/setup.sh run|test|serve [vexlo-scores flags]" >&2
    exit 2
    ;;
esac
