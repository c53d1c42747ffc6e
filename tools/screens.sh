#!/usr/bin/env bash
# Pictures of every screen and state a player meets, at four sizes (1280x720, 1024x768 at 4:3,
# 2400x1080 and a phone's 844x390), for looking at a change before and after:
#
#   tools/screens.sh [BINARY] [FOLDER]     (default build/release/saladbar, shots/)
#
# Each picture is NAME-WxH.png: the main menu with its privacy notice, the level selection, the
# shift's goal, the counter, the recipe book, the shop, the pause panel, a failed shift, the
# tutorial, the memory game before, during and after a loss, the drag game and the conveyor.
set -euo pipefail
bin=${1:-build/release/saladbar}
out=${2:-shots}
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One state: its name, the options, and the play script that brings the game there.
state() {
  printf '%b' "$3" > "$tmp/$1.play"
  for size in 1280x720 1024x768 2400x1080 844x390; do
    echo "$bin --screenshot $out/$1-$size.png --size $size $2 --script $tmp/$1.play >/dev/null 2>&1"
  done
}
{
state menu "--scene 0" 'wait 2\n'
state levels "--scene 1" 'wait 1.5\n'
state goal "--level 2" 'pref Demo 1\nwait 1.5\n'
state counter "--level 2" 'pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 9\n'
state book "--level 2" 'pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\ntap MenuBtn\nwait 1\n'
state shop "--level 2" 'pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\ntap OpenOrderPanel\nwait 1\n'
state pause "--level 2" 'pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 3\ntap PauseBtn\nwait 1\n'
state failed "--level 2" 'pref Demo 1\npref rate 1\nwait 0.7\ntap ContinueBtn\nwait 200\n'
state tutorial "--level 1" 'wait 3\n'
state memory "--level 3" 'wait 1\n'
state memoryplay "--level 3" 'wait 1\ntap ContinuBtn\nwait 2\n'
state memoryfail "--level 3" 'wait 1\ntap ContinuBtn\nwait 104\n'
state drag "--level 5" 'wait 1\n'
state conveyor "--level 7" 'wait 1\n'
} | xargs -P 5 -I{} bash -c {}
echo "screens: $(ls "$out"/*.png | wc -l) pictures in $out"
