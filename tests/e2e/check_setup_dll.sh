#!/usr/bin/env bash
# The setup hook library as the cabinet installer meets it: exactly the four entry points, exported
# by their plain names, and no DLL beyond the system's.
#   check_setup_dll.sh [TarvinSetupDLL.dll]     (default: build/win32/bin of this checkout)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dll=${1:-$here/../../build/win32/bin/TarvinSetupDLL.dll}
[[ -f $dll ]] || { echo "error: $dll is missing; build the Windows tree first (bash scripts/build.sh)" >&2; exit 1; }

dump=$(x86_64-w64-mingw32-objdump -p "$dll")
exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
expected="Install_Exit Install_Init Uninstall_Exit Uninstall_Init "
status=0
if [[ $exports == "$expected" ]]; then
  echo "ok: exports $exports"
else
  echo "FAIL: exports \"$exports\", expected \"$expected\""
  status=1
fi

system="advapi32.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll user32.dll"
while read -r name; do
  lower=${name,,}
  if [[ " $system " == *" $lower "* ]]; then
    echo "ok: imports $name"
  else
    echo "FAIL: imports $name, which is not a system DLL"
    status=1
  fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$dump")
exit "$status"
