#!/usr/bin/env bash
# The Debian package made by `cpack -G DEB`: its name, its dependencies (every library the game
# links belongs to a listed package, and the fonts are there), its contents (the launcher in
# /usr/games, the game, every generated asset, the desktop files, copyright and changelog, no score
# service and no build leftovers), and lintian's verdict: no error and no warning.
BUILD=$1
OUT=$2
source "$(dirname "$0")/package_lib.bash"
rm -rf "$OUT"
mkdir -p "$OUT"

build_package "$BUILD" "$OUT" game vexalith
deb=$DEB

dpkg-deb --info "$deb" >"$OUT/info.txt" || fail "dpkg-deb --info"
grep -qx ' Package: vexalith' "$OUT/info.txt" || fail "package name"
grep -q '^ Depends: ' "$OUT/info.txt" || fail "no Depends in: $(cat "$OUT/info.txt")"
depends=" $(dpkg-deb --field "$deb" Depends | tr ',' ' ') "
for want in libsdl2-2.0-0 libopenal1 libalut0 libfreetype6 libcurl4 fonts-liberation2; do
    [[ $depends == *" $want "* ]] || fail "Depends lacks $want: $depends"
done

# Every library the shipped game links comes from a package in Depends.
dpkg-deb -x "$deb" "$OUT/tree"
game=$OUT/tree/usr/libexec/vexalith/vexlo
[ -x "$game" ] || fail "no game in the package"
depends_cover_libraries "$deb" "$game"

# The contents: the whole generated demo_data and the desktop's files, nothing else of the build.
(cd "$OUT/tree" && find . -type f | sort) >"$OUT/files.txt"
for want in ./usr/games/vexalith ./usr/share/applications/org.vexalith.Vexalith.desktop \
    ./usr/share/metainfo/org.vexalith.Vexalith.metainfo.xml ./usr/share/man/man6/vexalith.6.gz \
    ./usr/share/doc/vexalith/copyright ./usr/share/doc/vexalith/changelog.gz \
    ./usr/share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/vexalith.png; do
    grep -qxF "$want" "$OUT/files.txt" || fail "the package lacks $want"
done
(cd "$BUILD/game/demo_data" && find . -type f ! -name .stamp | sed 's|^\./|./usr/share/vexalith/demo_data/|' | sort) \
    >"$OUT/assets.txt"
missing=$(comm -23 "$OUT/assets.txt" "$OUT/files.txt")
[ -z "$missing" ] || fail "assets missing from the package: $missing"
! grep -q -e '\.stamp$' -e 'vexlo-scores' "$OUT/files.txt" || fail "build leftovers or the score service packaged"
# The launcher in /usr/games still finds the game and its data.
"$OUT/tree/usr/games/vexalith" --version | grep -qx 'Vexalith [0-9.]*' || fail "the packaged launcher's --version"
zcat "$OUT/tree/usr/share/doc/vexalith/changelog.gz" | head -1 |
    grep -q "^vexalith ($(dpkg-deb --field "$deb" Version)) " || fail "the changelog does not start with this version"

# lintian: no error and no warning; info and pedantic tags are listed in the README with why
# they stay.
lintian_clean "$deb" "$OUT/lintian.txt"
echo "deb_package: ok"
