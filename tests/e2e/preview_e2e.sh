#!/usr/bin/env bash
# Drives pindle-preview as a content author would, on a virtual display of its own.
#   preview_e2e.sh PREVIEW CAPTURE CONTENT_DIR ARTIFACT_DIR seek|reload
# seek:   --at 100 --paused shows the capture's frame at 100 s; F1 shows the overlay and hides
#         it again; Right, Right, Shift+Right show the capture's frame at 104 s + 1 frame; Page
#         Down lands on the first frame of the next camera, one frame after the last of the one
#         before; Escape ends it with 0.
# reload: on an unpacked data folder, effects/Add.fpr saved to paint red turns the window red
#         within 2 s; a broken Add.fpr keeps the preview up and names the file; a broken
#         texture keeps the last good picture and names the file; fixing each brings the
#         picture back.
set -euo pipefail

if [[ -z "${PINDLE_E2E_INNER:-}" ]]; then
    export PINDLE_E2E_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

preview=$1 capture=$2 content=$3 artifacts=$4 mode=$5
# Small frames keep the capture quick; the reload checks leave room for the messages.
size=320x180
[[ $mode == reload ]] && size=640x360
mkdir -p "$artifacts"
work=$(mktemp -d)
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f "$work/stderr" ]] && { echo "--- stderr" >&2; grep -v "Bone index" "$work/stderr" >&2; }
    exit 1
}

mkdir -p "$work/run" "$work/tmp"
cp "$content/demodat" "$work/run/"
cd "$work/run"
export TMPDIR="$work/tmp" SDL_AUDIODRIVER=dummy

