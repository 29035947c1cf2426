#!/usr/bin/env bash
# Builds the two .deb files (lifegame, and morsegen-pl for morsegen) in a
# build tree, checks them with lintian and checks what each holds, unpacks
# them into a temporary root, asks each program for --help and --version
# without a display, and starts each program there offscreen, twice: the way
# its desktop entry does, from its installed data folder, and the way a user
# in a terminal does, from an empty folder, where it must find its data
# beside the executable. Each must keep its window open without reporting an
# error and end with status 0 on SIGTERM. Then installs the packages with
# apt into a throwaway dpkg database and installation folder: each one
# alone, and morsegen-pl beside a stand-in for Debian's package morsegen,
# which ships /usr/bin/morsegen.
#   packaging/test-package.sh <build tree> <program version> <package version>
# Fails where dpkg-deb is not available (scripts/install-deps installs it):
# a test that cannot run has not passed.
set -uo pipefail

build=${1:?usage: test-package.sh <build tree> <program version> <package version>}
program_version=${2:?usage: test-package.sh <build tree> <program version> <package version>}
package_version=${3:?usage: test-package.sh <build tree> <program version> <package version>}
if ! command -v dpkg-deb >/dev/null 2>&1; then
  echo "FAIL: dpkg-deb is not available; scripts/install-deps installs it (dpkg-dev)"
  exit 1
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each package: its name, the program it holds, and the command that starts
# it. morsegen's command is not morsegen, which Debian's package morsegen
# ships with other functions.
packages=(lifegame morsegen-pl)
declare -A program_of=([lifegame]=lifegame [morsegen-pl]=morsegen)
declare -A command_of=([lifegame]=lifegame [morsegen-pl]=morsegen-pl)

