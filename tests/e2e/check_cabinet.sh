#!/usr/bin/env bash
# The device cabinet the build put into the installer: whole by cabextract's test, its descriptor
# decoded as declaring the ARM processor, the six files, three folders and two shortcuts with no
# disagreement between its parts, and its members the very device programs (the handheld tree's ARM
# builds) and sample layouts.
#   check_cabinet.sh CAB TARVIN-CAB PROGRAMS-DIR LAYOUTS-DIR
set -euo pipefail
[[ $# -eq 4 ]] || { echo "usage: check_cabinet.sh CAB TARVIN-CAB PROGRAMS-DIR LAYOUTS-DIR" >&2; exit 2; }
cab=$1 tool=$2 programs=$3 layouts=$4
status=0
check() {
  if eval "$1"; then echo "ok: $2"; else echo "FAIL: $2"; status=1; fi
}

check 'cabextract -q -t "$cab" >/dev/null' "cabextract -t finds every member whole"
shown=$("$tool" show "$cab") || status=1
for line in "processor: 2577 (ARM)" "processor: \"2577\"" "files: 6 " "dirs: 3 " "shortcuts: 2 " "registry keys: 0 " "checks: ok"; do
  check 'grep -qF "$line" <<<"$shown"' "the decoded descriptor says \"$line\""
done

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cabextract -q -d "$out" "$cab"
while read -r member source; do
  check 'cmp -s "$out/$member" "$source"' "$member is $(basename "$source")"
done <<EOF2
00Tarvin.001 $programs/Tarvin.exe
TARVIN~1.002 $programs/TarvinSettings.exe
TARVIN~1.003 $programs/TarvinScan.exe
TARVIN~1.999 $programs/TarvinSetupDLL.dll
SIMPLE~1.004 $layouts/Simple Sample.TVL
RUSSIA~1.005 $layouts/Russian Default.TVL
RUSSIA~1.006 $layouts/Russian, Default Smartphone.TVL
EOF2
exit "$status"
