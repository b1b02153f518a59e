#!/usr/bin/env python3
"""Crash-recovery check under a real X server.

Each round starts the program on a fresh settings folder, adds a random number of layers with the
keyboard, waits 3 s, kills it with SIGKILL, starts it again, answers the recovery offer with
Enter (Restore), adds one more layer and waits again: the second run's recovery copy must then hold
one layer more than the first run made, which it can only do if the first run's work was restored.

Usage: scripts/recovery_check.py [--rounds 20] [--program build/bin/orvel_lumetra]
Prints one line per round and the counts; exits 1 when a round failed.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def free_display():
    for n in range(140, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock"):
            return f":{n}"
    raise SystemExit("no free display")


def layer_count(entry):
    """Layers in a recovery file (a project file: its stack's layer elements)."""
    with zipfile.ZipFile(entry) as z:
        stack = ET.fromstring(z.read("stack.xml"))
    # The document background is stored as a bottom layer marked with our own "role" attribute.
    return sum(1 for e in stack.iter() if e.tag.endswith("layer")
               and not any(k.endswith("}role") and v == "background" for k, v in e.attrib.items()))


def entries(folder):
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, n) for n in os.listdir(folder)
                  if n.startswith("recovery-") and n.endswith(".ora"))


class Session:
    def __init__(self, program, display, config):
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="xcb")
        self.env.pop("APPDATA", None)
        self.program = program
        self.process = None

    def start(self):
        self.process = subprocess.Popen([self.program], env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def keys(self, *names, pause=0.25):
        for name in names:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env, check=False)
            time.sleep(pause)

    def focus(self):
        # The program's window, raised and focused so the keys reach it.
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid)],
                               env=self.env, capture_output=True, text=True, timeout=20)
        windows = found.stdout.split()
        if windows:
            subprocess.run(["xdotool", "windowactivate", "--sync", windows[-1]], env=self.env, check=False,
                           capture_output=True, timeout=10)

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()


def one_round(program, display, rng):
    config = tempfile.mkdtemp(prefix="recovery-check-")
    folder = os.path.join(config, "ORVEL LUMETRA", "recovery")
    made = rng.randint(1, 6)
    session = Session(program, display, config)
    try:
        session.start()
        time.sleep(3)
        session.focus()
        session.keys(*["ctrl+shift+n"] * made)
        time.sleep(3)
        session.kill()
        left = entries(folder)
        if len(left) != 1 or layer_count(left[0]) != made:
            return False, f"after the kill: {[(os.path.basename(e), layer_count(e)) for e in left]}, made {made}"

        session.start()
        time.sleep(3)
        session.focus()
        session.keys("Return")  # "Restaurer" is the default answer
        time.sleep(1.5)
        session.focus()
        session.keys("ctrl+shift+n")
        time.sleep(3)
        now = entries(folder)
        session.kill()
        if left[0] in now:
            return False, "the first run's file is still there: not restored"
        counts = [layer_count(e) for e in now]
        if counts != [made + 1]:
            return False, f"second run holds {counts}, expected [{made + 1}]"
        return True, f"{made} layers restored"
    finally:
        session.kill()
        shutil.rmtree(config, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "bin", "orvel_lumetra"))
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1000x24"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL) if shutil.which("openbox") else None
    time.sleep(0.5)
    passed = 0
    try:
        for n in range(1, args.rounds + 1):
            ok, detail = one_round(args.program, display, rng)
            passed += ok
            print(f"round {n}: {'restored' if ok else 'FAILED'} ({detail})", flush=True)
    finally:
        if wm:
            wm.terminate()
        xvfb.terminate()
    print(f"{passed} of {args.rounds} rounds restored the change made before SIGKILL")
    return 0 if passed == args.rounds else 1


if __name__ == "__main__":
    sys.exit(main())
