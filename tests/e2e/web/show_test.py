"""The show as a web page in headless Chromium: the setup screen and its keys, Start and the
start-up's checkpoints, a drawn frame, Escape back to the setup screen, frames held at given
times against the Linux capture's, and the messages for a missing or damaged archive.

    python3 tests/e2e/web/show_test.py SITE_DIR LINUX_BUILD_DIR

SITE_DIR is build-web/site; LINUX_BUILD_DIR holds pindle-capture and demodat.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, serve  # noqa: E402

# Times whose frames are compared: the first scenes, a cut and a held moment mid-show. The
# capture steps the show up to the last of them, so later times cost more; PINDLE_WEB_FRAME_TIMES
# (comma-separated seconds) compares others.
FRAME_TIMES = [float(t) for t in os.environ.get("PINDLE_WEB_FRAME_TIMES", "5,45,95,120.5").split(",")]
MIN_PSNR = 35.0
CHECKPOINTS = ["LODA 110", "LODA 146", "LODA 161", "LODA 170", "LODA 179", "LODA 195"]

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def visible(b, element_id):
    return b.evaluate(f"!document.getElementById('{element_id}').hidden")


def mean_brightness(png):
    out = subprocess.run(["convert", png, "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out)


def psnr(a, b):
    result = subprocess.run(["compare", "-metric", "PSNR", a, b, "null:"], capture_output=True,
                            text=True)
    text = result.stderr.strip().split()[0] if result.stderr.strip() else "0"
    return float("inf") if text == "inf" else float(text)


def console_lines(b, needle):
    return [line for line in b.console if needle in line]


def test_setup_start_and_escape(url, work):
    with Browser(640, 360) as b:
        b.goto(url)
        b.wait_for("!document.getElementById('setup').hidden", timeout=20)
        check(b.evaluate("document.activeElement.id") == "start", "Start has the focus at first")
        entries = b.evaluate("[...document.getElementById('modes').options].map(o => o.value)")
        check("640x360x32bpp 0Hz" in entries, f"the screen's own size is offered: {entries}")
        check(b.evaluate("document.getElementById('modes').value") == "640x360x32bpp 0Hz",
              "the screen's own size is chosen")
        for key in ("Enter", "Escape"):
            b.key(key)
            time.sleep(0.3)
            check(visible(b, "setup") and not visible(b, "progress"), f"{key} leaves the setup open")
        b.key("Tab")
        check(b.evaluate("document.activeElement.id") == "quit", "Tab goes from Start to Quit")
        b.key("Tab")
        check(b.evaluate("document.activeElement.id") == "modes", "then to the list")

        b.click("#start")
        b.wait_for("[...document.querySelectorAll('.screen')].every(s => s.hidden)", timeout=60)
        deadline = time.time() + 90
        while time.time() < deadline and not console_lines(b, "LODA 195"):
            time.sleep(0.2)
        positions = [next((i for i, line in enumerate(b.console) if c in line), -1)
                     for c in CHECKPOINTS]
        check(all(p >= 0 for p in positions) and positions == sorted(positions),
              "every checkpoint reaches the console, in order")
        time.sleep(4)
        shot = os.path.join(work, "show.png")
        b.screenshot(shot)
        check(mean_brightness(shot) > 0.01, "the show's frame is not black")
        b.key("Escape")
        b.wait_for("document.readyState === 'complete' && document.getElementById('setup') && "
                   "!document.getElementById('setup').hidden", timeout=30)
        check(True, "Escape ends the show and the setup screen is back")
        log = b.evaluate("fetch(document.getElementById('setup-log').href).then(r => r.text())")
        check("LODA 195" in log, "the setup screen offers the show's log")
        # The program ends by exit(), which unwinds the page's callback as ExitStatus.
        errors = [line for line in b.console
                  if line.startswith("exception") and "ExitStatus" not in line]
        check(not errors, f"no uncaught exception: {errors[:3]}")


def test_frames(url, build, work):
    reference = os.path.join(work, "reference")
    subprocess.run([os.path.join(build, "pindle-capture"), "--archive",
                    os.path.join(build, "demodat"), "--size", "640x360", "--frames", reference,
                    "--at", ",".join(f"{t:g}" for t in FRAME_TIMES)],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with Browser(640, 360) as b:
        for t in FRAME_TIMES:
            b.goto(f"{url}?at={t:g}&paused")
            deadline = time.time() + 60
            while time.time() < deadline and not console_lines(b, f"Started at {t:.3f} s"):
                time.sleep(0.1)
            time.sleep(1.0)
            shot = os.path.join(work, f"web_{t:08.3f}.png")
            b.screenshot(shot)
            ref = os.path.join(reference, f"at_{t:08.3f}.png")
            value = psnr(shot, ref)
            check(value >= MIN_PSNR and mean_brightness(shot) > 0.005,
                  f"the frame at {t} s matches the capture's: PSNR {value:.1f} dB")


def test_bad_archives(site, work):
    cases = [
        ("missing", None, "demodat: the server answered 404"),
        ("damaged", lambda data: data[: len(data) // 3], "demodat"),
    ]
    for name, damage, expected in cases:
        folder = os.path.join(work, name)
        shutil.copytree(site, folder)
        archive = os.path.join(folder, "demodat")
        if damage is None:
            os.remove(archive)
        else:
            with open(archive, "rb") as f:
                data = f.read()
            with open(archive, "wb") as f:
                f.write(damage(data))
        with serve(folder) as url, Browser(640, 360) as b:
            b.goto(f"{url}?at=5&paused")
            b.wait_for("!document.getElementById('message').hidden", timeout=60)
            text = b.evaluate("document.getElementById('message-text').textContent")
            check(expected in text, f"a {name} archive says so on the page: {text[:160]!r}")


def test_without_webgl2(url):
    with Browser(640, 360) as b:
        # A browser that refuses WebGL2 contexts, as one without WebGL2 does.
        b.send("Page.addScriptToEvaluateOnNewDocument", {"source": (
            "HTMLCanvasElement.prototype.getContext = (get => function (type, ...rest) {"
            " return type === 'webgl2' ? null : get.call(this, type, ...rest); })"
            "(HTMLCanvasElement.prototype.getContext);")})
        b.goto(f"{url}?at=5&paused")
        b.wait_for("!document.getElementById('message').hidden", timeout=30)
        title = b.evaluate("document.getElementById('message-title').textContent")
        check("WebGL2" in title, f"a browser without WebGL2 is told so: {title!r}")


def main():
    site, build = sys.argv[1], sys.argv[2]
    work = tempfile.mkdtemp(prefix="pindle-web-test-")
    try:
        with serve(site) as url:
            test_setup_start_and_escape(url, work)
            test_frames(url, build, work)
            test_without_webgl2(url)
        test_bad_archives(site, work)
    finally:
        if failures:
            print(f"show_test: {len(failures)} failed; screenshots in {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
