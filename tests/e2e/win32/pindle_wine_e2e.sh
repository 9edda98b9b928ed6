#!/usr/bin/env bash
# Runs the Windows programs under Wine on a virtual display of its own, as a person would.
#   pindle_wine_e2e.sh BUILD_DIR LINUX_CAPTURE ARTIFACT_DIR start|quit|damaged|capture
# start:   the setup dialog appears with Start focused; Return and Escape leave it as it is,
#          Space presses Start; the loading picture, every checkpoint in log.txt, a frame that
#          is not black; Escape ends the show with exit code 0.
# quit:    Tab moves on to "Quit" and Space presses it: the program ends at once with 0 and
#          unpacks nothing.
# damaged: a demodat with a damaged entry stops with the report that names the entry, and a
#          non-zero exit code.
# capture: pindle-capture.exe writes PNG frames and an MP4 with the music; its frames equal the
#          Linux capture's (PSNR of at least 35 dB).
# The Wine prefix is PINDLE_E2E_WINEPREFIX, else one in ARTIFACT_DIR, made on the first run.
set -euo pipefail

build=$1 linux_capture=$2 artifacts=$3 mode=$4
if [[ -z "${PINDLE_E2E_INNER:-}" ]]; then
    export PINDLE_E2E_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

mkdir -p "$artifacts"
export WINEPREFIX="${PINDLE_E2E_WINEPREFIX:-$artifacts/wineprefix}" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
    wineboot -i >/dev/null 2>&1
    # Without a window manager every window would wait two seconds at its end.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi
# A wineserver keeps the display it was started on: this run's own.
wineserver -k 2>/dev/null || true
wineserver -p 2>/dev/null
work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/run/log.txt" ]] && { echo "--- log.txt" >&2; cat "$work/run/log.txt" >&2; }
    [[ -f "$work/stderr" ]] && { echo "--- stderr" >&2; tail -n 30 "$work/stderr" >&2; }
    exit 1
}

mkdir -p "$work/run"
cp "$build/demodat" "$build/setup.jpg" "$build/pindle.exe" "$build/pindle-capture.exe" "$work/run/"
cd "$work/run"
export PINDLE_NO_MESSAGE_BOX=1 SDL_AUDIODRIVER=dummy
# The data folder goes below the user's temporary folder, which Wine keeps in the prefix.
data=$(winepath -u "$(wine cmd /c echo %TEMP% | tr -d '\r')")/korvane_data_orbendale
rm -rf "$data"
# The log is a Windows text file: its lines end in CR LF. (Read whole, so that no grep -q ends
# a pipe early.)
log() { tr -d '\r' <log.txt 2>/dev/null || true; }
logged() { grep -qE "$1" <<<"$(log)"; }

if [[ $mode == capture ]]; then
    times=5,25
    wine pindle-capture.exe --size 640x360 --frames shots --at "$times" 2>"$work/stderr" ||
        fail "pindle-capture.exe --at failed"
    "$linux_capture" --archive "$build/demodat" --size 640x360 --frames "$work/linux" \
        --at "$times" 2>/dev/null || fail "the Linux capture failed"
    for t in 0005.000 0025.000; do
        cp "shots/at_$t.png" "$artifacts/windows_at_$t.png"
        psnr=$(compare -metric PSNR "$work/linux/at_$t.png" "shots/at_$t.png" null: 2>&1 || true)
        echo "frame at $t s: PSNR $psnr dB"
        [[ $psnr == inf ]] || awk -v p="$psnr" 'BEGIN { exit !(p >= 35) }' ||
            fail "the frame at $t s differs from the Linux capture's: PSNR $psnr dB"
    done
    wine pindle-capture.exe --size 320x180 --fps 10 --from 20 --to 21 --out part.mp4 \
        2>"$work/stderr" || fail "pindle-capture.exe --out failed"
    streams=$(ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 part.mp4)
    [[ $streams == *"h264,320,180"* && $streams == *aac* ]] ||
        fail "the MP4 holds $streams, not H.264 at 320x180 and AAC"
    echo "PASS capture"
    exit 0
fi

if [[ $mode == damaged ]]; then
    # One byte in the middle of the first texture's data turned over: its CRC no longer
    # matches.
    python3 - demodat <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = 0
