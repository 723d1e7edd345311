# Shared by the package tests: building one package with CPack, lintian's verdict, and the check
# that every library a packaged program links comes from a package its Depends names.
set -u

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# build_package BUILD OUT COMPONENT NAME: makes OUT/NAME_<version>_amd64.deb, sets DEB.
build_package() {
    cpack --config "$1/CPackConfig.cmake" -G DEB -B "$2" -D CPACK_COMPONENTS_ALL="$3" \
        >"$2/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$2/cpack.log")"
    local debs=("$2/$4"_*_amd64.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single $4_<version>_amd64.deb: ${debs[*]}"
    DEB=${debs[0]}
}

# lintian_clean DEB REPORT: fails on any error or warning, and names the tags a distribution
# would reject a package for.
lintian_clean() {
    command -v lintian >/dev/null || fail "lintian is not installed (tools/setup.sh installs it)"
    lintian --no-cfg --pedantic -I "$1" >"$2" 2>&1
    grep -q '^[EW]: ' "$2" && fail "lintian on ${1##*/}: $(grep '^[EW]: ' "$2")"
    local tag
    for tag in no-copyright-file no-changelog uncompressed-manual-page \
        package-section-games-but-contains-no-game extended-description-line-too-long; do
        grep -q " $tag" "$2" && fail "lintian on ${1##*/}: $tag"
    done
    return 0
}

# depends_cover_libraries DEB PROGRAM: every library PROGRAM links is owned by a package that
# DEB's Depends names (one dpkg query for all: merged /usr records a library under either path).
depends_cover_libraries() {
    local depends needed lib path pkg owners paths=()
    depends=" $(dpkg-deb --field "$1" Depends | tr ',|' '  ' | sed 's/([^)]*)//g') "
    needed=$(objdump -p "$2" | awk '$1 == "NEEDED" { print $2 }')
    [ -n "$needed" ] || fail "objdump found no linked libraries in $2"
    for lib in $needed; do
        path=$(ldconfig -p | awk -v l="$lib" '$1 == l && /x86-64/ { print $NF; exit }')
        [ -n "$path" ] || fail "cannot find $lib on this machine"
        paths+=("$path" "/usr${path#/usr}" "${path#/usr}")
    done
    owners=$(dpkg -S "${paths[@]}" 2>/dev/null)
    for lib in $needed; do
        pkg=$(awk -v l="/$lib" 'substr($NF, length($NF) - length(l) + 1) == l { sub(/:.*/, "", $1); print $1; exit }' <<<"$owners")
        [ -n "$pkg" ] || fail "no package owns $lib"
        [[ $depends == *" $pkg "* ]] || fail "${2##*/} links $lib from $pkg, which Depends lacks"
    done
}
