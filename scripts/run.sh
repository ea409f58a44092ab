#!/usr/bin/env bash
# The README's run command: installs what is missing, builds the game, starts
# the demo game server on loopback and starts the game against it. The server
# stops when the game ends.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

"$root/scripts/install-deps.sh"

build="${BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target kiv_game

server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; wait 2>/dev/null || true; }
trap cleanup EXIT INT TERM

if [ -f "$root/server/package.json" ]; then
  log="$(mktemp)"
  node "$root/server/index.js" --host 127.0.0.1 --port "${KIV_SERVER_PORT:-8000}" >"$log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 200); do
    grep -q '"listening"' "$log" 2>/dev/null && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$log"; echo "the game server did not start" >&2; exit 1; }
    sleep 0.05
  done
  cat "$log"
else
  echo "note: the demo game server is not part of this build yet; the game starts without it"
fi

KIV_ASSETS_DIR="$root/assets" "$build/src/kiv_game"
