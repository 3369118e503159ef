#!/usr/bin/env bash
# Installs what this machine lacks for building and testing pelvorn, from
# Debian's packages. Does nothing when everything is present.
#   scripts/setup.sh build   compilers and cmake, for the 64-bit engine
#   scripts/setup.sh test    everything the tests need (both builds, GUI, fuzzing, soak)
set -euo pipefail

profile=${1:-test}
packages=(cmake g++ make)
if [ "$profile" = test ]; then
    packages+=(g++-multilib googletest clang libclang-rt-14-dev xboard xvfb xauth fairymax procps)
    # pychess and gnome-chess, and the tools their tests drive them with.
    packages+=(pychess gnome-chess xdotool imagemagick dbus-daemon)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js may come from elsewhere than Debian; any node with npm will do.
if [ "$profile" = test ] && ! { command -v node && command -v npm; } >/dev/null; then
    missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
