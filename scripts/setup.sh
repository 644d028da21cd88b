#!/usr/bin/env bash
# Installs what building, running and testing need, on Debian (12 or later), when it is missing.
set -euo pipefail

packages=(qt6-base-dev qt6-base-dev-tools libgl-dev libxcb1-dev pkg-config cmake ninja-build g++ clang libclang-rt-dev
          fonts-noto-cjk qt6-translations-l10n xvfb xauth xdotool)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
