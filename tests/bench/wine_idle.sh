#!/usr/bin/env bash
# What the engine costs while nobody types, under Wine: the real Tarvin.exe (the lab layout, popup
# hint) and a plain idle window (idle-window.exe, a window and its message loop, nothing else) run
# side by side in one Wine prefix on a headless X server; after they settle, the context switches of
# each one's threads (voluntary and involuntary, from /proc) are counted over SECONDS idle seconds
# (default 30). The engine should cost about what the idle window does, plus a switch-key refresh
# every 10 s.
#
#   tests/bench/wine_idle.sh [--bin DIR] [SECONDS]
#
# WINE_IDLE_DEBUG=1 also lists the Wine processes with their threads and context switches.
#
# A report, not a timed test: no figure is judged. The exit code is non-zero only when the run
# failed. DIR is the Windows tree's bin folder: $TARVIN_WIN32_BIN, or build/win32/bin.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
bin=${TARVIN_WIN32_BIN:-$repo/build/win32/bin}
if [[ ${1:-} == --bin ]]; then
  bin=$2
  shift 2
fi
seconds=${1:-30}
settle=8

for program in Tarvin.exe idle-window.exe; do
  if [[ ! -f $bin/$program ]]; then
    echo "error: $bin/$program is missing; build the Windows tree first (bash scripts/build.sh)" >&2
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tarvin-idle.XXXXXX")
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
xvfb_pid=
cleanup() {
  local status=$?
  trap - EXIT INT TERM
  if [[ -d $WINEPREFIX ]]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [[ -n $xvfb_pid ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [[ -s $work/display ]] && break
  sleep 0.1
done
if [[ ! -s $work/display ]]; then
  echo "error: Xvfb gave no display number" >&2
  exit 1
fi
export DISPLAY=:$(head -n 1 "$work/display")
if ! timeout 120 wineboot -i >"$work/wineboot.log" 2>&1; then
  echo "error: wineboot failed:" >&2
  tail -n 20 "$work/wineboot.log" >&2
  exit 1
fi

device=$WINEPREFIX/drive_c/Tarvin
mkdir -p "$device"
cp "$bin/Tarvin.exe" "$bin/idle-window.exe" "$repo/tests/e2e/fixtures/layouts/Lab.TVL" "$device/"
cp "$repo/tests/e2e/fixtures/configs/lab.cfg" "$device/Tarvin.cfg"
(cd "$device" && exec wine 'C:\Tarvin\Tarvin.exe' >"$work/tarvin.log" 2>&1) &
(cd "$device" && exec wine 'C:\Tarvin\idle-window.exe' >"$work/idle.log" 2>&1) &

# The Unix process of a Windows program: its command line names the program.
find_pid() {
  local name=$1 p
  for p in /proc/[0-9]*; do
    if { tr "\0" " " <"$p/cmdline"; } 2>/dev/null | grep -q "^C:\\\\Tarvin\\\\$name"; then
      basename "$p"
      return 0
    fi
  done
  return 1
}

# Voluntary and involuntary context switches of every thread of a process, summed.
switches() {
  local total=0 n
  for n in $(cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {print $2}'); do
    total=$((total + n))
  done
  echo "$total"
}

engine= idle=
for _ in $(seq 200); do
  engine=$(find_pid Tarvin.exe || true)
  idle=$(find_pid idle-window.exe || true)
  [[ -n $engine && -n $idle ]] && break
  sleep 0.1
done
if [[ -z $engine || -z $idle ]]; then
  echo "error: Tarvin.exe or idle-window.exe did not start" >&2
  exit 1
fi
# The start-up hint's second and Wine's own start-up pass first.
sleep "$settle"
if ! kill -0 "$engine" 2>/dev/null || ! kill -0 "$idle" 2>/dev/null; then
  echo "error: Tarvin.exe or idle-window.exe ended early" >&2
  exit 1
fi
engine0=$(switches "$engine") idle0=$(switches "$idle")
if [[ -n ${WINE_IDLE_DEBUG:-} ]]; then
  for p in /proc/[0-9]*; do
    c=$({ tr "\0" " " <"$p/cmdline"; } 2>/dev/null || true)
    [[ $c == *Tarvin* || $c == *idle* || $c == *wine* ]] && echo "$(basename "$p") [$(cat "$p/comm" 2>/dev/null)] $c threads $(ls "$p/task" 2>/dev/null | wc -l) switches $(switches "$(basename "$p")")"
  done
fi
sleep "$seconds"
engine1=$(switches "$engine") idle1=$(switches "$idle")
echo "idle for $seconds s under Wine: context switches of Tarvin.exe $((engine1 - engine0)), of a plain idle window $((idle1 - idle0))"
echo "(Tarvin.exe threads: $(ls /proc/"$engine"/task | wc -l), idle window threads: $(ls /proc/"$idle"/task | wc -l); the engine takes its switch keys again every 10 s)"
