#!/bin/sh
# Runs one scenario script through the headless harness and compares the
# snapshots with NAME.expected beside it. The data tree is copied into a
# temporary directory so the run cannot change the build's tree.
# Set DUSKDELVE_BLESS=1 to rewrite NAME.expected from the actual output.
set -eu
game=$1
script=$2
libdir=$3
expected=${script%.keys}.expected
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cp -R "$libdir" "$tmp/lib"
args=$(sed -n '1s/^#! *//p' "$script")
status=0
# shellcheck disable=SC2086
"$game" --headless --lib "$tmp/lib" --keys "$script" --screen "$tmp/actual" $args 2>"$tmp/stderr" || status=$?
if [ -n "${DUSKDELVE_BLESS:-}" ]; then
  cp "$tmp/actual" "$expected"
  exit 0
fi
want_status=$(sed -n 's/^#status *//p' "$script")
if [ "$status" != "${want_status:-0}" ]; then
  echo "exit status $status, expected ${want_status:-0}" >&2
  cat "$tmp/stderr" >&2
  exit 1
fi
if ! diff -u "$expected" "$tmp/actual"; then
  exit 1
fi
