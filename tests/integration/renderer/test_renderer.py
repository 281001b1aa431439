#!/usr/bin/env python3
"""Which scene graph ampliq-demo draws with on this display, whose OpenGL is
Xvfb's llvmpipe (a software rasteriser): by default the software one, found
by a probe child and then from the answer cached in the settings; OpenGL when
the option or the setting asks for it; QT_QUICK_BACKEND above everything.
Each start is read from its log lines: the choice and its reason, and the
API the first frame was drawn with.

Usage: test_renderer.py <ampliq-demo>
"""
import configparser
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../common"))
from waits import stop, wait_until  # noqa: E402

PROGRAM = None
CHOICE = re.compile(r"scene graph: (\S+|Qt's choice) renderer \((.*)\)$")
FRAME = re.compile(r"scene graph: first frame drawn with (\S+)$")


class RendererTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="ampliq-renderer-")
        self.addCleanup(shutil.rmtree, self.root, True)
        self.home = os.path.join(self.root, "home")
        self.docs = os.path.join(self.home, "Documents", "Ampliq")
        os.makedirs(self.docs)
        os.makedirs(os.path.join(self.root, "runtime"), mode=0o700)
        self.ini = os.path.join(self.docs, "Ampliq.ini")
        self.cache = os.path.join(self.home, ".cache", "Ampliq", "renderer-probe.ini")

    @staticmethod
    def write_ini(path, group, values):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write("[%s]\n" % group + "".join("%s=%s\n" % kv for kv in values.items()))

    def cached(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.read(self.cache)
        return {k: v.strip('"') for k, v in parser["probe"].items()} if parser.has_section("probe") else {}

    def start(self, args=(), backend=None):
        """The choice line's (renderer, reason) and the first frame's API."""
        env = dict(os.environ, HOME=self.home, XDG_RUNTIME_DIR=os.path.join(self.root, "runtime"),
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local/share"),
                   XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        env.pop("QT_QUICK_BACKEND", None)
        env.pop("QT_LOGGING_RULES", None)
        if backend:
            env["QT_QUICK_BACKEND"] = backend
        err_path = os.path.join(self.root, "stderr")
        with open(err_path, "wb") as err:
            proc = subprocess.Popen([PROGRAM, *args], env=env, cwd=self.root, stdout=subprocess.DEVNULL, stderr=err)

            def lines():
                with open(err_path, encoding="utf-8", errors="replace") as f:
                    return f.read().splitlines()

            try:
                wait_until(lambda: any(FRAME.search(l) for l in lines()) or proc.poll() is not None, 120,
                           "the first frame")
                self.assertIsNone(proc.poll(), "\n".join(lines()))
            finally:
                stop(proc)
        found = lines()
        choices = [m.groups() for m in map(CHOICE.search, found) if m]
        frames = [m.group(1) for m in map(FRAME.search, found) if m]
        self.assertEqual(len(choices), 1, "\n".join(found))
        self.assertEqual(len(frames), 1, "\n".join(found))
        return choices[0][0], choices[0][1], frames[0]

    def test_default_draws_with_software_here_and_caches_the_probe(self):
        renderer, why, frame = self.start()
        self.assertEqual((renderer, frame), ("software", "software"), why)
        self.assertRegex(why, r'^auto: OpenGL here is "llvmpipe.*", a software rasteriser; probed in \d+ ms$')
        stored = self.cached()
        self.assertIn("llvmpipe", stored.get("renderer", ""))
        display = stored.get("display", "")
        self.assertEqual(display, "xcb " + os.environ["DISPLAY"])
        # The user's settings file is not the cache: nothing was written there.
        self.assertFalse(os.path.exists(self.ini))

        # The next start pays no probe: the answer is the cached one.
        renderer, why, frame = self.start()
        self.assertEqual((renderer, frame), ("software", "software"), why)
        self.assertTrue(why.endswith("; cached for " + display), why)

    def choices(self):
        # settings and cache written before the start, arguments,
        # QT_QUICK_BACKEND, the choice, the start of its reason, the first
        # frame's API
        return [
            ("option opengl", {}, ["--renderer", "opengl"], None, "OpenGL", "--renderer opengl", "OpenGL"),
            ("option software", {"renderer": "opengl"}, ["--renderer", "software"], None, "software",
             "--renderer software", "software"),
            ("setting opengl", {"renderer": "opengl"}, [], None, "OpenGL", "setting renderer=opengl", "OpenGL"),
            ("option auto over the setting", {"renderer": "opengl"}, ["--renderer", "auto"], None, "software",
             "--renderer auto: OpenGL here is \"llvmpipe", "software"),
            ("unknown setting is auto", {"renderer": "vulkan"}, [], None, "software", "auto: OpenGL here is", "software"),
            ("environment over the option", {}, ["--renderer", "software"], "opengl", "Qt's choice",
             "QT_QUICK_BACKEND=opengl", "OpenGL"),
            ("environment software", {"renderer": "opengl"}, [], "software", "Qt's choice", "QT_QUICK_BACKEND=software",
             "software"),
            ("another display's answer is not used", {"probe/display": "xcb :12345", "probe/renderer": "GeForce GTX 1080"},
             [], None, "software", "auto: OpenGL here is \"llvmpipe", "software"),
        ]

    def test_choices(self):
        for tag, settings, args, backend, renderer, why, frame in self.choices():
            with self.subTest(tag):
                for path in (self.ini, self.cache):
                    if os.path.exists(path):
                        os.remove(path)
                cache = {k.split("/")[1]: v for k, v in settings.items() if k.startswith("probe/")}
                graphics = {k: v for k, v in settings.items() if not k.startswith("probe/")}
                if graphics:
                    self.write_ini(self.ini, "graphics", graphics)
                if cache:
                    self.write_ini(self.cache, "probe", cache)
                got = self.start(args, backend)
                self.assertEqual((got[0], got[2]), (renderer, frame), got[1])
                self.assertTrue(got[1].startswith(why), got[1])

    def test_a_cached_gpu_is_corrected_by_the_window_context(self):
        # A cached GPU for this display (the driver has gone since): OpenGL
        # from the cache, and the window's own context stores what it found,
        # so the next start draws with software again.
        display = "xcb " + os.environ["DISPLAY"]
        self.write_ini(self.cache, "probe", {"display": display, "renderer": "GeForce GTX 1080"})
        renderer, why, frame = self.start()
        self.assertEqual((renderer, frame), ("OpenGL", "OpenGL"), why)
        self.assertEqual(why, 'auto: OpenGL here is "GeForce GTX 1080"; cached for ' + display)
        wait_until(lambda: "llvmpipe" in self.cached().get("renderer", ""), 30, "the stored renderer")
        renderer, why, frame = self.start()
        self.assertEqual((renderer, frame), ("software", "software"), why)


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    del sys.argv[1:]
    unittest.main(verbosity=2)
