#!/bin/sh
# Regenerates everything in assets/ except the .riv animations:
# the font family "gamefont", the pictures, the animated sign-in background
# and the four sounds. The output is deterministic; commit what changes.
#
#   tools/asset_gen/generate.sh            (build folder: build-asset-gen)
#   KIV_ASSET_BUILD=/path/to/build tools/asset_gen/generate.sh
#
# Needs (Debian): cmake ninja-build qt6 dev packages, imagemagick, lame,
# python3-fonttools, fonts-open-sans.
set -eu

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${KIV_ASSET_BUILD:-$ROOT/build-asset-gen}
ASSETS=$ROOT/assets
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

fail() { echo "generate.sh: $*" >&2; exit 1; }

CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || fail "ImageMagick is missing (apt-get install imagemagick)"
command -v lame >/dev/null 2>&1 || fail "lame is missing (apt-get install lame)"
/usr/bin/python3 -c 'import fontTools' 2>/dev/null || fail "fontTools is missing (apt-get install python3-fonttools)"
FONT_SRC=/usr/share/fonts/truetype/open-sans
[ -f "$FONT_SRC/OpenSans-ExtraBold.ttf" ] || fail "Open Sans is missing (apt-get install fonts-open-sans)"

echo "== font family gamefont"
mkdir -p "$ASSETS/fonts"
for style in Regular Bold ExtraBold; do
  /usr/bin/python3 "$ROOT/tools/asset_gen/rename_font.py" \
    "$FONT_SRC/OpenSans-$style.ttf" "$ASSETS/fonts/gamefont-$style.ttf" gamefont "$style"
done
cp /usr/share/common-licenses/Apache-2.0 "$ASSETS/fonts/LICENSE-Apache-2.0.txt"
cp /usr/share/doc/fonts-open-sans/copyright "$ASSETS/fonts/COPYRIGHT-open-sans.txt"
cat > "$ASSETS/fonts/README.txt" <<'TXT'
gamefont-Regular.ttf, gamefont-Bold.ttf and gamefont-ExtraBold.ttf are the
Open Sans fonts (Regular 400, Bold 700, ExtraBold 800), digitized data
copyright (c) 2010-2011 Google Corporation, licensed under the Apache License,
Version 2.0 (LICENSE-Apache-2.0.txt; COPYRIGHT-open-sans.txt is the source
package's copyright statement).

Modification: the naming records were changed so that the family is named
"gamefont"; the glyphs, metrics and every other table are unchanged.
Made by tools/asset_gen/rename_font.py.
TXT

echo "== pictures, background frames, sounds"
# The generator folder is a project of its own: configure it alone.
if [ ! -f "$BUILD/build.ninja" ]; then
  cmake -S "$ROOT/tools/asset_gen" -B "$BUILD" -G Ninja >/dev/null
fi
cmake --build "$BUILD" --target asset_gen
mkdir -p "$ROOT/out"
"$BUILD/asset_gen" --root "$ROOT" --work "$WORK" --sheet "$ROOT/out/contact-sheet.png" \
  --mockups "$ROOT/out"

echo "== login/opening64.gif"
# An ordered dither hides the banding of 256 colours and, unlike error
# diffusion, leaves still parts identical between frames, so they cost nothing.
"$CONVERT" -delay 10 -loop 0 "$WORK"/opening/frame_*.png -ordered-dither o8x8,12 -dither None -colors 256 \
  -layers OptimizeTransparency "$ASSETS/login/opening64.gif"

echo "== sounds"
mkdir -p "$ASSETS/green_game/mp3"
for s in coin clear timer2 wheel; do
  lame --quiet --noreplaygain -m m -b 96 "$WORK/sounds/$s.wav" "$ASSETS/green_game/mp3/$s.mp3"
done

# Check with the project's asset checker when a build of it is at hand.
CHECK=${KIV_ASSET_CHECK:-$ROOT/build-assets/tools/asset_check/asset_check}
if [ -x "$CHECK" ]; then
  echo "== check"
  "$CHECK" "$ASSETS"
fi
echo "done: review out/contact-sheet.png and out/mock-*.png, then commit assets/"