# How many lines of the preview's log match, now.
count() { grep -c -- "$1" "$work/stderr" || true; }
# Waits until more than $2 lines match $1, for up to $3 seconds.
wait_for() {
    local deadline=$((SECONDS + $3))
    while (( $(count "$1") <= $2 )); do
        kill -0 "$pid" 2>/dev/null || fail "the preview ended while waiting for \"$1\""
        (( SECONDS < deadline )) || fail "no \"$1\" within $3 s"
        sleep 0.1
    done
}
shot() { import -window "$window" "$artifacts/$1.png"; }
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 || true; }
# Fails unless two pictures are at least 40 dB apart ("inf" when identical).
same() {
    local p
    p=$(psnr "$1" "$2")
    echo "PSNR $(basename "$1") against $(basename "$2"): $p"
    [[ $p == inf ]] || awk -v p="$p" 'BEGIN { exit !(p >= 40) }' ||
        fail "$(basename "$1") is $p dB from $(basename "$2")"
}
mean() { convert "$1" -format "%[fx:mean.$2]" info:; }
start() {
    "$preview" --size $size "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=$(timeout 30 xdotool search --sync --name "^Pindle" | head -n 1) ||
        fail "the preview's window did not appear"
    wait_for "the seek took" 0 60
    # No window manager runs here to give the new window the keyboard; the test gives it.
    timeout 5 xdotool windowfocus --sync "$window" || fail "the window did not take the focus"
    sleep 0.3
}
key() {
    local before
    before=$(count "the seek took")
    xdotool key --window "$window" "$@"
    wait_for "the seek took" $((before + $# - 1)) 20
    sleep 0.3
}
# The "Scene, camera" part of the last seek line.
where() { grep "the seek took" "$work/stderr" | tail -n 1 | sed 's/.*): \(.*\); the seek.*/\1/'; }
at() { grep "the seek took" "$work/stderr" | tail -n 1 | sed 's/.*(\([0-9.]*\) s).*/\1/'; }
quit() {
    xdotool key --window "$window" Escape
    local rc=0
    wait "$pid" || rc=$?
    pid=""
    [[ $rc -eq 0 ]] || fail "Escape ended the preview with $rc"
}

case $mode in
seek)
    "$capture" --archive demodat --size $size --at 100,104.016667 --frames "$work/capture" \
        2>"$work/capture.log" || { cat "$work/capture.log" >&2; fail "the capture failed"; }
    start --at 100 --paused demodat
    shot at100
    same "$artifacts/at100.png" "$work/capture/at_0100.000.png"

    xdotool key --window "$window" F1
    sleep 0.5
    shot overlay
    # The panel is in the top-left corner; the rest of the frame is the same.
    convert "$artifacts/overlay.png" -crop 150x40+10+10 "$work/panel.png"
    convert "$artifacts/at100.png" -crop 150x40+10+10 "$work/bare.png"
    p=$(psnr "$work/panel.png" "$work/bare.png")
    [[ $p != inf ]] && awk -v p="$p" 'BEGIN { exit !(p < 20) }' ||
        fail "F1 showed no overlay (top left $p dB from the bare frame)"
    convert "$artifacts/overlay.png" -crop 320x60+0+120 "$work/below.png"
    convert "$artifacts/at100.png" -crop 320x60+0+120 "$work/below-bare.png"
    [[ $(psnr "$work/below.png" "$work/below-bare.png") == inf ]] ||
        fail "the overlay changed the frame outside its panel"
    xdotool key --window "$window" F1
    sleep 0.5

    key Right Right shift+Right
    [[ $(at) == 104.017 ]] || fail "Right, Right, Shift+Right went to $(at) s"
    shot at104
    same "$artifacts/at104.png" "$work/capture/at_0104.017.png"

    before=$(where)
    key Page_Down
    cut=$(at) after=$(where)
    [[ $after != "$before" ]] || fail "Page Down stayed with $before"
    key shift+Left
    [[ $(where) == "$before" ]] ||
        fail "Page Down to $cut s ($after) skipped frames of $before: one frame back is $(where)"
    echo "Page Down: $before -> $after at $cut s"
    quit
    ;;
reload)
    data=$("$preview" --unpack "$work/edit" demodat) || fail "--unpack failed"
    [[ -f $data/effects/Add.fpr ]] || fail "--unpack printed $data, which has no effects/Add.fpr"
    start --at 20 --paused "$data"
    shot before
    cp "$data/effects/Add.fpr" "$work/Add.fpr"

    # Red: the final picture's program writes red everywhere.
    began=$(date +%s.%N)
    printf '#version 330\nlayout(location = 0) out vec4 o_color;\nvoid main() { o_color = vec4(1.0, 0.0, 0.0, 1.0); }\n' \
        >"$data/effects/Add.fpr"
    red=""
    while awk -v b="$began" -v n="$(date +%s.%N)" 'BEGIN { exit !(n - b < 2.0) }'; do
        shot red
        if awk -v r="$(mean "$artifacts/red.png" r)" -v g="$(mean "$artifacts/red.png" g)" \
            'BEGIN { exit !(r > 0.4 && g < 0.05) }'; then
            red=yes
            break
        fi
        sleep 0.1
    done
    [[ -n $red ]] || fail "the window was not red within 2 s of saving Add.fpr"
    echo "red after $(awk -v b="$began" -v n="$(date +%s.%N)" 'BEGIN { printf "%.2f", n - b }') s"

    # Broken: the preview stays, names the file and keeps drawing the red program.
    failing=$(count "preview: effects/Add.fpr: ")
    echo "this is not a shader" >"$data/effects/Add.fpr"
    wait_for "preview: effects/Add.fpr: " "$failing" 5
    sleep 0.5
    kill -0 "$pid" 2>/dev/null || fail "a broken Add.fpr ended the preview"
    shot broken
    convert "$artifacts/broken.png" -crop 640x60+0+0 "$work/top.png"
    convert "$artifacts/red.png" -crop 640x60+0+0 "$work/top-red.png"
    same "$work/top.png" "$work/top-red.png"

    # Fixed: the picture comes back and the message goes.
    rebuilt=$(count "1 program rebuilt, 0 failing")
    cp "$work/Add.fpr" "$data/effects/Add.fpr"
    wait_for "1 program rebuilt, 0 failing" "$rebuilt" 5
    sleep 0.5
    shot fixed
    same "$artifacts/fixed.png" "$artifacts/before.png"

    # A texture that no longer decodes: the last good show stays on screen, the file named.
    cp "$data/textures/end.png" "$work/end.png"
    failed=$(count "failed, the last good content is back")
    head -c 100 "$work/end.png" >"$data/textures/end.png"
    wait_for "failed, the last good content is back" "$failed" 10
    grep -q "textures/end.png" "$work/stderr" || fail "the broken texture was not named"
    sleep 0.5
    shot texture-broken
    convert "$artifacts/texture-broken.png" -crop 640x60+0+0 "$work/top.png"
    convert "$artifacts/before.png" -crop 640x60+0+0 "$work/top-before.png"
    same "$work/top.png" "$work/top-before.png"
    reloaded=$(count "files changed: reloaded")
    cp "$work/end.png" "$data/textures/end.png"
    wait_for "files changed: reloaded" "$reloaded" 10
    sleep 0.5
    shot texture-fixed
    same "$artifacts/texture-fixed.png" "$artifacts/before.png"
    quit
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
echo "PASS $mode"
