#!/usr/bin/env bash
# Plays the game in a real window on a virtual X server, driving it with real X input (XTest
# through xdotool): the title, a room of each story part, a boss fight and the credits. Each stop
# runs the game for a fixed number of frames, sends its input once the window is up, and keeps
# the last frame as a PNG; the WindowRun test then checks that every picture is drawn.
# Usage: tools/window_run.sh [BUILD_DIR] [SHOT_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots=${2:-$build/window-shots}

# One stop a line: name | scene | frames | input, a list of steps separated by ';':
#   wait S | until N S (wait, at most S seconds, until the screen shows N colours or more: the
#   next page or room is drawn) | key KEY (F uses, Return starts) | click X Y | drag X Y DX DY S
#   (press at X Y, move by DX DY, hold S seconds, release). Positions are window pixels of the 1280x720 window; the touch sticks
#   sit at 140 580 (walk) and 1140 580 (aim and cast).
stops=(
  "title     | 0   | 900 | wait 2; key Return; until 200 10; wait 0.5; key f; wait 1.5"
  "part1     | 2   | 300 | until 200 4; wait 0.5; drag 140 580 60 0 0.5"
  "part2     | 27  | 300 | until 200 4; wait 0.5; drag 140 580 60 0 0.6"
  "part3     | 62  | 300 | until 200 4; wait 0.5; drag 140 580 0 -60 0.6"
  "boss      | 104 | 540 | until 200 4; wait 0.5; drag 140 580 0 -60 0.5; wait 2.5; drag 1140 580 0 -60 0.3"
)
# The credits join the list once their scene is in the scene list.
if grep -q '"119"' assets/scenes/scenes.json; then
  stops+=("credits   | 119 | 360 | until 24 4; wait 3")
fi

# A server of its own, so the run never types into a desktop.
if [ -z "${WINDOW_RUN_INNER:-}" ]; then
  export WINDOW_RUN_INNER=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$build" "$shots"
fi

rm -rf "$shots"
mkdir -p "$shots"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

play() {  # name scene frames steps
  local name=$1 scene=$2 frames=$3 steps=$4
  SDL_AUDIODRIVER=dummy "$build/vesper" --scene "$scene" --frames "$frames" --data-dir "$data" \
    --screenshot "$shots/$name.png" > "$shots/$name.log" 2>&1 &
  local game=$!
  local window
  window=$(timeout 20 xdotool search --sync --onlyvisible --pid "$game" | head -n 1) || {
    echo "window run: $name: no window" >&2
    kill "$game" 2>/dev/null || true
    return 1
  }
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  # A late step (the game already gone) is said, not fatal: the pictures are the verdict.
  x() { xdotool "$@" || echo "window run: $name: xdotool $* failed" >&2; }
  local step
  IFS=';' read -ra parts <<< "$steps"
  for step in "${parts[@]}"; do
    read -ra w <<< "$step"
    case "${w[0]:-}" in
      wait) sleep "${w[1]}" ;;
      until)
        local end=$((SECONDS + ${w[2]}))
        while [ $SECONDS -lt $end ]; do
          local colours
          colours=$(import -window root png:- 2>/dev/null | identify -format '%k' - 2>/dev/null || echo 0)
          [ "${colours:-0}" -ge "${w[1]}" ] && break
          sleep 0.3
        done
        ;;
      key) x key "${w[1]}" ;;
      click)
        # Held over a frame or two, as a finger or a real click is.
        x mousemove --window "$window" "${w[1]}" "${w[2]}" mousedown 1
        sleep 0.15
        x mouseup 1
        ;;
      drag)
        x mousemove --window "$window" "${w[1]}" "${w[2]}" mousedown 1
        sleep 0.1
        x mousemove --window "$window" $((w[1] + w[3] / 2)) $((w[2] + w[4] / 2))
        sleep 0.1
        x mousemove --window "$window" $((w[1] + w[3])) $((w[2] + w[4]))
        sleep "${w[5]}"
        x mouseup 1
        ;;
      "") ;;
      *) echo "window run: $name: unknown step '$step'" >&2; return 1 ;;
    esac
  done
  wait "$game" || { echo "window run: $name: the game failed (see $shots/$name.log)" >&2; return 1; }
  echo "window run: $name (scene $scene) -> $shots/$name.png"
}

for stop in "${stops[@]}"; do
  IFS='|' read -r name scene frames steps <<< "$stop"
  play "$(echo $name)" "$(echo $scene)" "$(echo $frames)" "$steps"
done
ls "$shots"/*.png | sed 's#.*/##; s#\.png$##' > "$shots/stops.txt"
