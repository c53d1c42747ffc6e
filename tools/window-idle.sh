#!/usr/bin/env bash
# Measures the window left idle at level 2 under Xvfb: the CPU it takes (of one core) and the
# frames it draws a second, over SECONDS after a 3 s start. Frames are counted by a small
# LD_PRELOAD shim around SDL_RenderPresent, built into a temporary folder.
#
#   tools/window-idle.sh [BINARY] [SECONDS]     (default build/release/saladbar, 10)
set -euo pipefail
bin=${1:-build/release/saladbar}
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill "${game:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

cat >"$work/count.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
static long presents;
static void report(void) {
    FILE* f = fopen(getenv("PRESENT_COUNT_FILE"), "w");
    if (f) { fprintf(f, "%ld\n", presents); fclose(f); }
}
void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) { real = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_RenderPresent"); atexit(report); }
    ++presents;
    if (presents % 10 == 0) report();
    real(renderer);
}
C
cc -shared -fPIC -o "$work/count.so" "$work/count.c" -ldl

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$work PRESENT_COUNT_FILE=$work/presents \
    LD_PRELOAD=$work/count.so "$bin" --level 2 >/dev/null 2>&1 &
game=$!
sleep 3
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
t0=$(ticks); f0=$(cat "$work/presents")
sleep "$seconds"
t1=$(ticks); f1=$(cat "$work/presents")
hz=$(getconf CLK_TCK)
echo "window idle at level 2: $(( (t1 - t0) * 100 / (seconds * hz) ))% of a core, $(( (f1 - f0) / seconds )) frames a second"
