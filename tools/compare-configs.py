#!/usr/bin/env python3
"""Runs the configurations of tests/dos/emulator_configs.txt through each DOS emulator installed
here and through zovcfg --drives, and compares the drives, PATH and current directory each of
them ends with, and both with what the table records for that emulator.

    tools/compare-configs.py [--installer build/lister/zovcfg] [--only 0.74,staging,x] [CASE...]
    tools/compare-configs.py --record [CASE...]   prints the emulators' rows to put in the table

CASE picks cases whose title holds that text. The emulators are looked for as Debian's
`dosbox` (0.74-3) and the two forks of $EMULATORS_BIN (default /work/shared/emulators/bin),
run headless with a throwaway HOME. Each case runs in a folder of its own, made afresh: '@' of
the table stands for it. For developers to run by hand; the tests read the same table without
any emulator. Exit status 1 when anything differs.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TABLE = os.path.join(HERE, "..", "tests", "dos", "emulator_configs.txt")
BIN = os.environ.get("EMULATORS_BIN", "/work/shared/emulators/bin")
DUMP = "Q"  # the drive the answers are written to, mounted after the case has run
FOLDERS = ["bbs/sub", "util", "dos files", "outside", "home"]


# Code page 437's glyphs of 01h-1Fh, as the installer shows those bytes.
GLYPHS = "\u263a\u263b\u2665\u2666\u2663\u2660\u2022\u25d8\u25cb\u25d9\u2642\u2640\u266a\u266b\u263c" \
         "\u25ba\u25c4\u2195\u203c\u00b6\u00a7\u25ac\u21a8\u2191\u2193\u2192\u2190\u221f\u2194\u25b2\u25bc"


def glyphs(text):
    return "".join(GLYPHS[ord(c) - 1] if 0 < ord(c) < 32 else c for c in text)


def read_table(path):
    """The cases: title, files (name, given with -conf, text) and the rows recorded."""
    cases, case, lines = [], None, None
    row = re.compile(r"^(0\.74|staging|x) \(([^)]*)\): (.*)$")
    for raw in open(path, encoding="utf-8"):
        line = raw.rstrip("\n")
        if line.startswith("case: "):
            case = {"title": line[6:], "files": [], "rows": {}}
            cases.append(case)
            lines = None
        elif case is None or (lines is None and (line.startswith("#") or not line)):
            continue
        elif line.startswith("file: "):
            words = line[6:].split()
            lines = []
            case["files"].append({"name": words[-1], "conf": words[0] == "-conf", "lines": lines})
        elif row.match(line):
            variant, measured, answer = row.match(line).groups()
            case["rows"][variant] = (measured, answer)
            lines = None
        elif lines is not None:
            lines.append(line.replace("\\t", "\t"))
    return cases


def make_world(case):
    world = tempfile.mkdtemp(prefix="zcfg-conf-")
    for folder in FOLDERS + ["dump"]:
        os.makedirs(os.path.join(world, folder), exist_ok=True)
    for f in case["files"]:
        path = os.path.join(world, "outside" if f["conf"] else "", f["name"])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        text = "".join(l.replace("@", world) + "\n" for l in f["lines"])
        with open(path, "w", encoding="utf-8", newline="") as out:
            out.write(text.replace("\\ufeff", "\ufeff"))
    return world


def shown(world, root):
    """A host folder as the table writes it: below @, or the emulator's own when not there."""
    root = os.path.realpath(root.rstrip("/") or "/")
    world = os.path.realpath(world)
    if root == world or root.startswith(world + "/"):
        return os.path.relpath(root, world)
    return None


def answer(world, drives, path, current):
    parts = []
    for letter in sorted(drives):
        folder = drives[letter]
        parts.append(letter if folder is None else letter + "=" + folder)
    return " ".join(parts) + " | " + path + " | " + current


def parse_mount_listing(world, text):
    drives = {}
    for line in re.sub(r"-{10,}", "\n", text).splitlines():
        m = re.match(r"^([A-Z])\s+[Ll]ocal directory (.*/)\s", line + " ")
        if m:
            drives[m.group(1)] = shown(world, m.group(2))
        elif re.match(r"^[A-Z]\s+\S", line) and not line.startswith("Drive"):
            drives[line[0]] = None
    drives.pop(DUMP, None)
    return drives


