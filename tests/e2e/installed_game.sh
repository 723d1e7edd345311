#!/usr/bin/env bash
# The game as a player installs it: `cmake --install` into a scratch DESTDIR made read-only, the
# desktop entry and metainfo validated, then the launcher started under Xvfb with HOME and
# XDG_DATA_HOME in scratch folders. The player's directory is made on the first start, keeps a
# saved option and the scores on the second, gains new assets, keeps a damaged options file for
# the game to report, and nothing under the install prefix changes. An unwritable home is refused.
# A run stopped half-way leaves the installed tree read-only; the shared start clears the folder.
chmod -R u+w "$2" 2>/dev/null
source "$(dirname "$0")/lib.bash"
build=$(dirname "$GAME_SRC")

ROOT=$OUT/root
PREFIX=$ROOT/usr
restore_and_stop() {
    chmod -R u+w "$ROOT" "$OUT/ro_home" 2>/dev/null
    stop_display
}
trap restore_and_stop EXIT

DESTDIR=$ROOT cmake --install "$build" --prefix /usr >"$OUT/install.log" || fail "cmake --install"
LAUNCHER=$PREFIX/games/vexalith
[ -x "$LAUNCHER" ] || fail "no launcher in games/"
[ -x "$PREFIX/libexec/vexalith/vexlo" ] || fail "no game in libexec/vexalith/"
cmp -s "$GAME_SRC/demo_data/Options.dat" "$PREFIX/share/vexalith/demo_data/Options.dat" ||
    fail "the default options were not installed"
[ ! -e "$PREFIX/share/vexalith/demo_data/.stamp" ] || fail "the build's stamp was installed"

desktop-file-validate "$PREFIX/share/applications/org.vexalith.Vexalith.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$PREFIX/share/metainfo/org.vexalith.Vexalith.metainfo.xml" \
    >"$OUT/appstream.txt" || fail "appstreamcli validate: $(cat "$OUT/appstream.txt")"
for size in 48 64 128 256; do
    icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/vexalith.png
    [ "$(identify -format '%m %w %h' "$icon" 2>/dev/null)" = "PNG $size $size" ] ||
        fail "icon $size: $(identify "$icon" 2>&1)"
done
zcat "$PREFIX/share/man/man6/vexalith.6.gz" | grep -q "^.TH VEXALITH 6 " || fail "no manual page"

"$LAUNCHER" --version | grep -qxE 'Vexalith [0-9]+(\.[0-9]+)+' || fail "--version"
"$LAUNCHER" --help | grep -q '^Usage: vexalith' || fail "--help"
"$LAUNCHER" --bogus 2>/dev/null
[ $? -eq 2 ] || fail "an unknown option is not refused"

chmod -R a-w "$ROOT"
snapshot() { (cd "$ROOT" && find . -printf '%p %M %s %T@ %l\n' | sort); }
snapshot >"$OUT/before.txt"

start_display
# The launcher and then the game: allow for a busy machine beyond the shared helper's 10 s.
wait_long() { wait_window "$1" || wait_window "$1" || wait_window "$1"; }
export HOME=$OUT/home XDG_DATA_HOME=$OUT/xdg/data
mkdir -p "$HOME"
DIR=$XDG_DATA_HOME/vexalith

# --- First start: the directory is made, the window opens, an option is saved there ---
"$LAUNCHER" 2>"$OUT/first.txt" &
pid=$!
win=$(wait_long Vexalith) || fail "first start: no window ($(cat "$OUT/first.txt"))"
[ -f "$DIR/demo_data/Options.dat" ] && [ ! -L "$DIR/demo_data/Options.dat" ] ||
    fail "no own Options.dat"
[ -d "$DIR/data/Scores" ] || fail "no data/Scores/"
[ "$(readlink "$DIR/demo_data/1")" = "$PREFIX/share/vexalith/demo_data/1" ] || fail "no link to the gems"
[ -f "$DIR/DebugLog.txt" ] || fail "the debug log is not in the game directory"
[ -z "$(ls -A "$HOME")" ] || fail "something was made in HOME although XDG_DATA_HOME is set"

# The title page is up once its first button is drawn.
read -r bx by < <(drawn -0.65 1.1) # on "Dadover Ovod", left of its caption
move 760 40
for _ in $(seq 1 20); do
    shot first_title
    [ "$(green first_title "$bx" "$by")" -gt 30 ] && break
done
[ "$(green first_title "$bx" "$by")" -gt 30 ] || fail "first start: no title page"

