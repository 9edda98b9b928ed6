// The page around the show: the setup screen, the archive's download, the start of the program
// and whatever it reports. The program (pindle.js) finds its settings on Module: the modes the
// setup screen offers, the one chosen, or a direct start from the address (?at=T[&paused]).
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const params = new URLSearchParams(location.search);
  let runtimeReady = false;
  let whenReady = null;
  let started = false;
  let failed = false;

  function show(id) {
    for (const screen of ['setup', 'progress', 'message', 'ended']) $(screen).hidden = screen !== id;
  }

  function offerLog() {
    const link = $('message-log');
    let bytes = null;
    try { bytes = FS.readFile('/log.txt'); } catch (e) { return; }
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = 'log.txt';
    link.hidden = false;
  }

  // A message that replaces the page: the show can't go on.
  function fail(title, text) {
    if (failed) return;
    failed = true;
    console.error(title + ': ' + text);
    $('message-title').textContent = title;
    $('message-text').textContent = text;
    if (started) offerLog();
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    show('message');
  }

  // The sizes the setup screen offers: the screen's own first, then the usual ones that fit.
  function displayModes() {
    const w = screen.width, h = screen.height;
    const usual = [[640, 480], [800, 600], [1024, 768], [1280, 720], [1280, 800], [1280, 1024],
      [1366, 768], [1600, 900], [1680, 1050], [1920, 1080], [1920, 1200], [2560, 1440],
      [3840, 2160]];
    const modes = [[w, h]];
    for (const [mw, mh] of usual) {
      if (mw <= w && mh <= h && !(mw === w && mh === h)) modes.push([mw, mh]);
    }
    return modes;
  }

  const entry = ([w, h]) => `${w}x${h}x32bpp 0Hz`;

  function hasWebGL2() {
    try { return !!document.createElement('canvas').getContext('webgl2'); } catch (e) { return false; }
  }

  async function fetchArchive() {
    show('progress');
    $('progress-text').textContent = 'Loading demodat';
    let response;
    try {
      response = await fetch('demodat');
    } catch (e) {
      throw new Error(`demodat: can't be fetched (${e.message})`);
    }
    if (!response.ok) throw new Error(`demodat: the server answered ${response.status} ${response.statusText}`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const parts = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.length;
      const share = total ? received / total : 0;
      $('progress-bar').style.width = (100 * Math.min(1, share)).toFixed(1) + '%';
      $('progress-text').textContent = `Loading demodat: ${(received / 1048576).toFixed(1)} MB` +
        (total ? ` of ${(total / 1048576).toFixed(1)} MB` : '');
    }
    if (received === 0) throw new Error('demodat: the server sent an empty file');
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const part of parts) { bytes.set(part, at); at += part.length; }
    return bytes;
  }

  // Without a person's gesture first (an address that starts the show straight away) the browser
  // may hold the sound back, and the show's clock with it: one click or key lets both go.
  function askForSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state !== 'suspended' || failed) return;
    const hint = $('sound');
    hint.hidden = false;
    context.onstatechange = () => { if (context.state === 'running') hint.hidden = true; };
  }

  async function begin() {
    if (started) return;
    if (!hasWebGL2()) {
      fail('The show needs WebGL2', 'This browser has no WebGL2 (OpenGL ES 3.0 in the browser), ' +
        'which the show draws with. A current Chromium, Firefox or Safari has it; so does a ' +
        'browser with hardware acceleration or its software renderer turned on.');
      return;
    }
    started = true;
    let bytes;
    try {
      bytes = await fetchArchive();
    } catch (e) {
      fail('The show could not load', e.message);
      return;
    }
    if (!runtimeReady) await new Promise((resolve) => { whenReady = resolve; });
    FS.writeFile('/demodat', bytes);
    show(null);
    $('canvas').focus();
    setTimeout(askForSound, 500);
    try {
      Module.callMain([]);
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) fail('The show stopped', String(e && e.message || e));
    }
  }

  function openSetup() {
    const modes = displayModes();
    Module.pindleModes = modes;
    const select = $('modes');
    // The same order as the desktop dialog's list: sorted without regard to case.
    const entries = modes.map(entry).sort((a, b) => a.toLowerCase() < b.toLowerCase() ? -1 :
      a.toLowerCase() > b.toLowerCase() ? 1 : 0);
    for (const text of entries) select.add(new Option(text, text));
    select.value = entry(modes[0]);
    $('setup-picture').onerror = function () { this.style.visibility = 'hidden'; };
    $('start').onclick = () => {
      Module.pindleChoice = select.value;
      // The sound starts with this click too: the audio output takes this running context.
      const Context = window.AudioContext || window.webkitAudioContext;
      if (Context) {
        try {
          Module.SDL2 = { audioContext: new Context() };
          Module.SDL2.audioContext.resume().catch(() => {});
        } catch (e) { /* no sound: the show runs on its silent clock */ }
      }
      // Full screen only answers a person's gesture, which this click is.
      const root = document.documentElement;
      if (root.requestFullscreen) root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
      begin();
    };
    $('quit').onclick = () => show('ended');
    // As in the desktop dialog, Return and Escape do nothing here.
    $('setup').addEventListener('keydown', (e) => {
      if (e.key === 'Enter' || e.key === 'Escape') e.preventDefault();
    });
    const log = sessionStorage.getItem('pindle-log');
    if (log) {
      const link = $('setup-log');
      link.href = URL.createObjectURL(new Blob([log], { type: 'text/plain' }));
      link.download = 'log.txt';
      link.hidden = false;
    }
    show('setup');
    $('start').focus();
  }

  // The log file's lines also go to the console, as they are written.
  function mirrorLog() {
    const write = FS.write;
    const decoder = new TextDecoder();
    FS.write = function (stream, buffer, offset, length) {
      const written = write.apply(this, arguments);
      if (stream && stream.path === '/log.txt') {
        for (const line of decoder.decode(buffer.subarray(offset, offset + length)).split(/\r?\n/)) {
          if (line) console.log(line);
        }
      }
      return written;
    };
  }

  // Escape leaves the browser's full screen before the page sees the key: the show ends then too,
  // as Escape would have ended it.
  document.addEventListener('fullscreenchange', () => {
    if (document.fullscreenElement || !started || failed || Module.pindleDirectStart) return;
    for (const type of ['keydown', 'keyup']) {
      window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27,
        which: 27, bubbles: true }));
    }
  });

  window.Module = {
    canvas: $('canvas'),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    pindleFatal: (title, text) => fail(title || 'The show stopped', text),
    onRuntimeInitialized() {
      runtimeReady = true;
      mirrorLog();
      if (whenReady) whenReady();
    },
    onExit(code) {
      if (code !== 0) {
        fail('The show stopped', `The show ended with code ${code}.`);
        return;
      }
      // Escape: back to the setup screen (a fresh page, the archive from the browser's cache),
      // which offers the show's log.
      if (failed) return;
      try {
        sessionStorage.setItem('pindle-log', FS.readFile('/log.txt', { encoding: 'utf8' }));
      } catch (e) { /* no log to keep */ }
      location.replace(location.pathname);
    },
    onAbort(what) {
      fail('The show stopped', `The program stopped: ${what}`);
    },
  };

  window.pindlePage = {
    scriptFailed(name) { fail('The show could not load', `${name}: the server did not send it`); },
  };

  if (params.has('at')) {
    const time = Number(params.get('at'));
    if (!Number.isFinite(time) || time < 0) {
      fail('The address is wrong', `at=${params.get('at')}: not a time in seconds`);
    } else {
      Module.pindleDirectStart = { time, paused: params.has('paused'),
        width: window.innerWidth, height: window.innerHeight };
      begin();
    }
  } else {
    openSetup();
  }
})();
