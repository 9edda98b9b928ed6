#!/usr/bin/env python3
"""Checks the browser harness itself, on a small page served from a temporary folder: loading
through scripts/serve-web, a click the page takes as a user gesture, WebGL2 read back, keys,
the console, screenshots, and the errors a test should see. Prints one line per check; exits
with 1 if any fails.

Run: python3 tests/e2e/web/selftest.py
"""

import os
import socket
import struct
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, BrowserError, PageError, serve  # noqa: E402

WIDTH, HEIGHT = 640, 360

PAGE = """<!doctype html>
<title>harness</title>
<style>
  body { margin: 0; background: #fff; }
  canvas { position: absolute; left: 0; top: 0; width: 64px; height: 64px; }
  #go { position: absolute; left: 300px; top: 200px; width: 120px; height: 40px; }
  #under { position: absolute; left: 10px; top: 100px; }
  #cover { position: absolute; left: 0; top: 90px; width: 200px; height: 60px; }
</style>
<script type="module" src="module.js"></script>
<canvas width="64" height="64"></canvas>
<button id="go">Start</button>
<button id="under">Under</button>
<div id="cover"></div>
<img src="missing.png" alt="">
<script>
  window.keys = [];
  addEventListener("keydown", e => keys.push([e.key, e.code, e.keyCode]));
  document.getElementById("go").addEventListener("click", e => {
    console.log("clicked", "trusted=" + e.isTrusted, "active=" + navigator.userActivation.isActive);
    const gl = document.querySelector("canvas").getContext("webgl2");
    gl.clearColor(0.2, 0.4, 0.6, 1);
    gl.clear(gl.COLOR_BUFFER_BIT);
    const p = new Uint8Array(4);
    gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, p);
    window.pixel = Array.from(p);
    const info = gl.getExtension("WEBGL_debug_renderer_info");
    window.renderer = gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER);
  });
</script>
"""