# Options: "More...", "Help / About / Options", "Options", "Low", "Save".
read -r mx my < <(centre -0.75 -0.3)
click_at "$mx" "$my"
read -r ox oy < <(centre -0.75 0.1)
click_at "$ox" "$oy"
read -r px py < <(centre 1.141 -2.04)
click_at "$px" "$py"
read -r lx ly < <(centre -2.64 0.65)
click_at "$lx" "$ly"
move 760 40
shot first_options
read -r sx sy < <(centre -2.64 -2.04)
click_at "$sx" "$sy"
printf '800\n600\n500\n1\n1\nEOF\n' | cmp -s - "$DIR/demo_data/Options.dat" ||
    fail "the option was not saved in the game directory: $(cat "$DIR/demo_data/Options.dat")"
kill -TERM "$pid"
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "first start: exit code $EXIT_CODE"

# --- Second start, as after an upgrade: one asset link missing, one left from an old version ---
printf 'ZED' >"$DIR/data/Scores/CG.VXS"
rm "$DIR/demo_data/3"
ln -s "$PREFIX/share/vexalith/demo_data/Gone" "$DIR/demo_data/Gone"
"$LAUNCHER" 2>"$OUT/second.txt" &
pid=$!
win=$(wait_long Vexalith) || fail "second start: no window ($(cat "$OUT/second.txt"))"
printf '800\n600\n500\n1\n1\nEOF\n' | cmp -s - "$DIR/demo_data/Options.dat" || fail "the options were replaced"
[ "$(cat "$DIR/data/Scores/CG.VXS")" = ZED ] || fail "the score table was touched"
[ -L "$DIR/demo_data/3" ] || fail "a new asset did not appear"
[ ! -L "$DIR/demo_data/Gone" ] || fail "the link to a vanished asset stayed"
# The front-end bitmaps came back: a button stands on the title page.
for _ in $(seq 1 20); do
    shot second_title
    [ "$(green second_title "$bx" "$by")" -gt 30 ] && break
done
[ "$(green second_title "$bx" "$by")" -gt 30 ] || fail "no button on the title page"
kill -TERM "$pid"
wait_exit "$pid" 10

# --- A damaged Options.dat: the game's own box, and the file stays as the player left it ---
printf '800\n600\n49\n1\n1\nEOF\n' >"$DIR/demo_data/Options.dat" # a particle level below 50
"$LAUNCHER" 2>"$OUT/damaged.txt" &
pid=$!
box=$(wait_long ERROR) || fail "damaged options: no ERROR box"
xdotool key --window "$box" Return
wait_exit "$pid" 10
[ "$EXIT_CODE" -eq 0 ] || fail "damaged options: exit code $EXIT_CODE"
grep -qxF '[ERROR] Error loading options.dat file!' "$OUT/damaged.txt" || fail "damaged options: box text"
printf '800\n600\n49\n1\n1\nEOF\n' | cmp -s - "$DIR/demo_data/Options.dat" ||
    fail "the damaged options were repaired"

# Installed where the player's own folder belongs (as with the prefix ~/.local): refused.
XDG_DATA_HOME=$PREFIX/share "$LAUNCHER" 2>"$OUT/clash.err"
code=$?
[ "$code" -eq 1 ] && grep -q 'where your own game directory belongs' "$OUT/clash.err" ||
    fail "an install into the game directory was not refused (exit $code)"

snapshot >"$OUT/after.txt"
diff "$OUT/before.txt" "$OUT/after.txt" >"$OUT/prefix_changes.txt" ||
    fail "the install prefix changed: $(head -5 "$OUT/prefix_changes.txt")"

# --- A home that cannot be written: a message, exit 1, nothing made ---
mkdir "$OUT/ro_home"
chmod 555 "$OUT/ro_home"
as_player=()
# Root writes anywhere; the refusal is tried as an ordinary user.
[ "$(id -u)" -ne 0 ] || as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
HOME=$OUT/ro_home "${as_player[@]}" env -u XDG_DATA_HOME "$LAUNCHER" >"$OUT/ro.out" 2>"$OUT/ro.err"
code=$?
[ "$code" -eq 1 ] || fail "unwritable home: exit code $code"
grep -q 'cannot make your game directory' "$OUT/ro.err" || fail "unwritable home: no message ($(cat "$OUT/ro.err"))"
[ -z "$(ls -A "$OUT/ro_home")" ] || fail "unwritable home: something was made"
[ -z "$(find_windows Vexalith)" ] || fail "unwritable home: the game started"
echo "installed_game: ok"
