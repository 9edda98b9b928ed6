"""Drives headless Chromium over the DevTools protocol, for the tests of the web build.

Chromium runs with --remote-debugging-pipe: it reads commands from its fd 3 and writes replies
and events to its fd 4, each message one JSON text ended by a NUL byte. So no WebSocket is
needed. One page per browser:

    with serve("build-web/site") as url, Browser(1280, 720) as b:
        b.goto(url)
        b.click("#start")
        b.wait_for("window.started", timeout=10)
        b.key("Escape")
        b.screenshot("shot.png")
        print(b.console)

Chromium is /usr/bin/chromium, or $PINDLE_CHROMIUM. WebGL2 renders on SwiftShader, on the CPU.
"""

import base64
import contextlib
import fcntl
import json
import os
import shutil
import signal
import tempfile
import threading
import time
import types

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

FLAGS = [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--autoplay-policy=no-user-gesture-required",
    # WebGL on SwiftShader, on the CPU, the same on every machine. Headless Chromium 156 picks
    # it by itself (--use-angle=swiftshader-webgl); these pin it, and keep WebGL on builds that
    # no longer fall back to SwiftShader unasked.
    "--use-angle=swiftshader",
    "--enable-unsafe-swiftshader",
]

# key name: (key, code, keyCode, text)
KEYS = {
    "Escape": ("Escape", "Escape", 27, ""),
    "Tab": ("Tab", "Tab", 9, ""),
    "Enter": ("Enter", "Enter", 13, "\r"),
    "Space": (" ", "Space", 32, " "),
    " ": (" ", "Space", 32, " "),
    "Backspace": ("Backspace", "Backspace", 8, ""),
    "ArrowLeft": ("ArrowLeft", "ArrowLeft", 37, ""),
    "ArrowUp": ("ArrowUp", "ArrowUp", 38, ""),
    "ArrowRight": ("ArrowRight", "ArrowRight", 39, ""),
    "ArrowDown": ("ArrowDown", "ArrowDown", 40, ""),
}


class BrowserError(Exception):
    """Chromium failed to start, exited, or answered a command with an error."""


class PageError(Exception):
    """The page threw while evaluating an expression; the message is the exception's text."""


def _key(name):
    if name in KEYS:
        return KEYS[name]
    if len(name) == 1 and name.isascii() and name.isalnum():
        upper = name.upper()
        code = f"Key{upper}" if name.isalpha() else f"Digit{name}"
        return (name, code, ord(upper), name)
    raise ValueError(f"no key named {name!r}")


def _describe(obj):
    """Text for a Runtime.RemoteObject, as the console would show it."""
    if "value" in obj:
        value = obj["value"]
        return value if isinstance(value, str) else json.dumps(value)
    if obj.get("type") == "undefined":
        return "undefined"
    return obj.get("description") or obj.get("unserializableValue") or obj.get("type", "?")


