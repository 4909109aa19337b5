#!/usr/bin/env bash
# Builds the editor as a static web site into OUTDIR (default build-web/site):
# index.html at its top, the program as roundedit.js and roundedit.wasm, and
# the bundled picture files in roundedit.data. The pictures are drawn by a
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
cmake --build "$native" -j "$jobs" --target pictures >/dev/null

# emcc's optimizer needs Debian's acorn, which a node from elsewhere does not
# look for on its own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
emcmake cmake -S . -B "$browser" -DCMAKE_BUILD_TYPE=Release -DROUNDEDIT_TESTS=OFF \
  -DROUNDEDIT_BENCH=OFF "-DROUNDEDIT_PICTURES_DIR=$native/work" >/dev/null
cmake --build "$browser" -j "$jobs" --target roundedit >/dev/null

mkdir -p "$out"
cp web/*.html web/*.css "$out/"
# The page's scripts without their full-line comments and indentation, a
# third less to transfer; none has a template literal over several lines,
# where that would change the text. Checked to parse still.
for script in web/*.js; do
  sed -e '/^[[:space:]]*\/\/.*$/d' -e 's/^[[:space:]]*//' "$script" >"$out/${script#web/}"
  node --check "$out/${script#web/}"
done
cp "$browser"/roundedit.js "$browser"/roundedit.wasm "$browser"/roundedit.data "$out/"
echo "The editor's web site is in $out"
