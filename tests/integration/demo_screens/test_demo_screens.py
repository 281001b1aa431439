#!/usr/bin/env python3
"""Starts the ampliq-demo program as a user would, against a loopback update
server that offers a newer version, and saves screenshots of what it shows:
the main window with the menu collapsed and expanded, and the update notice
the automatic check opens, in Chinese and in English.

Usage: test_demo_screens.py <ampliq-demo> <grab_screen> <http_server.py> <screenshot folder>
Needs DISPLAY and xdotool (the menu button is clicked like a user would).
"""
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../common"))
from waits import wait_until  # noqa: E402
import urllib.request

DEMO = GRAB = SERVER = OUT = None
# The program's version, handed in by CTest from the one place it is defined.
VERSION = os.environ["AMPLIQ_VERSION"]

# Window geometry stored before the start, so the menu button sits at a known place.
WIN_X, WIN_Y, WIN_W, WIN_H = 40, 30, 1400, 860


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    assert head[:8] == b"\x89PNG\r\n\x1a\n", path + " is not a PNG"
    return struct.unpack(">II", head[16:24])


class Server:
    def __init__(self):
        self.proc = subprocess.Popen([sys.executable, SERVER], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.port = int(self.proc.stdout.readline().decode().strip())
        self.base = "http://127.0.0.1:%d" % self.port

    def call(self, path, payload=None):
        data = None if payload is None else json.dumps(payload).encode()
        req = urllib.request.Request(self.base + path, data=data, method="POST" if data is not None else "GET")
        with urllib.request.urlopen(req, timeout=10) as r:
            return json.loads(r.read().decode() or "null")

    def stop(self):
        self.proc.stdin.close()
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class DemoScreens(unittest.TestCase):
    def setUp(self):
        self.server = Server()
        self.root = tempfile.mkdtemp(prefix="ampliq-demo-")
        self.home = os.path.join(self.root, "home")
        os.makedirs(os.path.join(self.home, "Documents", "Ampliq"))
        runtime = os.path.join(self.root, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                        XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                        XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        self.proc = None

    def tearDown(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        self.server.stop()
        shutil.rmtree(self.root, ignore_errors=True)

    def set_check_answer(self, offer_update):
        answer = {"code": 0, "data": {"need_update": offer_update, "latest_version": "1.2.0" if offer_update else VERSION,
                                      "desc": "Faster charts\nMultimeter history export",
                                      "url": self.server.base + "/installer", "sha256": "0" * 64}}
        self.server.call("/__routes", {
            "/api/check_version": {"method": "POST", "body": json.dumps(answer),
                                   "headers": {"Content-Type": "application/json"}},
            "/api/mcu/firmware_list": {"body": json.dumps({"firmware": []}),
                                       "headers": {"Content-Type": "application/json"}},
        })

    def write_settings(self, language):
        text = ("[system]\nlanguage=%d\n\n[sysSettings]\nserverHost=http://127.0.0.1\napiPort=%d\n\n"
                "[windowGeometry]\nvalid=true\nx=%d\ny=%d\nwidth=%d\nheight=%d\n"
                % (language, self.server.port, WIN_X, WIN_Y, WIN_W, WIN_H))
        with open(os.path.join(self.home, "Documents", "Ampliq", "Ampliq.ini"), "w") as f:
            f.write(text)

    def grab(self, name):
        path = os.path.join(OUT, "demo_%s.png" % name)
        subprocess.run([GRAB, path], check=True, env=self.env, timeout=120)
        w, h = png_size(path)
        self.assertGreater(w * h, 0)
        return path

    def requests(self, path):
        return [r for r in self.server.call("/__requests") if r["path"] == path]

    def window(self):
        out = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.proc.pid),
                              "--name", "^Ampliq$"], capture_output=True, text=True, timeout=60).stdout.split()
        return out[0] if out else None

    def start_demo(self, language, offer_update):
        self.set_check_answer(offer_update)
        self.write_settings(language)
        self.proc = subprocess.Popen([DEMO], env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(self.window, 20, "the main window")
        # The automatic update check goes out 1.8 s after start.
        checks = wait_until(lambda: self.requests("/api/check_version"), 20, "the update check")
        self.assertEqual(json.loads(checks[0]["body"]), {"platform": "linux", "version": VERSION})
        # The system manager asks for the firmware catalogue on start.
        wait_until(lambda: self.requests("/api/mcu/firmware_list"), 20, "the catalogue request")
        # Give the window a moment to lay out and draw the answer; pictures are for people.
        time.sleep(1.0)
        self.assertIsNone(self.proc.poll(), "ampliq-demo must keep running")

    def stop_demo(self):
        self.proc.terminate()
        self.proc.wait(20)
        self.proc = None
        self.server.call("/__reset", {})

    def run_language(self, language, tag):
        # Up to date: the main window alone, menu collapsed, then expanded by its button.
        self.start_demo(language, offer_update=False)
        collapsed = self.grab("%s_menu_collapsed" % tag)
        subprocess.run(["xdotool", "mousemove", str(WIN_X + 40), str(WIN_Y + 105), "click", "1"], check=True, timeout=60)
        before = open(collapsed, "rb").read()

        def menu_moved():
            # The menu animates over 220 ms; on a loaded machine the first
            # frames come later, so look again until the picture changes.
            time.sleep(0.3)
            path = self.grab("%s_menu_expanded" % tag)
            return open(path, "rb").read() != before

        wait_until(menu_moved, 15, "the menu button click to change the window")
        time.sleep(0.6)  # let the animation finish before the picture people look at
        self.grab("%s_menu_expanded" % tag)
        self.assertIsNone(self.proc.poll(), "ampliq-demo must keep running")
        self.stop_demo()
        # A newer version offered: the automatic check opens the notice.
        self.start_demo(language, offer_update=True)
        self.grab("%s_update_notice" % tag)

    def test_chinese(self):
        self.run_language(0, "cn")

    def test_english(self):
        self.run_language(1, "en")


if __name__ == "__main__":
    DEMO, GRAB, SERVER, OUT = (os.path.abspath(a) for a in sys.argv[1:5])
    del sys.argv[1:5]
    os.makedirs(OUT, exist_ok=True)
    if not shutil.which("xdotool") or not os.environ.get("DISPLAY"):
        print("SKIP: needs xdotool and an X display")
        sys.exit(77)
    unittest.main(verbosity=2)
