"""One emulated run: the same script played by the simulated device (tarvin-sim) and by the real
ARM program on the emulated handheld; their logs must be equal, line for line, and every program
that ended must have given back all its hot keys.

usage: emulated_run.py TARVIN_SIM WINCE_BIN FOLDER CODEPAGE MODEL SCRIPT"""
import difflib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play  # noqa: E402


def main(argv):
    if len(argv) != 7:
        sys.stderr.write(__doc__)
        return 2
    sim, bin_dir, folder, codepage, model, script = argv[1:]
    for name in ("Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe", "TarvinSetupDLL.dll"):
        if not os.path.isfile(os.path.join(bin_dir, name)):
            print("FAILED: %s is missing: the handheld tree %s must be built first (scripts/build.sh)"
                  % (name, bin_dir))
            return 1
    with open(script, encoding="utf-8") as f:
        text = f.read()
    simulated = subprocess.run([sim, "--folder", folder, "--codepage", codepage, script],
                               capture_output=True, text=True, encoding="utf-8")
    if simulated.returncode != 0:
        print("FAILED: the simulated device stopped with %d:\n%s" % (simulated.returncode, simulated.stderr))
        return 1
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as root:
        log, device = play.play(text, folder, bin_dir, root, model, int(codepage))
    took = time.monotonic() - started
    expected = simulated.stdout.splitlines()
    failed = False
    if log != expected:
        print("FAILED: the emulated %s run differs from the simulated device (- simulated, + emulated):" % model)
        sys.stdout.writelines(x + "\n" for x in difflib.unified_diff(expected, log, "simulated", "emulated",
                                                                      lineterm="", n=2))
        failed = True
    for p in device.ended:
        if p.held_at_exit:
            print("FAILED: %s ended holding %d hot keys" % (p.name, p.held_at_exit))
            failed = True
    print("%d lines alike, %d programs ran, %.2f s on the emulated %s CPU" % (len(log), len(device.ended) + 1, took,
                                                                            model))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
