#!/usr/bin/env bash
# The README's picture of a sheet, docs/sheet.png, is what `roundtool sheet`
# of this build draws from the twelve rounds docs/readme_sheet.sh makes:
# pixel for pixel (zlib's bytes may differ between machines). A mismatch
# leaves docs/sheet-actual.png beside it; ROUNDEDIT_UPDATE_GOLDEN=1 (make
# golden) rewrites the picture after an intended change.
#
# Arguments: the roundedit binary (its folder is the build tree), the work
# folder (not used).
set -u
build=$(dirname "$(realpath "$1")")
top=$(cd "$(dirname "$0")/.." && pwd)
roundtool=$build/tools/roundtool/roundtool
golden=$top/docs/sheet.png
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

[ -x "$roundtool" ] || { echo "SKIPPED: roundtool is not part of this build"; exit 77; }
command -v python3 >/dev/null || { echo "SKIPPED: python3 is not installed"; exit 77; }
bash "$top/docs/readme_sheet.sh" "$roundtool" "$scratch/sheet.png" || { echo "FAIL: docs/readme_sheet.sh"; exit 1; }
if [ "${ROUNDEDIT_UPDATE_GOLDEN:-}" = 1 ]; then
  cp "$scratch/sheet.png" "$golden"
  echo "ok: wrote $golden"
  exit 0
fi
[ -f "$golden" ] || { cp "$scratch/sheet.png" "${golden%.png}-actual.png"; echo "FAIL: no $golden (make golden)"; exit 1; }
# The size and the grey of every pixel, of an 8-bit grey PNG without
# interlacing, as roundtool writes it.
python3 - "$golden" "$scratch/sheet.png" <<'PYTHON'
import struct, sys, zlib

def pixels(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("FAIL: %s is no PNG" % path)
    at, packed, size = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            size = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            packed += body
        at += 12 + length
    width, height, depth, colour = size
    if (depth, colour) != (8, 0):
        sys.exit("FAIL: %s is not 8-bit grey" % path)
    raw, rows, previous = zlib.decompress(packed), [], bytes(width)
    for y in range(height):
        kind, line = raw[y * (width + 1)], bytearray(raw[y * (width + 1) + 1:(y + 1) * (width + 1)])
        for x in range(width):
            left = line[x - 1] if x else 0
            up, corner = previous[x], previous[x - 1] if x else 0
            guess = {0: 0, 1: left, 2: up, 3: (left + up) // 2}.get(kind)
            if guess is None:
                p = left + up - corner
                guess = min((abs(p - left), left), (abs(p - up), up), (abs(p - corner), corner))[1]
            line[x] = (line[x] + guess) & 0xFF
        rows.append(bytes(line))
        previous = line
    return width, height, rows

golden, made = pixels(sys.argv[1]), pixels(sys.argv[2])
if golden[:2] != made[:2]:
    sys.exit("FAIL: docs/sheet.png is %d x %d, roundtool sheet draws %d x %d" % (golden[:2] + made[:2]))
for y, (a, b) in enumerate(zip(golden[2], made[2])):
    if a != b:
        x = next(x for x in range(len(a)) if a[x] != b[x])
        sys.exit("FAIL: docs/sheet.png differs from what roundtool sheet draws at (%d, %d)" % (x, y))
print("ok: docs/sheet.png is what roundtool sheet draws, %d x %d" % made[:2])
PYTHON
status=$?
if [ "$status" -ne 0 ]; then
  cp "$scratch/sheet.png" "${golden%.png}-actual.png"
  echo "(left ${golden%.png}-actual.png; make golden rewrites docs/sheet.png after an intended change)"
fi
exit "$status"