# --- Build ------------------------------------------------------------------
if ! (cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAIL: cpack could not build the packages"
  exit 1
fi
declare -A deb_of
for package in "${packages[@]}"; do
  deb_of[$package]=$(ls "$work"/out/"${package}"_*.deb 2>/dev/null | head -n 1)
  [ -n "${deb_of[$package]}" ] || { cat "$work/cpack.log"; echo "FAIL: cpack wrote no .deb for $package"; exit 1; }
  echo "built $(basename "${deb_of[$package]}")"
done
for deb in "$work"/out/*.deb; do
  case $(basename "$deb") in lifegame_* | morsegen-pl_*) ;; *) fail "cpack wrote a package besides the two: $deb" ;; esac
done

# --- Contents ---------------------------------------------------------------
# check_contents <package>: the files the package must hold, and none of the
# other program's.
check_contents() {
  local package=$1 program=${program_of[$1]} command=${command_of[$1]} deb=${deb_of[$1]} size file
  local contents="$work/$package.contents"
  dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's#^\./#/#' >"$contents"
  expect() { grep -qx -- "$1" "$contents" || fail "$package lacks $1"; }
  expect "/usr/bin/$command"
  grep -q "^/usr/share/metainfo/.*\.$program\.metainfo\.xml$" "$contents" \
    || fail "$package lacks the metainfo of $program"
  grep -q "^/usr/share/applications/.*\.$program\.desktop$" "$contents" \
    || fail "$package lacks the desktop entry of $program"
  for size in 16 22 24 32 48 64 128 256; do
    expect "/usr/share/icons/hicolor/${size}x${size}/apps/$program.png"
  done
  expect "/usr/share/man/man6/$command.6.gz"
  expect "/usr/share/man/pl/man6/$command.6.gz"
  expect "/usr/share/doc/$package/copyright"
  expect "/usr/share/doc/$package/changelog.gz"
  case $program in
    lifegame)
      for file in rules.txt shapelist.txt pacman.bmp shapes/glider.shp shapes/statek.rle shapes/barka.cells; do
        expect "/usr/share/lifegame/$file"
      done
      expect "/usr/share/mime/packages/$package.xml" ;;
    morsegen)
      for file in dot.wav dash.wav silentdot.wav; do
        expect "/usr/share/morsegen/$file"
      done
      # The name Debian's package morsegen installs its program under.
      ! grep -qx /usr/bin/morsegen "$contents" || fail "$package ships /usr/bin/morsegen" ;;
  esac
  local other
  for other in lifegame morsegen; do
    [ "$other" = "$program" ] && continue
    ! grep -q -e "/$other\.png$" -e "^/usr/share/$other/" -e "\.$other\.desktop$" "$contents" \
      || fail "$package holds files of $other"
  done

  [ "$(dpkg-deb -f "$deb" Version)" = "$package_version" ] \
    || fail "$package has version $(dpkg-deb -f "$deb" Version), not $package_version"
  local depends recommends needed wanted
  depends=$(dpkg-deb -f "$deb" Depends)
  needed=(libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core)
  [ "$program" = morsegen ] && needed+=(libsdl2-2.0-0 libpulse0)
  for wanted in "${needed[@]}"; do
    [[ ",$depends," == *"$wanted"* ]] || fail "Depends of $package does not name $wanted: $depends"
  done
  [ "$program" = lifegame ] && [[ "$depends" == *libsdl2* ]] && fail "lifegame depends on SDL2, which only morsegen uses"
  recommends=$(dpkg-deb -f "$deb" Recommends)
  for wanted in qt6-translations-l10n qt6-wayland; do
    [[ ", $recommends," == *", $wanted,"* ]] || fail "Recommends of $package does not name $wanted: $recommends"
  done
}
for package in "${packages[@]}"; do
  check_contents "$package"
done

# --- lintian ------------------------------------------------------------------
# No error and no warning; a warning that cannot be fixed is overridden in
# packaging/<package>.lintian-overrides with its reason.
if command -v lintian >/dev/null 2>&1; then
  # One run for both: lintian's start-up is most of its time. Each tag it
  # prints names its package.
  if ! lintian --fail-on error,warning "${deb_of[@]}" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log"
    fail "lintian reports errors or warnings"
  fi
else
  echo "note: lintian is not installed; packages not checked"
fi

# --- Unpacked files ---------------------------------------------------------
root="$work/root"
for package in "${packages[@]}"; do
  dpkg-deb -x "${deb_of[$package]}" "$root"
done

# Every icon is as large as the folder it lies in says (PNG width and height
# are the big-endian words at bytes 16 and 20).
png_size() {
  od -An -tu1 -j16 -N8 "$1" | awk '{print $3*256+$4 "x" $7*256+$8}'
}
for icon in "$root"/usr/share/icons/hicolor/*/apps/*.png; do
  folder=$(basename "$(dirname "$(dirname "$icon")")")
  [ "$(png_size "$icon")" = "$folder" ] || fail "$icon is $(png_size "$icon"), not $folder"
done

for package in "${packages[@]}"; do
  program=${program_of[$package]}
  command=${command_of[$package]}
  entry=$(ls "$root"/usr/share/applications/*."$program".desktop)
  # The entry names the real installed locations, not the unpacking root.
  grep -qx "Path=/usr/share/$program" "$entry" || fail "$(basename "$entry"): Path is not /usr/share/$program"
  # lifegame opens the pattern file a file manager hands it.
  exec_line="Exec=/usr/bin/$command"
  [ "$program" = lifegame ] && exec_line="$exec_line %f"
  grep -qx "$exec_line" "$entry" || fail "$(basename "$entry"): Exec is not ${exec_line#Exec=}"
  grep -qx "Icon=$program" "$entry" || fail "$(basename "$entry"): Icon is not $program"
  if command -v desktop-file-validate >/dev/null 2>&1; then
    desktop-file-validate "$entry" || fail "desktop-file-validate rejects $(basename "$entry")"
  else
    echo "note: desktop-file-validate is not installed; entry not validated"
  fi
  metainfo=$(ls "$root"/usr/share/metainfo/*."$program".metainfo.xml)
  grep -q "<binary>$command</binary>" "$metainfo" || fail "$(basename "$metainfo") does not name the command $command"
  # The manual pages carry the version the program shows.
  for page in "$root/usr/share/man/man6/$command.6.gz" "$root/usr/share/man/pl/man6/$command.6.gz"; do
    zcat "$page" | grep -q "^\.TH .* \"$program $program_version\" " \
      || fail "${page#"$root"} does not give the version $program_version: $(zcat "$page" | grep '^\.TH')"
  done
  # The newest entry of the changelog is the package's version.
  newest=$(zcat "$root/usr/share/doc/$package/changelog.gz" | sed -n '1s/^[^ ]* (\([^)]*\)).*/\1/p')
  [ "$newest" = "$package_version" ] || fail "the changelog's newest entry is $newest, not $package_version"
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
# --version gives the program's own name, also when installed under another;
# --help the command it was started by, as the user types it.
for package in "${packages[@]}"; do
  program=${program_of[$package]}
  binary="$root/usr/bin/${command_of[$package]}"
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$binary" --version 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [ "$out" = "$program $program_version" ] && [ ! -s "$work/err" ] \
    || { cat "$work/err"; fail "$program --version gave status $status and \"$out\""; }
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$binary" --help 2>"$work/err")
  status=$?
  [ "$status" -eq 0 ] && [[ "$out" == "Użycie: ${command_of[$package]} "* ]] && [ ! -s "$work/err" ] \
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

