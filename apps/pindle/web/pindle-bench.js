// The show's speed in this browser: the page plays 2 s windows across the show (by default from
// 3 s every 12 s, as the desktop comparison does), each opened straight at its start in the
// frame below at 1280 x 720, and counts the frames drawn. ?windows=3,15,27 picks others.
// The results are in window.pindleBench once done: per window its start and frames per second,
// the median, and the time from the first page's load to its first frame.
'use strict';

(async function () {
  const out = document.getElementById('out');
  const frame = document.getElementById('show');
  const params = new URLSearchParams(location.search);
  const starts = params.has('windows') ? params.get('windows').split(',').map(Number)
    : Array.from({ length: 30 }, (_, i) => 3 + 12 * i);
  const seconds = 2;
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const print = (line) => { out.textContent += line + '\n'; console.log('bench: ' + line); };

  async function until(test, timeout) {
    const end = performance.now() + timeout;
    while (performance.now() < end) {
      try { if (test()) return true; } catch (e) { /* the frame's page is still loading */ }
      await sleep(20);
    }
    return false;
  }

  const windows = [];
  let firstFrame = null;
  for (const start of starts) {
    const token = `bench=${start}-${Date.now()}`;
    frame.src = `./?at=${start}&${token}`;
    // The frame's new page, not the last window's, which runs until the new one replaces it.
    const show = () => frame.contentWindow.location.search.includes(token) &&
      frame.contentWindow.Module;
    if (!await until(() => show().pindleFrames > 2, 30000)) {
      print(`window ${start} s: the show did not start`);
      windows.push({ start, fps: 0 });
      continue;
    }
    if (firstFrame === null) firstFrame = show().pindleFirstFrameTime;
    const frames0 = show().pindleFrames;
    const t0 = performance.now();
    await sleep(seconds * 1000);
    const fps = (show().pindleFrames - frames0) / ((performance.now() - t0) / 1000);
    windows.push({ start, fps });
    print(`window ${start} s: ${fps.toFixed(2)} fps`);
  }
  frame.src = 'about:blank';
  const sorted = windows.map((w) => w.fps).sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2]
    : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  print(`median: ${median.toFixed(2)} fps`);
  if (firstFrame !== null) print(`first frame: ${(firstFrame / 1000).toFixed(2)} s after the page's load`);
  window.pindleBench = { windows, median, firstFrameSeconds: firstFrame / 1000 };
})();