class Browser:
    """Headless Chromium with one page. Use as a context manager.

    console: what the page logged, as strings: "log: text" for console calls, "exception: text"
    for uncaught exceptions and rejections, "<source>.<level>: text" for the browser's own
    messages (failed loads, WebGL warnings...).
    """

    def __init__(self, width=1280, height=720, args=(), start_timeout=30.0):
        self.width, self.height = width, height
        self.console = []
        self._args = list(args)
        self._start_timeout = start_timeout
        self._pid = None
        self._tmp = None
        self._lock = threading.Condition()
        self._replies = {}
        self._next_id = 0
        self._closed = False
        self._crashed = False
        self._lifecycle = []  # (loaderId, name) of the page's frames
        self._session = None

    # -- start and stop ------------------------------------------------------------------------

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        chromium = os.environ.get("PINDLE_CHROMIUM", "/usr/bin/chromium")
        self._tmp = tempfile.mkdtemp(prefix="pindle-chromium-")
        profile = os.path.join(self._tmp, "profile")
        os.mkdir(profile)
        self._log_path = os.path.join(self._tmp, "stderr.txt")
        argv = [chromium, *FLAGS, f"--window-size={self.width},{self.height}",
                f"--screen-info={{{self.width}x{self.height}}}",
                f"--user-data-dir={profile}", "--remote-debugging-pipe", *self._args,
                "about:blank"]

        # Pipes come out of os.pipe() close-on-exec; moved above the fds the child is given, so
        # that no dup2 below overwrites a source it still needs.
        cmd_r, self._cmd_w = os.pipe()
        self._evt_r, evt_w = os.pipe()
        log = os.open(self._log_path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        fds = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (cmd_r, evt_w, log)]
        for fd in (cmd_r, evt_w, log):
            os.close(fd)
        try:
            self._pid = os.posix_spawn(chromium, argv, os.environ, setpgroup=0, file_actions=[
                (os.POSIX_SPAWN_OPEN, 0, "/dev/null", os.O_RDONLY, 0),
                (os.POSIX_SPAWN_DUP2, fds[2], 1),
                (os.POSIX_SPAWN_DUP2, fds[2], 2),
                (os.POSIX_SPAWN_DUP2, fds[0], 3),
                (os.POSIX_SPAWN_DUP2, fds[1], 4),
            ])
        except OSError as e:
            raise BrowserError(f"cannot start {chromium}: {e}") from None
        finally:
            for fd in fds:
                os.close(fd)
        threading.Thread(target=self._read, name="chromium-pipe", daemon=True).start()

        deadline = time.monotonic() + self._start_timeout
        try:
            self._call("Browser.getVersion", timeout=self._start_timeout)
        except TimeoutError:
            raise BrowserError(f"Chromium did not answer in {self._start_timeout} s; its stderr "
                               f"ends with:\n{self._stderr_tail()}") from None
        target = self._call("Target.createTarget", {"url": "about:blank"},
                            timeout=max(1.0, deadline - time.monotonic()))["targetId"]
        # flatten: the page's commands and events travel on this pipe, tagged with sessionId.
        self._session = self._call("Target.attachToTarget",
                                   {"targetId": target, "flatten": True})["sessionId"]
        for info in self._call("Target.getTargets")["targetInfos"]:
            if info["type"] == "page" and info["targetId"] != target:
                self._call("Target.closeTarget", {"targetId": info["targetId"]})  # the first tab
        for method in ("Page.enable", "Runtime.enable", "Log.enable"):
            self.send(method)
        self.send("Page.setLifecycleEventsEnabled", {"enabled": True})
        self.send("Page.bringToFront")
        # --window-size is the outer size, and the headless window keeps room for a toolbar:
        # grow the window until the page itself is width x height.
        inner = self.evaluate("[innerWidth, innerHeight]")
        if inner != [self.width, self.height]:
            window = self._call("Browser.getWindowForTarget", {"targetId": target})
            bounds = window["bounds"]
            self._call("Browser.setWindowBounds", {"windowId": window["windowId"], "bounds": {
                "width": bounds["width"] + self.width - inner[0],
                "height": bounds["height"] + self.height - inner[1]}})

    def close(self):
        """Closes Chromium and removes its profile. Safe to call more than once."""
        if self._pid is not None:
            asked = False
            if not self._closed and self._session:  # it started: let it close itself
                with contextlib.suppress(BrowserError, TimeoutError):
                    self._call("Browser.close", timeout=2)
                    asked = True
            if not self._wait_exit(5 if asked else 0):
                for sig in (signal.SIGTERM, signal.SIGKILL):
                    with contextlib.suppress(ProcessLookupError):
                        os.killpg(self._pid, sig)
                    if self._wait_exit(3):
                        break
            self._pid = None
        for name in ("_cmd_w", "_evt_r"):
            fd = getattr(self, name, None)
            if fd is not None:
                with contextlib.suppress(OSError):
                    os.close(fd)
                setattr(self, name, None)
        if self._tmp:
            # The browser's helpers may still be writing for a moment after it exits.
            for _ in range(10):
                shutil.rmtree(self._tmp, ignore_errors=True)
                if not os.path.exists(self._tmp):
                    break
                time.sleep(0.1)
            self._tmp = None

    def _wait_exit(self, timeout):
        """Reaps Chromium; True once it has exited, False if it still runs after timeout."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                pid, status = os.waitpid(self._pid, os.WNOHANG)
            except ChildProcessError:
                return True
            if pid:
                self._status = status
                return True
            if time.monotonic() > deadline:
                return False
            time.sleep(0.05)

    def _stderr_tail(self, lines=25):
        try:
            with open(self._log_path, errors="replace") as f:
                tail = f.read().splitlines()[-lines:]
        except OSError:
            return "(no stderr)"
        return "\n".join(tail) or "(stderr empty)"

    def _gone(self):
        self._wait_exit(2)
        status = getattr(self, "_status", None)
        how = "exited" if status is None else f"exited with status {os.waitstatus_to_exitcode(status)}"
        return BrowserError(f"Chromium {how}; its stderr ends with:\n{self._stderr_tail()}")

    # -- the pipe ------------------------------------------------------------------------------

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self._evt_r, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            buffer += chunk
            *messages, buffer = buffer.split(b"\0")
            for raw in messages:
                message = json.loads(raw)
                with self._lock:
                    if "id" in message:
                        if message["id"] in self._replies:
                            self._replies[message["id"]] = message
                            self._lock.notify_all()
                    else:
                        self._event(message)
                        self._lock.notify_all()
        with self._lock:
            self._closed = True
            self._lock.notify_all()

    def _event(self, message):
        method, params = message.get("method"), message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(_describe(arg) for arg in params.get("args", []))
            self.console.append(f"{params.get('type', 'log')}: {text}")
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            self.console.append(f"exception: {text}")
        elif method == "Log.entryAdded":
            entry = params["entry"]
            where = f" ({entry['url']})" if entry.get("url") else ""
            self.console.append(f"{entry['source']}.{entry['level']}: {entry['text']}{where}")
        elif method == "Page.lifecycleEvent":
            self._lifecycle.append((params.get("loaderId"), params.get("name")))
        elif method in ("Target.targetCrashed", "Inspector.targetCrashed"):
            self.console.append("exception: the page crashed")
            self._crashed = True

    def _call(self, method, params=None, timeout=10.0, session=None):
        with self._lock:
            if self._closed:
                raise self._gone()
            self._next_id += 1
            ident = self._next_id
            self._replies[ident] = None
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self._cmd_w, json.dumps(message).encode() + b"\0")
        except OSError:
            raise self._gone() from None
        deadline = time.monotonic() + timeout
        with self._lock:
            try:
                while self._replies[ident] is None:
                    left = deadline - time.monotonic()
                    if self._closed:
                        raise self._gone()
                    if session and self._crashed:
                        raise BrowserError(f"{method}: the page crashed")
                    if left <= 0:
                        raise TimeoutError(f"{method}: no answer from Chromium in {timeout} s")
                    self._lock.wait(left)
                reply = self._replies[ident]
            finally:
                del self._replies[ident]
        if "error" in reply:
            raise BrowserError(f"{method}: {reply['error'].get('message')}")
        return reply.get("result", {})

    def send(self, method, params=None, timeout=10.0):
        """Sends a protocol command to the page and returns its result."""
        return self._call(method, params, timeout, self._session)

    # -- the page ------------------------------------------------------------------------------

    def goto(self, url, timeout=30.0):
        """Opens url and waits for its load event."""
        result = self.send("Page.navigate", {"url": url}, timeout)
        if result.get("errorText"):
            raise BrowserError(f"cannot open {url}: {result['errorText']}")
        loader = result.get("loaderId")
        if loader is None:
            return  # same document: nothing loads
        deadline = time.monotonic() + timeout
        with self._lock:
            while (loader, "load") not in self._lifecycle:
                if self._closed:
                    raise self._gone()
                if self._crashed:
                    raise BrowserError(f"the page crashed while {url} loaded")
                if time.monotonic() > deadline:
                    raise TimeoutError(f"{url} did not finish loading in {timeout} s")
                self._lock.wait(deadline - time.monotonic())

    def evaluate(self, expression, await_promise=True, timeout=10.0):
        """The value of a JavaScript expression in the page (None for undefined, and for what
        JSON cannot hold). Raises PageError with the exception's text when it throws."""
        result = self.send("Runtime.evaluate", {
            "expression": expression, "awaitPromise": await_promise, "returnByValue": True,
        }, timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise PageError(details.get("exception", {}).get("description")
                            or details.get("text", "exception"))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=10.0, interval=0.05):
        """Evaluates expression until it is truthy, and returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression, timeout=max(1.0, deadline - time.monotonic()))
            if value:
                return value
            if time.monotonic() > deadline:
                tail = "\n".join(self.console[-10:]) or "(nothing)"
                raise TimeoutError(f"still false after {timeout} s: {expression}\n"
                                   f"the page's last console lines:\n{tail}")
            time.sleep(interval)

    def key(self, name):
        """Presses and releases a key: "Escape", "Tab", "Enter", "Space" or " ", "Backspace",
        the arrows, or a letter or digit."""
        key, code, key_code, text = _key(name)
        event = {"key": key, "code": code, "windowsVirtualKeyCode": key_code,
                 "nativeVirtualKeyCode": key_code}
        if text:
            self.send("Input.dispatchKeyEvent",
                      {"type": "keyDown", "text": text, "unmodifiedText": text, **event})
        else:
            self.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", **event})
        self.send("Input.dispatchKeyEvent", {"type": "keyUp", **event})

    def click(self, selector):
        """Clicks the centre of the element selector finds, with real mouse events, so that the
        page sees a user gesture. Fails if another element covers that point."""
        spot = self.evaluate(f"""(() => {{
            const e = document.querySelector({json.dumps(selector)});
            if (!e) return "none";
            e.scrollIntoView({{block: "center", inline: "center"}});
            const r = e.getBoundingClientRect();
            const x = r.left + r.width / 2, y = r.top + r.height / 2;
            if (r.width === 0 || r.height === 0) return "hidden";
            const hit = document.elementFromPoint(x, y);
            if (!hit || !e.contains(hit))
                return "covered by " + (hit ? hit.tagName.toLowerCase() + (hit.id ? "#" + hit.id : "") : "nothing");
            return [x, y];
        }})()""")
        if not isinstance(spot, list):
            raise PageError(f"cannot click {selector}: {'not found' if spot == 'none' else spot}")
        x, y = spot
        self.send("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y})
        for kind, buttons in (("mousePressed", 1), ("mouseReleased", 0)):
            self.send("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": "left",
                                                   "buttons": buttons, "clickCount": 1})

    def screenshot(self, path):
        """Writes what the page shows to path, as PNG."""
        data = self.send("Page.captureScreenshot", {"format": "png"}, timeout=30)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path


def load_server():
    """scripts/serve-web as a module (it has no .py name to import it by)."""
    path = os.path.join(REPO, "scripts", "serve-web")
    module = types.ModuleType("serve_web")
    module.__file__ = path
    with open(path) as f:
        exec(compile(f.read(), path, "exec"), module.__dict__)
    return module


@contextlib.contextmanager
def serve(folder):
    """Serves folder on 127.0.0.1 on a free port while in the block; yields the address."""
    server = load_server().start(folder)
    try:
        yield server.url
    finally:
        server.shutdown()
        server.server_close()
