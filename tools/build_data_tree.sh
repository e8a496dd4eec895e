#!/bin/sh
# Converts the UTF-8 masters under SRC into the runtime data tree DEST (code page 932).
# Text files are converted with iconv; a character CP932 cannot hold fails the build.
# Other files (sounds, bitmaps) are copied as they are.
set -eu
src=$1
dest=$2
mkdir -p "$dest"
for d in apex data/jp edit/jp file/jp help/jp save pref user xtra xtra/sound xtra/help; do
  mkdir -p "$dest/$d"
done
cd "$src"
find . -type f ! -name '.gitkeep' | while read -r f; do
  out="$dest/${f#./}"
  mkdir -p "$(dirname "$out")"
  case "$f" in
    *.txt|*.prf|*.hlp|*.cfg|*.squ)
      if ! iconv -f UTF-8 -t CP932 "$f" > "$out.tmp"; then
        rm -f "$out.tmp"
        echo "build_data_tree: $f holds a character code page 932 cannot encode" >&2
        exit 1
      fi
      if cmp -s "$out.tmp" "$out" 2>/dev/null; then rm -f "$out.tmp"; else mv "$out.tmp" "$out"; fi
      ;;
    *)
      if ! cmp -s "$f" "$out" 2>/dev/null; then cp "$f" "$out"; fi
      ;;
  esac
done
touch "$dest/.stamp"
