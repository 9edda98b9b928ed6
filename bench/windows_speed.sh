#!/usr/bin/env bash
# The Windows build under Wine against the Linux build, window by window, on this machine in one
# run: each build's pindle-capture plays the same 2-second windows of the show (stepping at 30
# frames per second, one frame written per window), alternately, so that noise hits both. Prints
# frames per second per window, the ratio Windows/Linux, the PSNR of each window's last frame,
# and the median ratio.
#   bench/windows_speed.sh [LINUX_BUILD [WINDOWS_BUILD [SIZE [STEP]]]]
# Defaults: build, build-windows, 1280x720 and a window every 12 s (30 windows). Both builds'
# folders hold their pindle-capture and the same demodat; the Windows one runs on a virtual
# display of its own (WGL needs one), in a Wine prefix of its own.
set -euo pipefail
cd "$(dirname "$0")/.."
linux=$(readlink -f "${1:-build}") windows=$(readlink -f "${2:-build-windows}")
size=${3:-1280x720} step=${4:-12}
[[ -x $linux/pindle-capture && -f $linux/demodat ]] || { echo "no Linux build in $linux" >&2; exit 2; }
[[ -f $windows/pindle-capture.exe && -f $windows/demodat ]] ||
    { echo "no Windows build in $windows" >&2; exit 2; }

if [[ -z "${PINDLE_BENCH_INNER:-}" ]]; then
    export PINDLE_BENCH_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$linux" "$windows" "$size" "$step"
fi
work=$(mktemp -d)
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
wineboot -i >/dev/null 2>&1
wineserver -p >/dev/null 2>&1 </dev/null || true
cd "$work"
fps_of() { grep -o '([0-9.]* fps)' | tr -d '(' | awk '{print $1}' | tail -n 1; }

printf '%6s %10s %12s %7s %9s\n' from "Linux fps" "Windows fps" ratio "PSNR dB"
: >ratios
for ((s = 3; s <= 351; s += step)); do
    e=$((s + 2))
    at=$(awk -v e="$e" 'BEGIN { printf "%.2f", e - 0.05 }')
    fl=$("$linux/pindle-capture" --archive "$linux/demodat" --size "$size" --fps 30 --from $s \
        --to $e --at "$at" --frames "l$s" 2>&1 | tr '\r' '\n' | fps_of)
    fw=$(wine "$windows/pindle-capture.exe" --archive "Z:$windows/demodat" --size "$size" --fps 30 \
        --from $s --to $e --at "$at" --frames "w$s" 2>&1 | tr '\r' '\n' | fps_of)
    p=$(compare -metric PSNR l$s/*.png w$s/*.png null: 2>&1 | awk '{print $1}' || true)
    r=$(awk -v w="${fw:-0}" -v l="${fl:-1}" 'BEGIN { printf "%.3f", w / l }')
    echo "$r" >>ratios
    printf '%6s %10s %12s %7s %9s\n' "$s" "${fl:-?}" "${fw:-?}" "$r" "${p:-?}"
done
echo "median ratio Windows/Linux: $(sort -g ratios |
    awk '{a[NR] = $1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}')"
