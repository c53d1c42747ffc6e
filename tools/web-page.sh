#!/usr/bin/env bash
# Lays out the web page in OUT from the compiled game in GAME (saladbar.js, saladbar.wasm) and the
# baked assets in ASSETS, and names the build: every file is asked for under the build's name, the
# script knows the size and checksum of the files it fetches before the asset manifest, and the
# service worker those of every file it keeps. tools/web.sh runs it; the browser tests run it to
# make a second build. Usage: tools/web-page.sh GAME ASSETS OUT
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: $0 GAME ASSETS OUT" >&2; exit 2; }
root="$(cd "$(dirname "$0")/.." && pwd)"
game="$1" assets="$2" page="$3"
rm -rf "$page" && mkdir -p "$page" && page="$(cd "$page" && pwd)"
cp "$game/saladbar.js" "$game/saladbar.wasm" "$page/"
cp "$root"/src/web/page/{index.html,manifest.webmanifest,icon.svg,check.js} "$page/"
cp -r "$assets" "$page/assets"
# The bake draws the icons into the assets' icons/ folder; the page keeps them at its top.
mv "$page/assets/icons" "$page/icons"

# The build's name changes with any of its files.
files() { (cd "$page" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort); }
build=$(cd "$page" && files | xargs sha256sum | sha256sum | cut -c1-16)
# {"bytes":N,"crc32":C} of one file; the CRC-32 is the one gzip writes at a stream's end.
check() {
    local crc
    crc=$(gzip -c "$page/$1" | tail -c8 | head -c4 | od -An -tu4 | tr -d ' ')
    printf '{"bytes":%s,"crc32":%s}' "$(stat -c %s "$page/$1")" "$crc"
}
early=$(printf '{"id":"%s","files":{"saladbar.wasm":%s,"assets/manifest.json":%s}}' "$build" \
    "$(check saladbar.wasm)" "$(check assets/manifest.json)")
sed -i -E "s|[\"']@BUILT@[\"']|$early|" "$page/saladbar.js"
grep -q '"id":"'"$build"'"' "$page/saladbar.js" || { echo "web-page: saladbar.js has no place for the build" >&2; exit 1; }
sed -i "s|@BUILD@|$build|" "$page/index.html"
list=$(printf '"./":%s' "$(check index.html)"; for f in $(files); do printf ',"%s":%s' "$f" "$(check "$f")"; done)
sed -e "s|@BUILD@|$build|" -e "s|@FILES@|{$list}|" "$root/src/web/page/sw.js" >"$page/sw.js"
echo "$build"
