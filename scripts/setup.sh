#!/usr/bin/env bash
# Installs what this machine lacks for building and testing pelvorn, from
# Debian's packages. Does nothing when everything is present.
#   scripts/setup.sh build   compilers, cmake and GoogleTest, for the 64-bit engine
#                            and make check (a build configures its tests too)
#   scripts/setup.sh format  clang-format, for make format
#   scripts/setup.sh web     Emscripten and node, for the WebAssembly build and the site
#   scripts/setup.sh test    everything the tests need (both builds, GUI, fuzzing, soak, web)
#   scripts/setup.sh package what make package needs (both builds, dpkg-shlibdeps)
#   scripts/setup.sh strength the strength ladder's opponents, node and gnuplot
set -euo pipefail

profile=${1:-test}
packages=(cmake g++ make googletest)
if [ "$profile" = test ]; then
    packages+=(g++-multilib clang libclang-rt-14-dev xboard xvfb xauth fairymax procps)
    # The match runner's short matches.
    packages+=(stockfish)
    # The WebAssembly build and the browser test; tsc for the npm package's declarations.
    packages+=(emscripten chromium node-typescript)
    # pychess and gnome-chess, and the tools their tests drive them with.
    packages+=(pychess gnome-chess xdotool imagemagick dbus-daemon)
    # polyglot, through which xboard speaks to pelvorn-uci, and xclip for its Paste Position.
    packages+=(polyglot xclip)
elif [ "$profile" = web ]; then
    packages+=(emscripten)
elif [ "$profile" = format ]; then
    packages=(clang-format)
elif [ "$profile" = strength ]; then
    packages+=(stockfish fairymax hoichess sjeng glaurung toga2 gnuplot-nox)
fi
# The Debian packages: dpkg-shlibdeps and file compute their dependencies, for
# the i386 package from the i386 libraries; lintian and man for their tests.
if [ "$profile" = test ] || [ "$profile" = package ]; then
    packages+=(g++-multilib dpkg-dev file libc6:i386 libstdc++6:i386 libgcc-s1:i386)
    if [ "$profile" = test ]; then packages+=(lintian man-db); fi
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Node.js may come from elsewhere than Debian; any node with npm will do.
if { [ "$profile" = test ] || [ "$profile" = web ] || [ "$profile" = strength ]; } && ! { command -v node && command -v npm; } >/dev/null; then
    missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
    $sudo dpkg --add-architecture i386
fi
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
