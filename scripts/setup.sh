#!/bin/sh
# Installs every Debian package the project needs. Safe to run again: it installs only
# what is missing, without questions.
set -eu

# The build and the tests use exactly these: compilers and build tools, the libraries the
# programs link, the window tests' software GL and font, the package tools the packaging
# test runs, and Python for the scene and model generators. xdg-utils opens links from the
# game. The back-end's PostgreSQL store links libpq; its tests start a throwaway PostgreSQL
# server, and the local cluster puts HAProxy in front of several back-ends.
PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libsdl2-mixer-dev libepoxy-dev \
libstb-dev libbullet-dev librecast-dev libcpp-httplib-dev libsqlite3-dev libgtest-dev \
libgmock-dev libbenchmark-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core fontconfig \
libfontconfig-dev libtinygltf-dev python3 xdg-utils dpkg-dev desktop-file-utils appstream \
libpq-dev postgresql haproxy libssl-dev"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    echo "setup: every package is installed"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
