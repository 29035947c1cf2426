#!/usr/bin/env bash
# Builds the .deb in a build tree, checks it with lintian and checks what it
# holds, unpacks it into a temporary root, asks each program for --help and
# --version without a display, and starts each program there offscreen,
# twice: the way its desktop entry does, from its installed data folder, and
# the way a user in a terminal does, from an empty folder, where it must find
# its data beside the executable. Each must keep its window open without
# reporting an error and end with status 0 on SIGTERM.
#   packaging/test-package.sh <build tree>
# Fails where dpkg-deb is not available (scripts/install-deps installs it):
# a test that cannot run has not passed.
set -uo pipefail

build=${1:?usage: test-package.sh <build tree>}
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "FAIL: dpkg-deb is not available; scripts/install-deps installs it (dpkg-dev)"
  exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# --- Build ------------------------------------------------------------------
if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the package"
  exit 1
fi
deb=$(ls "$work"/out/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { cat "$work/cpack.log"; echo "FAIL: cpack wrote no .deb"; exit 1; }
echo "built $(basename "$deb")"

# --- Contents ---------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./#/#' >"$work/contents"
expect() {
  grep -qx -- "$1" "$work/contents" || fail "the package lacks $1"
}
for program in lifegame morsegen; do
  expect "/usr/bin/$program"
  grep -q "^/usr/share/metainfo/.*\.$program\.metainfo\.xml$" "$work/contents" \
    || fail "the package lacks the metainfo of $program"
  grep -q "^/usr/share/applications/.*\.$program\.desktop$" "$work/contents" \
    || fail "the package lacks the desktop entry of $program"
  for size in 16 22 24 32 48 64 128 256; do
    expect "/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
done
for file in rules.txt shapelist.txt pacman.bmp shapes/glider.shp shapes/statek.rle shapes/barka.cells; do
  expect "/usr/share/lifegame/$file"
done
for program in lifegame morsegen; do
  expect "/usr/share/man/man6/$program.6.gz"
  expect "/usr/share/man/pl/man6/$program.6.gz"
done
expect /usr/share/doc/lifegame-morsegen/copyright
expect /usr/share/doc/lifegame-morsegen/changelog.gz
for file in dot.wav dash.wav silentdot.wav; do
  expect "/usr/share/morsegen/$file"
done

depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libsdl2-2.0-0 qt6-qpa-plugins fonts-dejavu-core; do
  [[ ",$depends," == *"$needed"* ]] || fail "Depends does not name $needed: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
for wanted in qt6-translations-l10n qt6-wayland; do
  [[ ", $recommends," == *", $wanted,"* ]] || fail "Recommends does not name $wanted: $recommends"
done

# --- lintian ------------------------------------------------------------------
# No error and no warning; a warning that cannot be fixed is overridden in
# packaging/lintian-overrides with its reason.
if command -v lintian >/dev/null 2>&1; then
  if ! lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian reports errors or warnings"
  fi
else
  echo "note: lintian is not installed; package not checked"
fi

# --- Unpacked files ---------------------------------------------------------
root="$work/root"
dpkg-deb -x "$deb" "$root"

# Every icon is as large as the folder it lies in says (PNG width and height
# are the big-endian words at bytes 16 and 20).
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'
}
for icon in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  [ "$(png_size "$icon")" = "$folder" ] || fail "$icon is $(png_size "$icon"), not $folder"
done

for entry in "$root"/usr/share/applications/*.desktop; do
  program=$(sed -n 's/^Icon=//p' "$entry")
  # The entry names the real installed locations, not the unpacking root.
  grep -qx "Path=/usr/share/$program" "$entry" || fail "$(basename "$entry"): Path is not /usr/share/$program"
  grep -qx "Exec=/usr/bin/$program" "$entry" || fail "$(basename "$entry"): Exec is not /usr/bin/$program"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
  else
    echo "note: desktop-file-validate is not installed; entry not validated"
  fi
done
for metainfo in "$root"/usr/share/metainfo/*.xml; do
  if command -v appstreamcli >/dev/null 2>&1; then
    appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 \
      || { cat "$work/appstream.log"; fail "appstreamcli rejects $(basename "$metainfo")"; }
  else
    echo "note: appstreamcli is not installed; metainfo not validated"
  fi
done

# --- Command line -----------------------------------------------------------
# --help and --version answer with status 0 and need no display: Qt is told
# to use X11 and there is none, so a program that opened a window would fail.
for program in lifegame morsegen; do
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/$program" --version 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "$program 0.94 RC5" ] && [ ! -s "$work/err" ] \
    || { cat "$work/err"; fail "$program --version gave status $status and \"$out\""; }
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$root/usr/bin/$program" --help 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [[ "$out" == "Użycie: $program "* ]] && [ ! -s "$work/err" ] \
    || { cat "$work/err"; fail "$program --help gave status $status and \"$out\""; }
done

# --- Starting the unpacked programs -----------------------------------------
# catches_sigterm <pid>: the process has installed its SIGTERM handler (bit
# 15 - 1 of the caught-signals mask), so it is past its start-up.
catches_sigterm() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# start_and_stop <program> <folder> <what>: runs it in the folder until it is
# ready and then two seconds more, then asks it to end with SIGTERM. The
# user's and the system's data folders are empty, so that only the working
# directory and the folder beside the executable can hold the data.
start_and_stop() {
  local program=$1 folder=$2 what=$3 log="$work/$1.log" pid status
  (cd "$folder" && XDG_DATA_HOME="$work/xdg-home" XDG_DATA_DIRS="$work/xdg-dirs" \
     exec "$root/usr/bin/$program") >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    catches_sigterm "$pid" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  sleep 2
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; status=$?
    cat "$log"
    fail "$program ended by itself with status $status"
    return
  fi
  kill -TERM "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    cat "$log"
    fail "$program did not end within 5 s of SIGTERM"
    return
  fi
  wait "$pid"; status=$?
  if [ "$status" -ne 0 ]; then
    cat "$log"
    if [ "$status" -eq 143 ]; then
      fail "$program was killed by SIGTERM instead of quitting (platform::QuitOnTerminationSignals not called?)"
    else
      fail "$program ended with status $status after SIGTERM"
    fi
    return
  fi
  if grep -q '^Błąd: ' "$log"; then
    cat "$log"
    fail "$program reported an error"
    return
  fi
  echo "$program started $what and ended cleanly"
}
mkdir -p "$work/xdg-home" "$work/xdg-dirs" "$work/empty"
for program in lifegame morsegen; do
  start_and_stop "$program" "$root/usr/share/$program" "from /usr/share/$program"
  start_and_stop "$program" "$work/empty" "from an empty folder"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package test passed"