# start_and_stop <program> <command> <folder> <what>: runs the program's
# installed command in the folder until it is ready and then two seconds
# more, then asks it to end with SIGTERM. The
# user's and the system's data folders are empty, so that only the working
# directory and the folder beside the executable can hold the data.
start_and_stop() {
  local program=$1 command=$2 folder=$3 what=$4 log="$work/$1.log" pid status
  (cd "$folder" && XDG_DATA_HOME="$work/xdg-home" XDG_DATA_DIRS="$work/xdg-dirs" \
     exec "$root/usr/bin/$command") >"$log" 2>&1 &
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
for package in "${packages[@]}"; do
  program=${program_of[$package]}
  command=${command_of[$package]}
  start_and_stop "$program" "$command" "$root/usr/share/$program" "from /usr/share/$program"
  start_and_stop "$program" "$command" "$work/empty" "from an empty folder"
done

# --- Installing with apt --------------------------------------------------------
# apt and dpkg work on a copy of this system's package database, so that the
# packages' dependencies count as installed, and unpack into a folder of
# their own: the system's own files and database are not touched, and
# nothing is left behind. The copy keeps the installed packages' file lists
# (dpkg checks a new package's files against them), but no maintainer
# scripts and no trigger interests, which would run the system's packages'
# scripts; apt knows no package source besides the .deb files it is given,
# so it can fetch nothing. Needs root, or fakeroot.
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v fakeroot >/dev/null 2>&1; then
  as_root=(fakeroot)
else
  fail "installing needs root or fakeroot"
  as_root=(false)
fi

# new_sandbox: a fresh copy of the database and an empty installation
# folder, in $sandbox.
sandbox=""
new_sandbox() {
  sandbox=$(mktemp -d "$work/sandbox.XXXX")
  local admin="$sandbox/admin"
  mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$sandbox/inst" "$sandbox/none" \
    "$sandbox/apt/state/lists/partial" "$sandbox/apt/cache/archives/partial" "$sandbox/apt/log"
  cp /var/lib/dpkg/status "$admin/"
  if [ -f /var/lib/dpkg/arch ]; then cp /var/lib/dpkg/arch "$admin/"; fi
  find /var/lib/dpkg/info -maxdepth 1 \( -name '*.list' -o -name '*.md5sums' \) -exec cp -t "$admin/info" {} +
  cat >"$sandbox/apt.conf" <<CONF
Dir::Etc::main "/dev/null";
Dir::Etc::parts "$sandbox/none";
Dir::Etc::sourcelist "/dev/null";
Dir::Etc::sourceparts "$sandbox/none";
Dir::Etc::preferences "/dev/null";
Dir::Etc::preferencesparts "$sandbox/none";
Dir::State "$sandbox/apt/state";
Dir::State::status "$admin/status";
Dir::Cache "$sandbox/apt/cache";
Dir::Log "$sandbox/apt/log";
DPkg::Options { "--admindir=$admin"; "--instdir=$sandbox/inst"; "--force-unsafe-io"; "--log=$sandbox/dpkg.log"; };
DPkg::Use-Pty "false";
APT::Install-Recommends "false";
APT::Sandbox::User "root";
CONF
}

# sandbox_apt <arguments>: apt-get in the sandbox, answering yes; its output
# in $sandbox/apt.log, also shown when it fails.
sandbox_apt() {
  APT_CONFIG="$sandbox/apt.conf" "${as_root[@]}" apt-get -y -q "$@" >"$sandbox/apt.log" 2>&1
  local status=$?
  [ "$status" -eq 0 ] || { grep -v 'Reading database' "$sandbox/apt.log"; fail "apt-get $* ended with status $status"; }
  return "$status"
}
# sandbox_status <package>: dpkg's state of the package in the sandbox
# ("ii" installed), empty for a package dpkg does not know.
sandbox_status() {
  dpkg-query --admindir="$sandbox/admin" -W -f '${db:Status-Abbrev}' "$1" 2>/dev/null | tr -d ' '
}
# sandbox_clean <when>: dpkg has nothing half-done in the sandbox.
sandbox_clean() {
  local audit
  audit=$(dpkg --admindir="$sandbox/admin" --audit 2>&1)
  [ -z "$audit" ] || fail "dpkg's database is not clean $1: $audit"
}
# expect_version <package> <binary>: the installed command answers --version.
expect_version() {
  local program=${program_of[$1]} out
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$2" --version 2>&1)
  [ "$out" = "$program $program_version" ] || fail "installed $2 --version gave \"$out\""
}

# The stand-in for Debian's package morsegen: its name and version, and its
# program /usr/bin/morsegen, a script that names itself.
standin="$work/standin"
mkdir -p "$standin/DEBIAN" "$standin/usr/bin"
printf '#!/bin/sh\necho "stand-in morsegen"\n' >"$standin/usr/bin/morsegen"
chmod 755 "$standin/usr/bin/morsegen"
cat >"$standin/DEBIAN/control" <<CONTROL
Package: morsegen
Version: 0.2.1-4
Architecture: all
Maintainer: Package test <test@example.invalid>
Description: stand-in for the package morsegen
 Ships /usr/bin/morsegen, as that package does.
CONTROL
standin_deb="$work/morsegen_0.2.1-4_all.deb"
dpkg-deb --root-owner-group --build "$standin" "$standin_deb" >/dev/null || fail "could not build the stand-in package"

# Each package installs alone, its command answers from the installed path,
# and a purge leaves nothing behind.
for package in "${packages[@]}"; do
  new_sandbox
  before=$failures
  if sandbox_apt install "${deb_of[$package]}"; then
    [ "$(sandbox_status "$package")" = ii ] || fail "$package is not installed after apt installed it alone"
    expect_version "$package" "$sandbox/inst/usr/bin/${command_of[$package]}"
    sandbox_apt purge "$package"
    state=$(sandbox_status "$package")
    [ -z "$state" ] || [ "$state" = un ] || fail "$package is still known to dpkg after a purge: $state"
    left=$(find "$sandbox/inst" -not -type d)
    [ -z "$left" ] || fail "purging $package left files: $left"
  fi
  sandbox_clean "after installing and purging $package alone"
  [ "$failures" -eq "$before" ] && echo "$package installed alone and purged"
done

# Beside the stand-in, in either order: both stay installed, each with its
# own program, and apt removes nothing.
for order in "standin ours" "ours standin"; do
  new_sandbox
  before=$failures
  for step in $order; do
    if [ "$step" = standin ]; then
      sandbox_apt install "$standin_deb" || break
    else
      sandbox_apt install "${deb_of[morsegen-pl]}" || break
    fi
    if grep -q 'REMOVED' "$sandbox/apt.log"; then
      grep -v 'Reading database' "$sandbox/apt.log"
      fail "apt removed a package to install the $step package ($order)"
    fi
  done
  [ "$(sandbox_status morsegen)" = ii ] || fail "the stand-in morsegen is not installed ($order)"
  [ "$(sandbox_status morsegen-pl)" = ii ] || fail "morsegen-pl is not installed ($order)"
  cmp -s "$standin/usr/bin/morsegen" "$sandbox/inst/usr/bin/morsegen" \
    || fail "/usr/bin/morsegen is not the stand-in's program ($order)"
  expect_version morsegen-pl "$sandbox/inst/usr/bin/${command_of[morsegen-pl]}"
  sandbox_clean "with the stand-in morsegen and morsegen-pl ($order)"
  sandbox_apt purge morsegen morsegen-pl
  sandbox_clean "after purging both ($order)"
  [ "$failures" -eq "$before" ] && echo "morsegen-pl installed beside the stand-in morsegen ($order)"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package test passed"
