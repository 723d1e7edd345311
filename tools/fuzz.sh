#!/usr/bin/env bash
# A long fuzzing campaign for one harness of tests/fuzz/ (xfile, options, scores, world, sound,
# bitmap, reply, service): builds the harnesses with clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/, then fuzzes for MINUTES (10 by default) starting
# from the repository's corpus. Inputs that reach new code are kept in build-fuzz/campaign/NAME
# (and used again by the next campaign); a crash, hang, leak or sanitizer report stops the run
# and leaves its input in build-fuzz/findings/NAME/. Once mended, copy that input into
# tests/fuzz/corpus/NAME/ so that the tests replay it from then on.
#   tools/fuzz.sh NAME [MINUTES]
set -euo pipefail
name=${1:?usage: tools/fuzz.sh NAME [MINUTES]}
minutes=${2:-10}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${VEXLO_FUZZ_BUILD_DIR:-$root/build-fuzz}
if [ ! -f "$build/build.ninja" ]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache
        -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S "$root/tests/fuzz" -B "$build" -G Ninja \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}"
fi
cmake --build "$build" --target "${name}_fuzz"
campaign=$build/campaign/$name findings=$build/findings/$name
mkdir -p "$campaign" "$findings"
# The harnesses write their inputs to files and the saves sync them: on a memory file system
# that costs nothing, on a disk milliseconds per input.
work=$(mktemp -d "${VEXLO_FUZZ_WORK:-/dev/shm}/vexlo-fuzz.XXXXXX" 2>/dev/null || true)
[ -n "$work" ] || { work=$build/work/$name; mkdir -p "$work"; }
trap 'rm -rf "$work"' EXIT
flags=(-max_total_time=$((minutes * 60)) -timeout=30 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$findings/")
[ -f "$root/tests/fuzz/dict/$name.dict" ] && flags+=(-dict="$root/tests/fuzz/dict/$name.dict")
cd "$work"
"$build/${name}_fuzz" "${flags[@]}" "$campaign" "$root/tests/fuzz/corpus/$name"
