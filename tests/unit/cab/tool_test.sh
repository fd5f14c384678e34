#!/usr/bin/env bash
# tarvin-cab run as a program: tool_test.sh CASE TARVIN_CAB [HOSTILE_CABINET]
# Each case builds from small input files made here and exits non-zero on the first failure.
set -euo pipefail
case_name=$1
tool=$(realpath "$2")
generator=${3:+$(realpath "$3")}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

make_inputs() {
  mkdir -p programs layouts
  for f in Tarvin.exe TarvinSettings.exe TarvinScan.exe TarvinSetupDLL.dll; do printf 'program %s\n' "$f" >"programs/$f"; done
  for f in "Simple Sample.TVL" "Russian Default.TVL" "Russian, Default Smartphone.TVL"; do
    printf 'layout %s\n' "$f" >"layouts/$f"
  done
}

build() { "$tool" build "$1" --programs programs --layouts layouts; }

case $case_name in
cabextract)
  # The container is sound by an independent reader: checksums, order, content.
  make_inputs
  build Tarvin.CAB
  cabextract -t Tarvin.CAB >test.txt || { cat test.txt; fail "cabextract -t"; }
  cabextract -q -l Tarvin.CAB | awk -F'|' 'NR > 2 && NF == 3 { gsub(/^ +| +$/, "", $3); print $3 }' >names.txt
  printf '%s\n' 00Tarvin.000 TARVIN~1.999 RUSSIA~1.006 RUSSIA~1.005 SIMPLE~1.004 TARVIN~1.003 TARVIN~1.002 \
    00Tarvin.001 _setup.xml >expected.txt
  diff expected.txt names.txt || fail "member order"
  mkdir out && cabextract -q -d out Tarvin.CAB
  cmp out/TARVIN~1.999 programs/TarvinSetupDLL.dll && cmp out/00Tarvin.001 programs/Tarvin.exe &&
    cmp out/TARVIN~1.002 programs/TarvinSettings.exe && cmp out/TARVIN~1.003 programs/TarvinScan.exe &&
    cmp out/SIMPLE~1.004 "layouts/Simple Sample.TVL" && cmp out/RUSSIA~1.005 "layouts/Russian Default.TVL" &&
    cmp out/RUSSIA~1.006 "layouts/Russian, Default Smartphone.TVL" || fail "member content"
  [ "$(head -c 4 out/00Tarvin.000)" = MSCE ] || fail "descriptor signature"
  ;;
show)
  make_inputs
  build Tarvin.CAB
  "$tool" show Tarvin.CAB >shown.txt || { cat shown.txt; fail "show exit status"; }
  cat >expected.txt <<'END'
cabinet: 9 members in 1 folder, compression none
  00Tarvin.000 464 bytes
  TARVIN~1.999 27 bytes
  RUSSIA~1.006 39 bytes
  RUSSIA~1.005 27 bytes
  SIMPLE~1.004 25 bytes
  TARVIN~1.003 23 bytes
  TARVIN~1.002 27 bytes
  00Tarvin.001 19 bytes
  _setup.xml 3181 bytes
descriptor 00Tarvin.000:
  header: MSCE, length 464, unknown words 0 0 1 0 0
  processor: 2577 (ARM)
  os versions: 3.0 to 10000.0
  builds: 0 to 0xE0000000
  app name: "Tarvin" at offset 100, 8 bytes
  provider: "Tarvin Typist developers" at offset 108, 28 bytes
  unsupported platforms: none
  strings: 5 at offset 136
    1 "%CE1%\Tarvin"
    2 "%CE11%"
    3 "%CE4%"
    4 "Tarvin Settings.lnk"
    5 "Tarvin.lnk"
  dirs: 3 at offset 220
    1 "%CE1%\Tarvin" (install folder)
    2 "%CE11%"
    3 "%CE4%"
  files: 6 at offset 244
    1 "Tarvin.exe" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from 00Tarvin.001
    2 "TarvinSettings.exe" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from TARVIN~1.002
    3 "TarvinScan.exe" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from TARVIN~1.003
    4 "Simple Sample.TVL" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from SIMPLE~1.004
    5 "Russian Default.TVL" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from RUSSIA~1.005
    6 "Russian, Default Smartphone.TVL" in dir 1 "%CE1%\Tarvin", flags 0x40000003 NoDateCheck WarnIfSkip NoSkip, from RUSSIA~1.006
  registry keys: 0 at offset 436
  registry values: 0 at offset 436
  shortcuts: 2 at offset 436
    1 "Tarvin Settings.lnk" in %CE11%, to file 2 "TarvinSettings.exe"
    2 "Tarvin.lnk" in %CE4%, to file 1 "Tarvin.exe"
