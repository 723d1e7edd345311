#!/usr/bin/env bash
# One harness's round in the tests: replays its corpus (tests/fuzz/corpus/NAME), then runs RUNS
# fresh inputs from seed 1, so every run tries the same inputs. What the fuzzer would keep goes
# to the scratch folder, never into the repository's corpus; so does any crash input.
#   run.sh BINARY NAME RUNS SCRATCH
set -euo pipefail
bin=$1 name=$2 runs=$3 scratch=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$scratch"
mkdir -p "$scratch/kept"
# The harnesses write their inputs to files and the saves sync them: on a memory file system
# that costs nothing, on a disk milliseconds per input.
work=$(mktemp -d "${VEXLO_FUZZ_WORK:-/dev/shm}/vexlo-fuzz.XXXXXX" 2>/dev/null || true)
[ -n "$work" ] || { work=$scratch/work; mkdir -p "$work"; }
trap 'rm -rf "$work"' EXIT
flags=(-runs="$runs" -seed=1 -timeout=30 -rss_limit_mb=2560 -artifact_prefix="$scratch/"
    -print_final_stats=1)
[ -f "$here/dict/$name.dict" ] && flags+=(-dict="$here/dict/$name.dict")
cd "$work"
"$bin" "${flags[@]}" "$scratch/kept" "$here/corpus/$name"