def run_emulator(variant, case, world):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               HOME=os.path.join(world, "home"))
    env.pop("XDG_CONFIG_HOME", None)
    dump = os.path.join(world, "dump")
    mount = {"0.74": "z:\\mount", "staging": "z:\\mount", "x": "z:\\system\\mount"}[variant]
    # Z:'s own programs by their full names: the case may have changed PATH and the drive.
    commands = ["%s %s \"%s\"" % (mount, DUMP.lower(), dump), "path > %s:\\P.TXT" % DUMP,
                "cd > %s:\\C.TXT" % DUMP, "%s > %s:\\M.TXT" % (mount, DUMP)]
    confs = []
    for f in case["files"]:
        if f["conf"]:
            confs += ["-conf", f["name"]]
    if variant == "staging":
        # staging runs -c before [autoexec]: the commands go into a last configuration.
        with open(os.path.join(world, "dump.conf"), "w") as out:
            out.write("[autoexec]\n" + "\n".join(commands) + "\n")
        program = [os.path.join(BIN, "dosbox-staging"), "--set", "texture_renderer=software"]
        argv = program + confs + ["-conf", os.path.join(world, "dump.conf"), "--exit"]
    else:
        program = (["dosbox", "-noconsole"] if variant == "0.74" else
                   [os.path.join(BIN, "dosbox-x"), "-fastlaunch", "-nopromptfolder", "-exit"])
        argv = program + confs + sum((["-c", c] for c in commands), [])
        if variant == "0.74":
            argv += ["-c", "exit"]
    try:
        subprocess.run(argv, cwd=os.path.join(world, "outside"), env=env, timeout=40,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except subprocess.TimeoutExpired:
        return "(timed out)"

    def read(name):
        try:
            return open(os.path.join(dump, name), encoding="cp437").read().replace("\r", "")
        except OSError:
            return None

    listing = read("M.TXT")
    if listing is None:
        return "(no answer)"
    path = (read("P.TXT") or "").strip("\n ")  # a tab the PATH begins with stays
    path = path[5:] if path.upper().startswith("PATH=") else path
    return answer(world, parse_mount_listing(world, listing), glyphs(path),
                  (read("C.TXT") or "").strip())


def run_installer(installer, variant, case, world):
    env = {k: v for k, v in os.environ.items()
           if not k.startswith("DOSDRIVE_") and k not in ("DOSPATH", "XDG_CONFIG_HOME")}
    env.update(HOME=os.path.join(world, "home"), DOSBOX_VARIANT=variant)
    confs = [os.path.join(world, "outside", f["name"]) for f in case["files"] if f["conf"]]
    if confs:
        env["DOSBOX_CONF"] = ":".join(confs)
    else:
        env.pop("DOSBOX_CONF", None)
    done = subprocess.run([installer, "--drives", "--json"], cwd=os.path.join(world, "outside"),
                          env=env, capture_output=True, text=True)
    if done.returncode != 0:
        return "(refused: %s)" % done.stderr.strip().replace("\n", " / ")
    seen = json.loads(done.stdout)
    drives = {d[0]: shown(world, root) for d, root in seen["drives"].items()}
    for d in seen.get("emulatorDrives", []):
        drives[d[0]] = None
    return answer(world, drives, seen["path"], seen["current"])


RELEASES = {"0.74": "DOSBox 0.74-3", "staging": "dosbox-staging 0.82.2", "x": "DOSBox-X 2026.08.02"}


def installed(variant):
    if variant == "0.74":
        return shutil.which("dosbox") is not None
    name = "dosbox-staging" if variant == "staging" else "dosbox-x"
    return os.access(os.path.join(BIN, name), os.X_OK)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--installer", default=os.path.join(HERE, "..", "build", "lister", "zovcfg"))
    parser.add_argument("--only", default="0.74,staging,x")
    parser.add_argument("--keep", action="store_true", help="keep each case's folder")
    parser.add_argument("--record", action="store_true", help="print the emulators' rows")
    parser.add_argument("cases", nargs="*")
    args = parser.parse_args()
    variants = [v for v in args.only.split(",") if installed(v)]
    differ = 0
    for case in read_table(TABLE):
        if args.cases and not any(c in case["title"] for c in args.cases):
            continue
        print(("case: " if args.record else "== ") + case["title"])
        for variant in variants:
            world = make_world(case)
            emulator = run_emulator(variant, case, world)
            if args.record:
                print("%s (%s): %s" % (variant, RELEASES[variant], emulator.replace(GLYPHS[8], "\\t")))
                shutil.rmtree(world, ignore_errors=True)
                continue
            ours = run_installer(args.installer, variant, case, world)
            recorded = glyphs(case["rows"].get(variant, ("", "(no row)"))[1].replace("\\t", "\t"))
            same = emulator == ours == recorded
            differ += not same
            print("  %-8s %s %s" % (variant, "same" if same else "DIFFERS", emulator))
            if not same:
                print("  %8s installer %s\n  %8s recorded  %s" % ("", ours, "", recorded))
            if args.keep:
                print("  %8s folder %s" % ("", world))
            else:
                shutil.rmtree(world, ignore_errors=True)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