setup library: TARVIN~1.999
_setup.xml:
  app name: "Tarvin Typist developers Tarvin"
  install dir: "%CE1%\Tarvin"
  setup library: "1"
  processor: "2577"
  os versions: "3.0" to "10000.0"
  builds: "0" to "-536870912"
  counts: dirs "3", files "6", registry keys "0", registry values "0", shortcuts "2"
  extract "%InstallDir%\Tarvin.exe" from 00Tarvin.001 NoDateCheck WarnIfSkip NoSkip
  extract "%InstallDir%\TarvinSettings.exe" from TARVIN~1.002 NoDateCheck WarnIfSkip NoSkip
  extract "%InstallDir%\TarvinScan.exe" from TARVIN~1.003 NoDateCheck WarnIfSkip NoSkip
  extract "%InstallDir%\Simple Sample.TVL" from SIMPLE~1.004 NoDateCheck WarnIfSkip NoSkip
  extract "%InstallDir%\Russian Default.TVL" from RUSSIA~1.005 NoDateCheck WarnIfSkip NoSkip
  extract "%InstallDir%\Russian, Default Smartphone.TVL" from RUSSIA~1.006 NoDateCheck WarnIfSkip NoSkip
  shortcut "%CE11%\Tarvin Settings.lnk" to "%InstallDir%\TarvinSettings.exe"
  shortcut "%CE4%\Tarvin.lnk" to "%InstallDir%\Tarvin.exe"
checks: ok
END
  diff expected.txt shown.txt || fail "show output"
  ;;