while True:
    at = data.index(b"PK\x03\x04", at)
    size, = struct.unpack_from("<I", data, at + 18)
    name_length, extra_length = struct.unpack_from("<HH", data, at + 26)
    name = bytes(data[at + 30:at + 30 + name_length]).decode()
    if name.endswith(".png") and size > 64:
        data[at + 30 + name_length + extra_length + size // 2] ^= 0xFF
        break
    at += 4
open(sys.argv[1], "wb").write(data)
PY
fi

wine pindle.exe >"$work/stdout" 2>"$work/stderr" &
pid=$!

dialog=""
for _ in $(seq 1 100); do
    dialog=$(xdotool search --onlyvisible --classname pindle.exe 2>/dev/null | head -n 1) && break
    kill -0 "$pid" 2>/dev/null || fail "pindle.exe ended before its dialog appeared"
    sleep 0.2
done
[[ -n $dialog ]] || fail "the setup dialog did not appear"
sleep 0.5
import -window root "$artifacts/dialog.png"
logged "LODA 110" || fail "checkpoint 110 missing while the dialog shows"

if [[ $mode == quit ]]; then
    xdotool key Tab space
    timeout 20 tail --pid="$pid" -f /dev/null || fail "pindle.exe did not end after Quit"
    wait "$pid" && rc=0 || rc=$?
    pid=""
    [[ $rc -eq 0 ]] || fail "exit code $rc after Quit"
    [[ ! -e "$data" ]] || fail "Quit still unpacked the archive"
    [[ $(grep -c LODA <<<"$(log)") -eq 1 ]] || fail "checkpoints after 110 were logged"
    echo "PASS quit"
    exit 0
fi

# Return and Escape leave the dialog as it is; Space presses Start, which has the focus.
xdotool key Return Escape
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Return or Escape ended the program"
[[ $(grep -c LODA <<<"$(log)") -eq 1 ]] || fail "Return or Escape went past the dialog"
xdotool key space

if [[ $mode == damaged ]]; then
    timeout 60 tail --pid="$pid" -f /dev/null || fail "pindle.exe did not stop on a damaged archive"
    wait "$pid" && rc=0 || rc=$?
    pid=""
    [[ $rc -ne 0 ]] || fail "exit code 0 with a damaged archive"
    report=$(tr -d '\r' <"$work/stderr")
    [[ $report == *"Assertion failed: res == 0"*"(demodat: entry \"korvane_data_orbendale/textures/"*".png\": unzCloseCurrentFile returned -105, the CRC does not match)"* ]] ||
        fail "the report does not name the damaged entry"
    echo "exit code $rc; $(grep -o 'Assertion failed.*' <<<"$report" | head -n 1)"
    echo "PASS damaged"
    exit 0
fi

# The loading picture first, then the show: the screen is grabbed over and over until the main
# loop starts, and the brightest grab is the loading picture.
shots=0
for _ in $(seq 1 1200); do
    logged "LODA 195" && break
    kill -0 "$pid" 2>/dev/null || fail "pindle.exe ended before the main loop"
    if logged "LODA 161"; then
        import -window root "$work/grab-$shots.miff" && shots=$((shots + 1))
    else
        sleep 0.05
    fi
done
logged "LODA 195" || fail "the main loop never started"
best=0 bestshot=""
for ((i = 0; i < shots; i++)); do
    m=$(convert "$work/grab-$i.miff" -colorspace Gray -format '%[fx:mean]' info:)
    if awk -v m="$m" -v b="$best" 'BEGIN { exit !(m > b) }'; then best=$m bestshot=$i; fi
done
[[ -n $bestshot ]] && convert "$work/grab-$bestshot.miff" "$artifacts/loading.png"
echo "loading picture: $shots grabs, the brightest of mean $best"
awk -v m="$best" 'BEGIN { exit !(m > 0.02) }' || fail "no loading picture was seen"

sleep 3
import -window root "$artifacts/show.png"
mean=$(convert "$artifacts/show.png" -colorspace Gray -format '%[fx:mean]' info:)
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the show's frame is black (mean $mean)"

xdotool keydown Escape
sleep 0.3
xdotool keyup Escape
timeout 20 tail --pid="$pid" -f /dev/null || fail "pindle.exe did not end after Escape"
wait "$pid" && rc=0 || rc=$?
pid=""
[[ $rc -eq 0 ]] || fail "exit code $rc after Escape"

for n in 161 170 179 195; do logged "LODA $n\$" || fail "checkpoint $n missing"; done
logged "OpenGl Vendor: " || fail "no vendor line"
logged "OpenGl Version: " || fail "no version line"
! logged "LODA (110|146)$" || fail "the log was not restarted"
[[ -f "$data/music/velmora.mp3" ]] || fail "the archive was not unpacked into $data"
echo "frame mean $mean"
echo "PASS start"
