"""One emulated run: the same script played by the simulated device (tarvin-sim) and by the real
ARM program on the emulated handheld; their logs must be equal, line for line, the files the two
devices hold at the end must be the same, byte for byte, and every program that ended must have
given back all its hot keys.

usage: emulated_run.py TARVIN_SIM WINCE_BIN FOLDER CODEPAGE MODEL SCRIPT [--names]
       [--device KIND] [--program-folder PATH] [--storage-card PATH]...

With --names both logs name the characters and keys (tarvin-sim's --names); --device makes both
devices of that kind: windowsce (the default), pocketpc or smartphone; --program-folder and
--storage-card place the programs and mark first-level folders as mounted volumes on both."""
import difflib
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import keynames  # noqa: E402
import play  # noqa: E402


# The programs the emulated handheld is given in its program folder; the simulated device runs its
# own without files.
_PROGRAM_FILES = {name.lower() for name in ("Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe",
                                            "TarvinSetupDLL.dll")}


def _files(top, program_folder):
    relative_folder = program_folder.strip("\\").replace("\\", "/").lower()
    out = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, top).replace(os.sep, "/")
            if relative.lower().startswith(relative_folder + "/") and \
                    name.lower() in _PROGRAM_FILES:
                continue
            out[relative.lower()] = (relative, path)
    return out


def compare_files(simulated_root, emulated_root, program_folder):
    """What the two devices' file systems disagree on at the end: a file only one of them has, or
    the same file with other bytes."""
    simulated, emulated = _files(simulated_root, program_folder), _files(emulated_root, program_folder)
    lines = []
    for key in sorted(set(simulated) | set(emulated)):
        if key not in emulated:
            lines.append("the emulated handheld has no %s, which the simulated device has" % simulated[key][0])
        elif key not in simulated:
            lines.append("the emulated handheld has %s, which the simulated device has not" % emulated[key][0])
        else:
            with open(simulated[key][1], "rb") as f:
                want = f.read()
            with open(emulated[key][1], "rb") as f:
                got = f.read()
            if want != got:
                lines.append("%s differs: the simulated device holds %s, the emulated handheld %s"
                             % (emulated[key][0], want, got))
    return lines


def main(argv):
    names, kind, program_folder, cards, options = False, "windowsce", play.PROGRAM_FOLDER, [], argv[7:]
    while options:
        if options[0] == "--names":
            names, options = True, options[1:]
        elif options[0] in ("--device", "--program-folder", "--storage-card") and len(options) > 1:
            if options[0] == "--device":
                kind = options[1]
            elif options[0] == "--program-folder":
                program_folder = options[1]
            else:
                cards.append(options[1])
            options = options[2:]
        else:
            break
    if len(argv) < 7 or options:
        sys.stderr.write(__doc__)
        return 2
    sim, bin_dir, folder, codepage, model, script = argv[1:7]
    for name in ("Tarvin.exe", "TarvinSettings.exe", "TarvinScan.exe", "TarvinSetupDLL.dll"):
        if not os.path.isfile(os.path.join(bin_dir, name)):
            print("FAILED: %s is missing: the handheld tree %s must be built first (scripts/build.sh)"
                  % (name, bin_dir))
            return 1
    with open(script, encoding="utf-8") as f:
        text = f.read()
    with tempfile.TemporaryDirectory() as kept, tempfile.TemporaryDirectory() as root:
        command = [sim, "--folder", folder, "--codepage", codepage, "--device", kind, "--keep", kept,
                   "--program-folder", program_folder]
        for card in cards:
            command += ["--storage-card", card]
        command += ["--names"] * names + [script]
        simulated = subprocess.run(command, capture_output=True, text=True, encoding="utf-8")
        if simulated.returncode != 0:
            print("FAILED: the simulated device stopped with %d:\n%s" % (simulated.returncode, simulated.stderr))
            return 1
        started = time.monotonic()
        log, device = play.play(text, folder, bin_dir, root, model, int(codepage), kind, program_folder, cards)
        if names:
            log = [keynames.with_names(line) for line in log]
        took = time.monotonic() - started
        differences = compare_files(kept, root, program_folder)
    expected = simulated.stdout.splitlines()
    failed = False
    if log != expected:
        print("FAILED: the emulated %s run differs from the simulated device (- simulated, + emulated):" % model)
        sys.stdout.writelines(x + "\n" for x in difflib.unified_diff(expected, log, "simulated", "emulated",
                                                                      lineterm="", n=2))
        failed = True
    for line in differences:
        print("FAILED: %s" % line)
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