reproducible)
  # Same inputs, same bytes: whatever the clock, the time zone, the inputs' dates and modes, the
  # output's name or the folder the tool runs from.
  make_inputs
  build first.CAB
  sleep 1
  touch -d '2001-02-03 04:05:06' programs/* layouts/*
  chmod 600 programs/Tarvin.exe
  mkdir elsewhere
  (cd elsewhere && TZ=Pacific/Kiritimati "$tool" build ../second.CAB --programs "$work/programs" --layouts ../layouts)
  cmp first.CAB second.CAB || fail "two builds of the same inputs differ"
  printf 'changed\n' >>layouts/"Simple Sample.TVL"
  build third.CAB
  ! cmp -s first.CAB third.CAB || fail "a changed input did not change the cabinet"
  ;;
missing-input)
  make_inputs
  build Tarvin.CAB
  cp Tarvin.CAB before.CAB
  rm "layouts/Russian Default.TVL" programs/TarvinSetupDLL.dll
  set +e
  build Tarvin.CAB 2>err.txt
  status=$?
  build New.CAB 2>/dev/null
  set -e
  [ "$status" -eq 1 ] || fail "exit status $status"
  grep -qx 'tarvin-cab: missing input layouts/Russian Default.TVL' err.txt || { cat err.txt; fail "message"; }
  grep -qx 'tarvin-cab: missing input programs/TarvinSetupDLL.dll' err.txt || { cat err.txt; fail "message"; }
  cmp Tarvin.CAB before.CAB || fail "the earlier cabinet was touched"
  [ ! -e New.CAB ] || fail "a cabinet was written"
  [ -z "$(find . -maxdepth 1 -name '*.tmp-*')" ] || fail "a temporary file was left"
  ;;
usage)
  expect_status() {
    local want=$1
    shift
    set +e
    "$tool" "$@" >out.txt 2>err.txt
    local got=$?
    set -e
    [ "$got" -eq "$want" ] || fail "tarvin-cab $* exited $got, not $want"
  }
  expect_status 2
  grep -q '^usage: tarvin-cab build OUT.CAB --programs DIR --layouts DIR$' err.txt || fail "usage on stderr"
  expect_status 2 pack x.CAB
  expect_status 2 build
  expect_status 2 build x.CAB --programs p
  expect_status 2 build x.CAB --programs p --layouts
  expect_status 2 build x.CAB y.CAB --programs p --layouts l
  expect_status 2 build x.CAB --programs p --layouts l --compress
  expect_status 2 show
  expect_status 2 show a.CAB b.CAB
  expect_status 0 --help
  grep -q '^usage: tarvin-cab build' out.txt && grep -q '^ *tarvin-cab show CAB$' out.txt || fail "--help on stdout"
  [ -z "$(ls -A | grep -v -e out.txt -e err.txt)" ] || fail "bad usage left files"
  ;;
show-rejects)
  expect_error() {
    local message=$1 file=$2
    set +e
    "$tool" show "$file" >out.txt 2>err.txt
    local got=$?
    set -e
    [ "$got" -eq 1 ] || fail "show $file exited $got"
    grep -qF "$message" err.txt || { cat err.txt; fail "show $file: no '$message'"; }
  }
  expect_error "no such file" absent.CAB
  printf 'not a cabinet at all, only some text\n' >text.CAB
  expect_error "not a readable cabinet" text.CAB
  # Cabinets made by another tool: one without a descriptor, one whose descriptor is cut short.
  printf 'hello\n' >00Other.001
  gcab -c -n nodesc.CAB 00Other.001
  expect_error "no valid descriptor: no descriptor member" nodesc.CAB
  make_inputs
  build Tarvin.CAB
  mkdir x && cabextract -q -d x Tarvin.CAB
  head -c 300 x/00Tarvin.000 >00Tarvin.000
  gcab -c -n cut.CAB 00Tarvin.000 x/00Tarvin.001
  expect_error "no valid descriptor: 00Tarvin.000: the header gives a length of 464 bytes, the descriptor has 300" cut.CAB
  ;;
show-hostile)
  # Cabinets made to exhaust memory, shown under a limit far below what they would take if read
  # as they say: each ends with a message and status 1, never an abort.
  show_limited() {
    set +e
    (ulimit -v 262144 && "$tool" show "$1" >out.txt 2>err.txt)
    local got=$?
    set -e
    [ "$got" -eq "$2" ] || { cat err.txt; fail "show $1 exited $got, not $2"; }
  }
  make_inputs
  build Tarvin.CAB
  show_limited Tarvin.CAB 0
  "$generator" overlap overlap.CAB
  show_limited overlap.CAB 1
  grep -qF 'overlap.CAB: member 1 "M00000.001" and member 2 "M00001.001" lie over the same bytes of folder 0' err.txt ||
    { cat err.txt; fail "overlap message"; }
  "$generator" bomb bomb.CAB
  show_limited bomb.CAB 1
  grep -qF 'bomb.CAB: member 1 "00Bomb.001" is 536870912 bytes, more than the 67108864 a member may be' err.txt ||
    { cat err.txt; fail "bomb message"; }
  # A file larger than any cabinet is not read at all; a sparse one takes no disk.
  truncate -s 300M large.CAB
  show_limited large.CAB 1
  grep -qF 'large.CAB: 314572800 bytes, more than the 201326592 a cabinet may be' err.txt ||
    { cat err.txt; fail "large file message"; }
  ;;
*)
  fail "unknown case $case_name"
  ;;
esac
echo "ok: $case_name"
