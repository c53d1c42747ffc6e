#!/usr/bin/env bash
# Builds the web page into build/web/: installs what is missing (the desktop build's packages,
# emscripten, node, and the browsers its tests play it in: chromium, firefox-esr, WebKitGTK's
# driver and the X server they draw on without a display), builds the C libraries from Debian's
# sources (tools/web-deps.sh, cached in build/web-deps/), bakes the assets with the native bake,
# compiles the game for WebAssembly and lays out the page with its service worker. Run from
# anywhere, no arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
jobs=6

tools/setup-debian.sh
packages=(emscripten node-acorn binaryen chromium firefox-esr webkit2gtk-driver xvfb dpkg-dev nodejs brotli)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A node that came from elsewhere also does.
if command -v node >/dev/null; then
    missing=("${missing[@]/nodejs/}")
fi
read -r -a missing <<<"${missing[*]}"
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    echo "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# Debian's emscripten finds its JavaScript parser among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE="$root/build/web-deps/em-cache"

bash tools/web-deps.sh build/web-deps

# The same baked files as the desktop's, made by the native bake, with the native program beside
# them (the browser tests compare the page with its screenshots). SALADBAR_NATIVE_BUILD names a
# native build folder to take them from (the test suite's own); by default build/web-bake.
native="${SALADBAR_NATIVE_BUILD:-build/web-bake}"
if [ ! -f "$native/CMakeCache.txt" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSALADBAR_TESTS=OFF -DSALADBAR_BENCH=OFF >/dev/null
fi
cmake --build "$native" --target saladbar -j"$jobs" >/dev/null

emcmake cmake -S src/web -B build/web-game -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DSALADBAR_WEB_DEPS="$root/build/web-deps/prefix" >/dev/null 2>&1
cmake --build build/web-game -j"$jobs" >/dev/null

page=build/web
build=$(tools/web-page.sh build/web-game "$native/assets" "$page")
# Copies for hosts that serve files compressed (see the README): each large file beside itself as
# .gz and .br, both at their best.
find "$page" -type f \( -name '*.wasm' -o -name '*.js' -o -name '*.json' -o -name '*.html' -o -name '*.otf' -o -name '*.ttf' \) \
    -size +1k | while read -r file; do
    gzip -9 -n -k -f "$file"
    brotli -q 11 -k -f "$file"
done
echo "web: page in $page (build $build): $(du -sh --exclude="*.gz" --exclude="*.br" "$page" | cut -f1), saladbar.wasm $(gzip -9c "$page/saladbar.wasm" | wc -c) bytes gzipped"
