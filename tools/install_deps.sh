#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with (only the missing ones), and what
# the window run needs: a virtual X server, real X input and a screenshot tool.
set -euo pipefail
packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev
          libbox2d-dev libopenal-dev libsndfile1-dev nlohmann-json3-dev libgtest-dev
          libbenchmark-dev mono-mcs mono-runtime clang-16 libfuzzer-16-dev
          libclang-rt-16-dev xvfb xauth xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
