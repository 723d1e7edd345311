#!/usr/bin/env bash
# Fails when files include each other in a circle: a file's .h and .cpp count as one unit, and
# unit A reaching unit B through its includes while B reaches back to A is a circle, however
# long the way round. A circle means neither file can be read, tested or changed without the
# other. Depends only on grep, sed and coreutils' tsort. Usage: tools/check_circles.sh [root]
set -euo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
cd "$root"

# Every source file of the checkout, without build trees and the checks' own fixtures.
mapfile -t files < <(find . -type d \( -name 'build*' -o -name fixtures -o -name .git \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)

edges=$(
    for file in "${files[@]}"; do
        unit=${file%.*}
        echo "$unit $unit" # a unit with no includes still counts
        sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file" |
            while IFS= read -r target; do
                # Paths are written from the root; a bare name is beside the including file.
                if [ -f "$target" ]; then
                    path=$target
                elif [ -f "$(dirname "$file")/$target" ]; then
                    path=$(dirname "$file")/$target
                else
                    continue # generated at build time
                fi
                echo "$unit ${path%.*}"
            done
    done
)

# tsort names the units of each circle it meets on stderr, one circle after a heading line.
report=$(tsort <<<"$edges" 2>&1 >/dev/null || true)
if [ -n "$report" ]; then
    awk '/input contains a loop/ { if (c) print "    " c " -> " first; c = ""; next }
         { sub(/^tsort: /, ""); if (c == "") { c = $0; first = $0 } else c = c " -> " $0 }
         END { if (c) print "    " c " -> " first }' <<<"$report" >&2
    echo "include circles: FAILED (each line above is a circle of units)" >&2
    exit 1
fi
echo "include circles: none among ${#files[@]} files"
