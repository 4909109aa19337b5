#!/usr/bin/env bash
# Builds the editor as a static web site into OUTDIR (default build-web/site):
# index.html at its top, the program as roundedit.js and roundedit.wasm (with
# the bundled picture files in its memory). The pictures are drawn by a
# native build of tools/make_pictures (build-web-native/, or the native build
# folder named by ROUNDEDIT_NATIVE_BUILD), the program by Debian's emscripten
# (build-web/). As root it installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-web/site}")
native=$(realpath -m "${ROUNDEDIT_NATIVE_BUILD:-build-web-native}")
browser=build-web
jobs=${JOBS:-$(nproc)}

bash scripts/deps.sh build
bash scripts/deps.sh web

# The native pictures: the same command and art as the native editor's.
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROUNDEDIT_TESTS=OFF -DROUNDEDIT_BENCH=OFF >/dev/null
fi
cmake --build "$native" -j "$jobs" --target pictures make_icon >/dev/null

# emcc's optimizer needs Debian's acorn, which a node from elsewhere does not
# look for on its own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
# emcmake names the command it runs ("configure: cmake ...") on standard
# error; only what cmake itself says goes on there.
configure_errors=$(mktemp)
trap 'rm -f "$configure_errors"' EXIT
configured=0
emcmake cmake -S . -B "$browser" -DCMAKE_BUILD_TYPE=Release -DROUNDEDIT_TESTS=OFF \
  -DROUNDEDIT_BENCH=OFF "-DROUNDEDIT_PICTURES_DIR=$native/work" >/dev/null 2>"$configure_errors" || configured=$?
grep -v '^configure: ' "$configure_errors" >&2 || true
[ "$configured" -eq 0 ] || exit "$configured"
cmake --build "$browser" -j "$jobs" --target roundedit >/dev/null

# A site built before keeps none of its files: the worker caches them all.
if [ -f "$out/index.html" ]; then find "$out" -maxdepth 1 -type f -delete; fi
mkdir -p "$out"
cp web/manifest.webmanifest "$out/"
# The style sheets without their comments and the spaces no rule needs (a
# space before a colon could be a selector's, and stays).
for sheet in web/*.css; do
  perl -0pe 's{/\*.*?\*/}{}gs; s/\s+/ /g; s/\s*([{};,>])\s*/$1/g; s/:\s+/:/g; s/;\}/}/g; s/^ //' \
    "$sheet" >"$out/${sheet#web/}"
done
# Binaryen's optimizer again, until a pass finds nothing more: after
# emscripten's own pass it still takes out about a kilobyte, gzipped.
wasm-opt -Oz --converge --enable-bulk-memory --enable-sign-ext --enable-mutable-globals \
  "$browser"/roundedit.wasm -o "$out/roundedit.wasm"

# Every script minified by Debian's terser: the first visit's download has a
# budget. emscripten's glue has its own names shortened too (all but Module,
# which the page defines); those of the page's scripts are shared between
# them and stay. The scripts page.js needs before it, page.js and the parts
# built on it are one script, in this order; any other script stands alone,
# as index.html names it. Debian's terser finds its modules in
# /usr/share/nodejs, also when it runs on a node from elsewhere.
# minify OUT FILE... [OPTION...]; $compress names more of terser's compress
# options.
minify() {
  local out=$1
  shift
  NODE_PATH=/usr/share/nodejs terser "$@" --ecma 2020 --compress "passes=3${compress:+,$compress}" -o "$out"
}
# Chromium compiles every function of a script that starts with this line
# while it streams in, off the page's thread, rather than each at its first
# call: nearly all of these run before the first picture.
compiled_on_load() {
  sed -i '1i //# allFunctionsCalledOnLoad' "$@"
}
# The glue's object literals' functions become methods (none of them is
# called with new: its constructors are assigned or declared functions),
# and its function declarations go to the top of their scopes: 230 bytes
# less, gzipped. Not unsafe_arrows: that makes FS.FSStream, which
# createStream calls with new, an arrow.
compress=unsafe_methods,hoist_funs minify "$out/roundedit.js" "$browser"/roundedit.js --toplevel \
  --mangle reserved=[Module]
page_parts=(web/store.js web/recovery.js web/archive.js web/page.js web/place.js web/pointer.js
            web/touch_pad.js web/zoom_view.js web/round_link.js web/drop.js web/thumbnails.js
            web/offline.js web/session.js
            web/page_up.js)
minify "$out/page.js" "${page_parts[@]}" --mangle
compiled_on_load "$out/roundedit.js" "$out/page.js"
# The folder's opening and the program's start go into the page itself,
# where index.html marks them.
inlined=(web/store_open.js web/wasm_start.js)
for script in "${inlined[@]}"; do
  minify "$browser/$(basename "$script" .js).min.js" "$script" --mangle
done
for script in web/*.js; do
  case " ${page_parts[*]} ${inlined[*]} web/sw.js " in *" $script "*) continue ;; esac
  minify "$out/${script#web/}" "$script" --mangle
done

# The page without its comments (its script's full lines of them, and the
# notes to the reader of its source), with the scripts it marks in it.
for page in web/*.html; do
  sed -e '/^[[:space:]]*\/\/.*$/d' -e '/^[[:space:]]*<!--.*-->[[:space:]]*$/d' \
      -e '/^[[:space:]]*<!--/,/-->[[:space:]]*$/d' "$page" |
    awk -v built="$browser" '
      /^<script>\/\* [a-z_]+\.js \*\/<\/script>$/ {
        script = built "/" substr($2, 1, length($2) - 3) ".min.js"
        printf "<script>"
        while ((getline line < script) > 0) print line
        close(script)
        print "</script>"
        next
      }
      { print }' >"$out/${page#web/}"
done

# The installed app's icons: the hero's glyph, as the desktop's icons are.
"$native/tools/make_icon/make_icon" 1 "$out" 192 512
mv "$out/192x192.png" "$out/icon-192.png"
mv "$out/512x512.png" "$out/icon-512.png"

# The service worker, told every file of this build and a version made from
# their contents.
site_files=$(cd "$out" && ls | LC_ALL=C sort)
version=$(cd "$out" && cat $site_files | sha256sum | cut -c1-16)
file_list=$(printf "'%s'," $site_files)
sed -e "s/^const kVersion = .*/const kVersion = '$version';/" \
    -e "s/^const kSiteFiles = .*/const kSiteFiles = [${file_list%,}];/" web/sw.js >"$browser/sw-built.js"
minify "$out/sw.js" "$browser/sw-built.js" --mangle
echo "The editor's web site is in $out"
