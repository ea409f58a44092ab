#!/usr/bin/env bash
# Installs everything the build, the game and the tests need on a fresh Debian
# machine: Debian packages first, then the Node packages of the server and of
# the test tools from their committed lockfiles. Safe to run again: it only
# installs what is missing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-dev
  qt6-base-dev qt6-base-dev-tools qt6-websockets-dev qt6-multimedia-dev
  libqt6opengl6-dev qtkeychain-qt6-dev libqt6keychain1
  qt6-qpa-plugins qt6-image-formats-plugins
  nlohmann-json3-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
  gstreamer1.0-plugins-good gstreamer1.0-plugins-base
  pulseaudio pulseaudio-utils
  xvfb xauth openbox x11-utils xdotool x11-apps
  dbus dbus-x11 gnome-keyring libsecret-1-0 libsecret-tools
  openssl ca-certificates
  fonts-dejavu-core
  nodejs npm
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Node may come from outside Debian (a newer nodejs already on PATH): keep it.
if command -v node >/dev/null 2>&1 && command -v npm >/dev/null 2>&1; then
  filtered=()
  for p in "${missing[@]}"; do
    case "$p" in nodejs|npm) ;; *) filtered+=("$p") ;; esac
  done
  missing=("${filtered[@]}")
fi

if [ "${#missing[@]}" -gt 0 ]; then
  echo "installing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Node packages, each from its committed lockfile. Native modules (the
# server's SQLite binding) build against the headers of Debian's nodejs; no
# download of Node headers is needed.
if [ -d /usr/include/node ]; then
  export npm_config_nodedir=/usr
fi
for dir in server tests/peer tests/riv_oracle; do
  if [ -f "$root/$dir/package-lock.json" ]; then
    if [ ! -d "$root/$dir/node_modules" ] || [ "$root/$dir/package-lock.json" -nt "$root/$dir/node_modules/.package-lock.json" ]; then
      echo "installing Node packages in $dir"
      (cd "$root/$dir" && npm ci --no-audit --no-fund --loglevel=error)
    fi
  fi
done
