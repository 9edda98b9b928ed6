"""The show's speed in headless Chromium against the desktop's, on this machine, in one run.

    python3 bench/web_speed.py [SITE_DIR] [LINUX_BUILD_DIR] [--windows 3,15,27]

The page bench.html plays 2 s windows across the show at 1280 x 720 (by default from 3 s every
12 s) and counts the frames it draws; pindle-capture then renders the same windows at 30 fps,
as speed-compare does. Prints both per window, the ratio web/desktop, the medians, and the
time from the page's load to its first frame. Run it on an otherwise idle machine.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(REPO, "tests", "e2e", "web"))
from browser import Browser, serve  # noqa: E402


def desktop_fps(build, start, work):
    end = start + 2
    out = subprocess.run(
        [os.path.join(build, "pindle-capture"), "--archive", os.path.join(build, "demodat"),
         "--size", "1280x720", "--fps", "30", "--from", str(start), "--to", str(end), "--at",
         f"{end - 0.05:.2f}", "--frames", os.path.join(work, f"d{start}")],
        capture_output=True, text=True, env=dict(os.environ, TMPDIR=work)).stderr
    found = re.findall(r"\(([0-9.]+) fps\)", out)
    return float(found[-1]) if found else 0.0


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    site = args[0] if args else os.path.join(REPO, "build-web", "site")
    build = args[1] if len(args) > 1 else os.path.join(REPO, "build")
    windows = [3 + 12 * i for i in range(30)]
    if "--windows" in sys.argv:
        windows = [int(w) for w in sys.argv[sys.argv.index("--windows") + 1].split(",")]
    query = "?windows=" + ",".join(str(w) for w in windows)
    with serve(site) as url, Browser(1300, 760) as b:
        b.goto(url + "bench.html" + query)
        result = b.wait_for("window.pindleBench", timeout=60 + 12 * len(windows))
        bench = b.evaluate("window.pindleBench")
    web = {w["start"]: w["fps"] or 0.0 for w in bench["windows"]}
    work = tempfile.mkdtemp(prefix="pindle-web-speed-")
    print(f"{'from':>6} {'web fps':>9} {'desktop fps':>12} {'ratio':>7}")
    ratios = []
    desktop = []
    for start in windows:
        d = desktop_fps(build, start, work)
        desktop.append(d)
        r = web.get(start, 0.0) / d if d else 0.0
        ratios.append(r)
        print(f"{start:>6} {web.get(start, 0.0):>9.2f} {d:>12.2f} {r:>7.3f}", flush=True)
    subprocess.run(["rm", "-rf", work])
    print(f"median web fps: {statistics.median(web.values()):.2f}, "
          f"median desktop fps: {statistics.median(desktop):.2f}")
    print(f"median ratio web/desktop: {statistics.median(ratios):.3f}")
    print(f"first frame: {bench['firstFrameSeconds']:.2f} s after the page's load "
          "(demodat fetched and unpacked, the content loaded)")
    return 0 if result else 1


if __name__ == "__main__":
    sys.exit(main())
