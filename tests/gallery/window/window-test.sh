#!/usr/bin/env bash
# The gallery in a real window on a virtual display: a real click on the music switch must turn it off.
# Arguments: the gallery program, the gallery tests (which write where the switch is) and a folder to work in.
set -euo pipefail
gallery=$1 tests=$2 work=$3
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing: scripts/setup installs it"; exit 1; }

"$tests" --gtest_filter=Gallery.WritesItsPictureAndLayout >/dev/null
read -r x y < "$work/gallery.switch"

xvfb-run -a -s "-screen 0 540x960x24" bash -c '
    set -euo pipefail
    unset SDL_VIDEODRIVER
    "$0" --size 540x960 --data "$1/window-data" 2>"$1/window.log" &
    game=$!
    trap "kill $game 2>/dev/null || true" EXIT
    window=$(timeout 20 xdotool search --sync --name "^Sunvara$" | head -n 1)
    # Left of the centre the switch shows its lit track while on and its knob while off.
    probe="1x1+$(( $2 - 24 ))+$3"
    pixel() { import -window root -crop "$probe" -depth 8 txt:- | tail -n 1; }
    # The window stays black until the gallery has drawn, which takes long on a busy machine.
    for _ in $(seq 60); do
        before=$(pixel)
        [[ $before == *"#000000"* ]] || break
        sleep 0.5
    done
    sleep 0.5
    before=$(pixel)
    xdotool mousemove --window "$window" "$2" "$3" click 1
    for _ in $(seq 20); do
        sleep 0.5
        after=$(pixel)
        [ "$before" = "$after" ] || break
    done
    import -window root "$1/gallery-window.png"
    echo "before: $before"
    echo "after:  $after"
    [ "$before" != "$after" ] || { echo "the switch did not change under a real click"; exit 1; }
    kill -0 $game || { echo "the game ended"; cat "$1/window.log"; exit 1; }
' "$gallery" "$work" "$x" "$y"
