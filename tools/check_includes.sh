#!/usr/bin/env bash
# Fails when a game folder includes a folder above it. The layers, top to bottom:
#   shell → frontend → game → persist, online → world, particles, audio → state → render
#   → d3dutil → platform → rules
# A folder may include itself and anything below it; folders on one layer do not include each
# other. Usage: tools/check_includes.sh [source root]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}

declare -A layer=(
    [rules]=0 [platform]=1 [d3dutil]=2 [render]=3 [state]=4
    [world]=5 [particles]=5 [audio]=5
    [persist]=6 [online]=6
    [game]=7 [frontend]=8 [shell]=9
)

bad=0
for dir in "${!layer[@]}"; do
    [ -d "$root/$dir" ] || continue
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^/"]*\)\/.*/\1/p' <<<"${rest#*:}")
        [ -n "$target" ] || continue
        [ -n "${layer[$target]+x}" ] || continue # not a game folder (e.g. a generated file)
        [ "$target" = "$dir" ] && continue
        if ((layer[$target] >= layer[$dir])); then
            echo "${file#$root/}:$line: $dir/ includes $target/, which is not below it" >&2
            bad=1
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$dir" \
        --include='*.h' --include='*.cpp' || true)
done

# The score service is a program of its own: of the game's code it shares only the protocol and
# the rules, which it replays daily runs with.
if [ -d "$root/service" ]; then
    while IFS= read -r hit; do
        target=$(sed -n 's/^[^:]*:[0-9]*:[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$hit")
        folder=${target%%/*}
        [ -n "${layer[$folder]+x}" ] || continue
        [ "$target" = online/score_protocol.h ] && continue
        [ "$folder" = rules ] && continue
        echo "${hit%%:*}: the score service includes $target; it may share only online/score_protocol.h and rules/" >&2
        bad=1
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/service" \
        --include='*.h' --include='*.cpp' || true)
fi

if ((bad)); then
    echo "include layers: FAILED" >&2
    exit 1
fi
echo "include layers: every include points down"
