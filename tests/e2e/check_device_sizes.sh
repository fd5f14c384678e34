#!/usr/bin/env bash
# The device programs as they go onto a handheld: Tarvin.exe at most 90 KB, and none of them
# carrying the C++ runtime's exception machinery, which one throwing container or scope guard in
# device code would bring back whole (its terminate message is the sign).
#   check_device_sizes.sh BIN-DIR
set -euo pipefail
bin=${1:?usage: check_device_sizes.sh BIN-DIR}
status=0
size=$(stat -c %s "$bin/Tarvin.exe")
if ((size <= 92160)); then
  echo "ok: Tarvin.exe is $size bytes, at most 92160"
else
  echo "FAIL: Tarvin.exe is $size bytes, more than 92160"
  status=1
fi
for program in Tarvin.exe TarvinSettings.exe TarvinScan.exe TarvinSetupDLL.dll; do
  if grep -qa "terminate called after throwing" "$bin/$program"; then
    echo "FAIL: $program carries the exception runtime"
    status=1
  else
    echo "ok: $program ($(stat -c %s "$bin/$program") bytes) carries no exception runtime"
  fi
done
exit "$status"
