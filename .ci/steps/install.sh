#!/bin/sh
# Installs the game into a temporary prefix, plays it there as a user whose
# HOME and XDG directories are temporary too (a new character saved, then
# loaded back), and checks that nothing was written under the prefix and that
# the player's files went to the XDG directories.
set -eu
cd "$(dirname "$0")/../.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
make build </dev/null >/dev/null
cmake --install build/release --prefix "$tmp/prefix" >/dev/null
game="$tmp/prefix/games/duskdelve"
test -x "$game"
test -f "$tmp/prefix/share/man/man6/duskdelve.6"
for raw in limits terrain object monster p_class quest; do
  test -f "$tmp/prefix/share/duskdelve/data/jp/$raw.raw"
done
for dir in apex save user; do
  if [ -e "$tmp/prefix/share/duskdelve/$dir" ]; then echo "install: $dir/ was installed into the data tree"; exit 1; fi
done
chmod -R a-w "$tmp/prefix"
touch "$tmp/marker"
sleep 1

mkdir "$tmp/home"
run() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME -u XDG_CACHE_HOME HOME="$tmp/home" "$@"; }
run "$game" --showpaths > "$tmp/paths"
grep -q '^mode  installed$' "$tmp/paths"
grep -q "^save  $tmp/home/.local/share/duskdelve/save$" "$tmp/paths"

printf 'a\na\na\n\\r\nInstaller\\r\n\\r\n^S\n' > "$tmp/new.keys"
run "$game" --headless --new --seed 7 --keys "$tmp/new.keys" --screen "$tmp/new.screen"
grep -q '終了' "$tmp/new.screen"
save="$tmp/home/.local/share/duskdelve/save/Installe"
test -f "$save"
test -f "$tmp/home/.local/share/duskdelve/scores/scores.raw"
test -d "$tmp/home/.config/duskdelve"
test "$(stat -c %a "$tmp/home/.local/share/duskdelve/save")" = 700

printf '@screen\n' > "$tmp/load.keys"
run "$game" --headless --keys "$tmp/load.keys" --screen "$tmp/load.screen" "$save"
grep -q 'レベル' "$tmp/load.screen"
# The shipped caches were current: nothing was compiled for this player.
if [ -n "$(ls "$tmp/home/.cache/duskdelve/data")" ]; then echo "install: the shipped caches were rebuilt"; exit 1; fi

# XDG variables move the player's files.
XDG_DATA_HOME="$tmp/xdg" HOME="$tmp/home" "$game" --headless --new --seed 7 --keys "$tmp/new.keys" --screen "$tmp/xdg.screen"
test -f "$tmp/xdg/duskdelve/save/Installe"

chmod -R u+w "$tmp/prefix"
changed=$(find "$tmp/prefix" -newer "$tmp/marker" | head -5)
if [ -n "$changed" ]; then echo "install: the game wrote under its prefix:"; echo "$changed"; exit 1; fi
echo "install: installed game keeps every player file under HOME"