def png_pixel(path, x, y):
    """The RGB of one pixel of an 8-bit RGB or RGBA PNG, as a list."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"PNG of depth {depth}, colour type {colour}"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour == 2 else 4
    stride = width * channels
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    for row in range(y + 1):
        kind, line = raw[row * (stride + 1)], bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b, c = prev[i], prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
    return list(prev[x * channels:x * channels + 3]), (width, height)


class Checks:
    def __init__(self):
        self.failed = 0

    def check(self, name, ok, detail=""):
        print(f"{'ok  ' if ok else 'FAIL'} {name}" + (f": {detail}" if detail and not ok else ""))
        self.failed += not ok
        return ok

    def raises(self, name, error, expected, call):
        """Checks that call() raises error with every string of expected in its message."""
        try:
            call()
        except error as e:
            missing = [s for s in expected if s not in str(e)]
            return self.check(name, not missing, f"{missing} not in: {e}")
        except Exception as e:
            return self.check(name, False, f"raised {type(e).__name__}: {e}")
        return self.check(name, False, f"no {error.__name__}")


def wait_console(b, text, timeout=5):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if any(text in line for line in b.console):
            return True
        time.sleep(0.05)
    return False


def check_page(t, site, shot):
    with serve(site) as url, Browser(WIDTH, HEIGHT) as b:
        profile = b._tmp
        b.goto(url)
        t.check("page loads", b.evaluate("document.title") == "harness")
        t.check("page is the window size", b.evaluate("[innerWidth, innerHeight]") == [WIDTH, HEIGHT],
                b.evaluate("[innerWidth, innerHeight]"))
        t.check(".js served as JavaScript (module script ran)",
                b.evaluate("window.moduleRan === true"))
        wasm = b.evaluate("WebAssembly.instantiateStreaming(fetch('empty.wasm'))"
                          ".then(() => 'ok', e => String(e))")
        t.check(".wasm served as application/wasm", wasm == "ok", wasm)
        t.check("failed loads reach the console", wait_console(b, "404"), b.console)

        b.click("#go")
        pixel = b.wait_for("window.pixel", timeout=10)
        t.check("click is a trusted user gesture", wait_console(b, "log: clicked trusted=true active=true"),
                b.console)
        t.check("WebGL2 clear colour reads back", pixel == [51, 102, 153, 255], pixel)
        print(f"     WebGL renderer: {b.evaluate('window.renderer')}")

        keys = {"Escape": ["Escape", "Escape", 27], "Enter": ["Enter", "Enter", 13],
                " ": [" ", "Space", 32], "Tab": ["Tab", "Tab", 9]}
        for name, want in keys.items():
            b.evaluate("window.keys = []")
            b.key(name)
            got = b.wait_for("keys.length && keys", timeout=5)
            t.check(f"key {name!r} reaches a keydown listener", got == [want], got)

        b.screenshot(shot)
        colour, size = png_pixel(shot, 32, 32)
        t.check("screenshot is a PNG of the window", size == (WIDTH, HEIGHT), size)
        t.check("screenshot shows the WebGL canvas", colour == [51, 102, 153], colour)

        t.raises("evaluate raises the page's exception", PageError, ["ReferenceError", "nosuch"],
                 lambda: b.evaluate("nosuch()"))
        t.raises("evaluate raises on a rejected promise", PageError, ["late"],
                 lambda: b.evaluate("Promise.reject(new Error('late'))"))
        b.evaluate("setTimeout(() => { throw new Error('uncaught boom') }); 0")
        t.check("uncaught exceptions reach the console", wait_console(b, "exception: Error: uncaught boom"),
                b.console)
        t.raises("click refuses a covered element", PageError, ["#under", "covered by div#cover"],
                 lambda: b.click("#under"))
        t.raises("click refuses a missing element", PageError, ["#nothing", "not found"],
                 lambda: b.click("#nothing"))
        t.raises("wait_for times out", TimeoutError, ["window.never"],
                 lambda: b.wait_for("window.never", timeout=0.3))
        with socket.socket() as s:  # a port nothing listens on
            s.bind(("127.0.0.1", 0))
            closed = f"http://127.0.0.1:{s.getsockname()[1]}/"
        t.raises("goto raises when nothing answers", BrowserError, ["ERR_CONNECTION_REFUSED"],
                 lambda: b.goto(closed))
    t.check("profile removed at exit", not os.path.exists(profile), profile)


def check_start_failures(t, folder):
    """A Chromium that dies, or hangs, at start: the error says so and shows its stderr."""
    for name, body, timeout, expected in (
            ("dies", "echo 'cannot open display' >&2; exit 3", 10, ["status 3", "cannot open display"]),
            ("hangs", "echo 'stuck' >&2; exec sleep 30", 1, ["did not answer", "stuck"])):
        fake = os.path.join(folder, f"chromium-{name}")
        with open(fake, "w") as f:
            f.write(f"#!/bin/sh\n{body}\n")
        os.chmod(fake, 0o755)
        os.environ["PINDLE_CHROMIUM"] = fake
        try:
            def start():
                with Browser(WIDTH, HEIGHT, start_timeout=timeout):
                    pass
            t.raises(f"Chromium that {name} at start", BrowserError, expected, start)
        finally:
            del os.environ["PINDLE_CHROMIUM"]


def main():
    t = Checks()
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="pindle-web-selftest-") as tmp:
        site = os.path.join(tmp, "site")
        os.mkdir(site)
        with open(os.path.join(site, "index.html"), "w") as f:
            f.write(PAGE)
        with open(os.path.join(site, "module.js"), "w") as f:
            f.write("window.moduleRan = true;\n")
        with open(os.path.join(site, "empty.wasm"), "wb") as f:
            f.write(b"\0asm\1\0\0\0")  # the smallest valid module
        try:
            check_page(t, site, os.path.join(tmp, "shot.png"))
        except Exception as e:  # the harness itself broke: report, do not hide the rest
            t.check("harness runs", False, f"{type(e).__name__}: {e}")
        check_start_failures(t, tmp)
    print(f"{'FAILED' if t.failed else 'passed'} in {time.monotonic() - started:.1f} s")
    return 1 if t.failed else 0


if __name__ == "__main__":
    sys.exit(main())
