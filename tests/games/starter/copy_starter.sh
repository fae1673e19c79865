#!/bin/bash
# Adding a game as docs/adding-a-game.md says: the starter game copied under a new name into a
# scratch copy of the source tree, registered by one line in games/CMakeLists.txt, configured
# and built (the new game's target and the program only, through the compiler cache), then run
# on its scene.
#   copy_starter.sh SOURCE_DIR BUILD_TYPE SANITIZE
set -euo pipefail
src=$1
build_type=$2
sanitize=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

for part in CMakeLists.txt platform shell services app tools games; do cp -r "$src/$part" "$scratch/"; done
ln -s "$src/assets" "$scratch/assets"

# The new game: the starter's folder under the new name, every name in it changed, a scene
# index of its own.
cd "$scratch/games"
cp -r starter tapper
cd tapper
for f in starter*; do mv "$f" "tapper${f#starter}"; done
sed -i 's/starter/tapper/g; s/Starter/Tapper/g; s/\.sceneIndex = 50/.sceneIndex = 51/' ./*
cd "$scratch"
echo "pelmorix_game(tapper)" >> games/CMakeLists.txt

cmake -S "$scratch" -B "$scratch/build" -DCMAKE_BUILD_TYPE="$build_type" -DPELMORIX_SANITIZE="$sanitize" \
    -DPELMORIX_TESTS=OFF > "$scratch/configure.log" || { cat "$scratch/configure.log"; exit 1; }
cmake --build "$scratch/build" -j 4 --target pelmorix_game_tapper pelmorix > "$scratch/build.log" 2>&1 ||
    { tail -50 "$scratch/build.log"; exit 1; }

mkdir "$scratch/data"
ASAN_OPTIONS=detect_leaks=0 "$scratch/build/pelmorix" --headless --scene Tapper --frames 30 \
    --data-dir "$scratch/data" --dump-scene "$scratch/dump.json" > "$scratch/run.log" 2>&1 ||
    { cat "$scratch/run.log"; exit 1; }
python3 -c 'import json, sys; sys.exit(json.load(open(sys.argv[1]))["scene"] != {"index": 51, "name": "Tapper"})' \
    "$scratch/dump.json" || { echo "the program did not open on the copied game"; head -c 300 "$scratch/dump.json"; exit 1; }
echo "the copied game Tapper builds and runs as scene 51"
