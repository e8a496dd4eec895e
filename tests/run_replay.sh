#!/bin/sh
# Recordings of real play as regression tests. tests/replay/NAME.keys is a key
# script of a game (its options on a first line "#! ARGS"), NAME.rec the
# recording that game wrote beside its savefile, NAME.expected the screen the
# recording ends on. This checks that
#   1. NAME.rec replays (duskdelve --headless --replay) to its recorded end,
#      showing NAME.expected;
#   2. playing NAME.keys afresh writes a recording that replays to the very
#      screen that game ended on;
#   3. the same recording marked with another version, or with its generator
#      line lost, is refused with a message that says why;
#   4. a recording that no longer reaches its recorded end fails: NAME.rec
#      with another end mark, and NAME.rec with its first key lost.
# DUSKDELVE_BLESS=1 writes NAME.rec and NAME.expected again from NAME.keys
# (after a change that is meant to change how the game plays).
set -eu
game=$1
script=$2
libdir=$3
base=${script%.keys}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -R "$libdir" "$tmp/lib"
args=$(sed -n '1s/^#! *//p' "$script")
fail() {
  echo "$*" >&2
  exit 1
}

# 2. A fresh game and its own recording.
# shellcheck disable=SC2086
"$game" --headless --lib "$tmp/lib" --keys "$script" --screen "$tmp/played" $args 2>"$tmp/stderr" ||
  fail "the game of $script failed: $(cat "$tmp/stderr")"
rec=$(find "$tmp/lib/save" -name '*.rec' | head -n 1)
[ -n "$rec" ] || fail "the game wrote no recording"
grep -q '^@end ' "$rec" || fail "the recording has no end mark"
"$game" --headless --lib "$tmp/lib" --replay "$rec" --screen "$tmp/replayed" 2>"$tmp/replay.err" ||
  fail "the fresh recording does not replay to its end: $(cat "$tmp/replay.err")"
tail -n 24 "$tmp/played" > "$tmp/played.last"
tail -n 24 "$tmp/replayed" > "$tmp/replayed.last"
diff -u "$tmp/played.last" "$tmp/replayed.last" >&2 || fail "the replay shows another final screen"

if [ -n "${DUSKDELVE_BLESS:-}" ]; then
  cp "$rec" "$base.rec"
  cp "$tmp/replayed" "$base.expected"
  exit 0
fi

# 1. The stored recording.
status=0
"$game" --headless --lib "$tmp/lib" --replay "$base.rec" --screen "$tmp/stored" 2>"$tmp/stored.err" || status=$?
[ "$status" = 0 ] || fail "$base.rec replays to another end (status $status): $(cat "$tmp/stored.err")"
diff -u "$base.expected" "$tmp/stored" >&2 || fail "$base.rec replays to another screen"

# 3. Refusals.
sed 's/^version .*/version 0.0.1/' "$rec" > "$tmp/foreign.rec"
status=0
"$game" --headless --lib "$tmp/lib" --replay "$tmp/foreign.rec" >/dev/null 2>"$tmp/foreign.err" || status=$?
[ "$status" = 2 ] || fail "a recording of another version was not refused (status $status)"
grep -q 'version 0.0.1' "$tmp/foreign.err" || fail "the refusal does not name the version: $(cat "$tmp/foreign.err")"
grep -v '^random ' "$rec" > "$tmp/damaged.rec"
status=0
"$game" --headless --lib "$tmp/lib" --replay "$tmp/damaged.rec" >/dev/null 2>"$tmp/damaged.err" || status=$?
[ "$status" = 2 ] || fail "a damaged recording was not refused (status $status)"
grep -q 'damaged recording' "$tmp/damaged.err" || fail "the refusal does not say why: $(cat "$tmp/damaged.err")"

# 4. Another end.
sed 's/^@end [0-9a-f]* /@end 0123456789abcdef /' "$base.rec" > "$tmp/other_end.rec"
awk 'k == 1 { k = 2; next } /^keys$/ { k = 1 } { print }' "$base.rec" > "$tmp/key_lost.rec"
for changed in other_end key_lost; do
  cmp -s "$base.rec" "$tmp/$changed.rec" && fail "$changed: the recording was not changed"
  status=0
  "$game" --headless --lib "$tmp/lib" --replay "$tmp/$changed.rec" >/dev/null 2>"$tmp/$changed.err" || status=$?
  [ "$status" = 1 ] || fail "$changed: a recording that ends differently did not fail (status $status)"
  grep -q 'ends differently' "$tmp/$changed.err" || fail "$changed: the failure does not say why: $(cat "$tmp/$changed.err")"
done
exit 0
