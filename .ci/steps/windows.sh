#!/bin/sh
# The Windows build, tried for real: cross-builds Duskdelve.exe with MinGW-w64
# (make windows), starts it under Wine on a virtual X display, drives it with
# xdotool through its menus (tile width, a sub-window, the help command's
# missing-file messages, a new game, a few keys, Exit), then checks the exit
# status and the settings file it wrote on exit, and keeps a screenshot in the
# build tree (build/windows/wine-screenshot.png).
# Skips, saying so, only when the packages it needs cannot be installed.
set -eu
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${WINDOWS_BUILD_DIR:-$root/build/windows}
say() { echo "windows: $*"; }
fail() {
  echo "windows: FAILED: $*" >&2
  exit 1
}

# --- packages -----------------------------------------------------------------
need=""
for pkg in g++-mingw-w64-x86-64 wine wine64 xvfb xdotool imagemagick fonts-ipafont-gothic sox; do
  dpkg -s "$pkg" >/dev/null 2>&1 || need="$need $pkg"
done
if [ -n "$need" ]; then
  say "installing$need"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  if ! { timeout 600 $SUDO apt-get update </dev/null >/dev/null &&
         timeout 1200 $SUDO apt-get install -y --no-install-recommends $need </dev/null >/dev/null; }; then
    say "skipped: the packages$need could not be installed"
    exit 0
  fi
fi
WINE=$(command -v wine || command -v wine64 || true)
[ -n "$WINE" ] || { [ -x /usr/lib/wine/wine64 ] && WINE=/usr/lib/wine/wine64; }
[ -n "$WINE" ] || fail "no wine program after installing wine"

# --- build ----------------------------------------------------------------------
say "cross-building"
mkdir -p "$build"
log=$build/make-windows.log
timeout 1500 make windows WINBUILD="$build" </dev/null >"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "make windows"; }
dist=$build/Duskdelve
[ -f "$dist/Duskdelve.exe" ] && [ -d "$dist/lib/edit/jp" ] && [ -f "$dist/lib/xtra/sound/sound.cfg" ] ||
  fail "make windows did not lay out Duskdelve.exe beside its lib/ tree"

# The sound script still makes every file the configuration names.
work=$(mktemp -d)
timeout 120 sh tools/make_sounds.sh "$work/sounds" >/dev/null 2>&1 || fail "tools/make_sounds.sh"
for f in $(sed -n 's/^[a-z_]* *= *//p' lib/xtra/sound/sound.cfg); do
  [ -s "$work/sounds/$f" ] || fail "tools/make_sounds.sh did not make $f"
done

# --- a virtual display and a Wine prefix of our own ------------------------------
xvfb_pid=""
wine_started=""
cleanup() {
  if [ -n "$wine_started" ]; then WINEPREFIX="$work/prefix" timeout 30 wineserver -k >/dev/null 2>&1 || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

n=90
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=":$n"
export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wait_until() { # SECONDS COMMAND...: true once COMMAND succeeds
  limit=$(($1 * 4))
  shift
  i=0
  while ! "$@" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -le "$limit" ] || return 1
    sleep 0.25
  done
}
wait_until 20 xdotool getmouselocation || fail "Xvfb did not start"
wine_started=yes
say "preparing a Wine prefix"
timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot"
# Menus and message boxes in a Japanese-capable face.
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2"; do
  timeout 60 "$WINE" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d IPAGothic /f >/dev/null 2>&1 || true
done
timeout 60 wineserver -w || true

# --- run and drive the program ---------------------------------------------------
run=$work/run
cp -R "$dist" "$run"
(
  set +e
  cd "$run" || exit
  "$WINE" Duskdelve.exe >"$work/wine.log" 2>&1
  echo $? >"$work/status"
) &
exited() { [ -f "$work/status" ]; }
window() { xdotool search --name "$1"; }
key() { # one key, then a pause for the program to answer
  xdotool key "$1"
  sleep "${2:-1}"
}
# Answers a warning box; false when none came.
dismiss_warning() {
  wait_until 15 window '警告！' || return 1
  key Return 1.5
}

say "waiting for the main window and the game data"
wait_until 90 window '日本語版Duskdelve' || fail "the main window did not appear"
wait_until 120 test -f "$run/lib/data/jp/quest.raw" || fail "the game data was not loaded (no raw caches)"
sleep 2
exited && fail "the program ended at start-up ($(cat "$work/status"))"
xdotool windowfocus "$(window '日本語版Duskdelve' | head -n 1)" 2>/dev/null || true

# Window > tile width + > main window.
key alt+w 0.7; key Down 0.3; key Down 0.3; key Down 0.3; key Right 0.5; key Return 1.5
# Help > contents: no help file, so two warnings.
key alt+h 0.7; key c 1.5
dismiss_warning || fail "no warning for the missing help file"
dismiss_warning || fail "no second warning pointing to the in-game help"
# File > New, then a special key (Shift-F1, swallowed without a macro).
key alt+f 0.7; key n 4
exited && fail "the program ended after New ($(cat "$work/status"))"
key shift+F1 1
import -window root "$build/wine-screenshot.png" || fail "no screenshot"
# The window's cells, below its menu bar, for the check that something was drawn.
geometry=$(xdotool getwindowgeometry --shell "$(window '日本語版Duskdelve' | head -n 1)") || fail "the main window has gone"
eval "$geometry"
cells="${WIDTH}x$((HEIGHT - 30))+${X}+$((Y + 30))"
# Window > show > sub-window 1 (after the screenshot, which it would cover).
key alt+w 0.7; key Right 0.5; key Down 0.3; key Return 1.5

# File > Exit. Before the character is ready this quits at once; at a command
# the save runs first, and since it cannot succeed yet the program must stay.
key alt+f 0.7; key x 1
exit_or_warning() { exited || window '警告！'; }
wait_until 60 exit_or_warning || fail "Exit neither quit nor said why it stayed"
if ! exited; then
  key Return 2
  exited && fail "the program quit although the save had failed"
  say "the failed save kept the game open; quitting with the Quit command"
  key Q 1.5; key y 1.5; key at 3
fi
wait_until 60 exited || fail "the program did not end"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"

# --- what it wrote ----------------------------------------------------------------
ini=$run/Duskdelve.exe.INI
[ -f "$ini" ] || fail "no settings file was written on exit"
value() { # SECTION KEY
  tr -d '\r' <"$ini" | awk -v s="[$1]" -v k="$2" -F= '/^\[/ { inside = ($0 == s) } inside && $1 == k { print $2; exit }'
}
check() { # SECTION KEY EXPECTED
  got=$(value "$1" "$2")
  [ "$got" = "$3" ] || fail "settings file: [$1] $2 is '$got', expected '$3'"
}
check Grimhal Graphics 2
check Grimhal Sound 0
check Term-0 TileWid 9
check Term-0 TileHgt 15
check Term-0 NumCols 80
check Term-0 NumRows 24
check Term-0 Visible 1
check Term-1 Visible 1
check Term-2 Visible 0
[ -n "$(value Term-0 Font)" ] || fail "settings file: no font for the main window"
cp "$ini" "$build/wine-settings.ini"

CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert
mean=$("$CONVERT" "$build/wine-screenshot.png" -crop "$cells" +repage -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.002) }' || fail "the game drew nothing in the main window (mean $mean over $cells)"
say "passed: the program ran under Wine, answered its menus and wrote its settings (screenshot $build/wine-screenshot.png)"
