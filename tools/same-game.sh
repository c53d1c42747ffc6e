#!/usr/bin/env bash
# Proves that a change to the engine plays the same game: builds REV (default: where this branch
# left main) and the working tree in Release, then compares byte for byte what each observes:
# the --dump of every play script in tests/scripts/, an idle level-20 shift, the bot's line for
# levels 1, 2 and 20 and for each mini game on three seeds, and a 10-minute monkey. Prints the
# first difference and exits 1 when any differs.
#
#   tools/same-game.sh [REV]
set -euo pipefail
cd "$(dirname "$0")/.."

rev=$(git rev-parse --verify "${1:-$(git merge-base HEAD main)}^{commit}")
short=$(git rev-parse --short=7 "$rev")
revDir=build/rev-$short
treeDir=build/same-game-tree
outDir=build/same-game-out

build() {  # source folder, build folder
    cmake -S "$1" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSALADBAR_TESTS=OFF -DSALADBAR_BENCH=OFF >/dev/null
    cmake --build "$2" -j4 --target saladbar >/dev/null
}

if [ ! -f "$revDir/src/CMakeLists.txt" ]; then
    mkdir -p "$revDir/src"
    git archive "$rev" | tar -x -C "$revDir/src"
fi
echo "building $short and the working tree (Release)"
build "$revDir/src" "$revDir/build"
build . "$treeDir"

rm -rf "$outDir"
mkdir -p "$outDir/before" "$outDir/after"

# An idle level-20 shift: nobody serves, every customer comes, waits and leaves.
idle=$outDir/idle_level20.play
printf 'pref level 20\npref rate 1\npref Demo 1\nwait 0.7\ntap ContinueBtn\nwait 240\n' >"$idle"
# The bot plays the restaurant, not the tutorial level 1 opens on a first start.
played=$outDir/tutorial_played.play
printf 'pref Demo 1\n' >"$played"

# Each case: a name, then the program's arguments. Output, exit code and stderr are compared.
cases=()
for script in tests/scripts/*.play; do
    name=$(basename "$script" .play)
    args=$(sed -n '1s/^# args://p' "$script")
    cases+=("script.$name|$args --dump --script $script")
done
cases+=("idle.level20|--level 20 --scene 2 --seed 9 --dump --script $idle")
for level in 1 2 20; do
    for seed in 1 2 3; do
        cases+=("bot.level$level.seed$seed|--bot --level $level --scene 2 --seed $seed --script $played")
    done
done
for scene in 3 4 5; do
    for seed in 1 2 3; do
        cases+=("bot.scene$scene.seed$seed|--bot --scene $scene --seed $seed")
    done
done
cases+=("monkey.minutes10|--monkey --minutes 10 --seed 11")

run() {  # binary, case arguments, output file
    local code=0
    # shellcheck disable=SC2086  # the arguments are words, as in a play script's "# args:" line
    "$1" --headless $2 >"$3" 2>"$3.err" || code=$?
    { echo "exit $code"; echo "stderr:"; cat "$3.err"; } >>"$3"
    rm "$3.err"
}

differ=0
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    args=${entry#*|}
    run "$revDir/build/saladbar" "$args" "$outDir/before/$name"
    run "$treeDir/saladbar" "$args" "$outDir/after/$name"
    if cmp -s "$outDir/before/$name" "$outDir/after/$name"; then
        echo "same       $name"
    else
        differ=1
        echo "DIFFERENT  $name: first difference ($short < > working tree):"
        # diff exits 1 on a difference: under pipefail that would end the whole comparison here.
        diff "$outDir/before/$name" "$outDir/after/$name" | head -n 5 | cut -c 1-400 || true
    fi
done

if [ "$differ" -ne 0 ]; then
    echo "the working tree plays a different game than $short (outputs in $outDir)"
    exit 1
fi
echo "the working tree plays the same game as $short (${#cases[@]} runs compared)"
