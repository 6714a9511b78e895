#!/bin/sh
# package_test.sh BUILD_DIR E2E_RUNNER LEVEL_SCRIPT
set -eu
build=$1
runner=$2
level=$3
tmp=$(mktemp -d /tmp/cafe-package-test.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "package test: $*" >&2
    exit 1
}

cpack --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log"; fail "cpack failed"; }
game=$(ls "$tmp"/out/gaming-cafe_*.deb)
backend=$(ls "$tmp"/out/cafe-backend_*.deb)

# Declared dependencies: the libraries the programs link, found by dpkg-shlibdeps.
for lib in libsdl2-2.0-0 libbullet librecast libepoxy0 fonts-dejavu-core; do
    dpkg-deb -f "$game" Depends | grep -q "$lib" || fail "the game does not depend on $lib"
done
dpkg-deb -f "$backend" Depends | grep -q libsqlite3-0 || fail "the back-end does not depend on SQLite"
dpkg-deb -f "$backend" Depends | grep -q libpq5 || fail "the back-end does not depend on libpq"
# PostgreSQL is for servers at scale: neither package pulls in a database server.
for deb in "$game" "$backend"; do
    if dpkg-deb -f "$deb" Depends | grep -q postgresql; then fail "$deb depends on PostgreSQL"; fi
done

root="$tmp/root"
dpkg -x "$game" "$root"
dpkg -x "$backend" "$root"
dpkg-deb -e "$backend" "$tmp/control"
grep -qx /etc/default/cafe-backend "$tmp/control/conffiles" || fail "the back-end's settings are not a conffile"

desktop-file-validate "$root/usr/share/applications/org.gamingcafe.Cafe.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.gamingcafe.Cafe.metainfo.xml" >"$tmp/as.log" ||
    { cat "$tmp/as.log"; fail "AppStream metadata does not validate"; }
for size in 16 24 32 48 64 128 256 512; do
    icon="$root/usr/share/icons/hicolor/${size}x$size/apps/gaming-cafe.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
done
unit="$root/usr/lib/systemd/system/cafe-backend.service"
grep -q '^DynamicUser=yes' "$unit" && grep -q '^StateDirectory=cafe-backend' "$unit" &&
    grep -q '^Restart=on-failure' "$unit" || fail "the unit lacks its user, state folder or restart"
exec_path=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")
[ -x "$root$exec_path" ] || fail "the unit starts $exec_path, which the package does not hold"

# Nothing in the installed programs points back at the source tree.
src=$(cd "$(dirname "$0")/../.." && pwd)
for exe in cafe cafe-backend; do
    ! grep -q "$src" "$root/usr/bin/$exe" || fail "$exe carries the source path $src"
done

# The command lines.
unset CAFE_ASSETS
"$root/usr/bin/cafe" --version | grep -qx "cafe [0-9.]*" || fail "cafe --version"
"$root/usr/bin/cafe-backend" --version | grep -qx "cafe-backend [0-9.]*" || fail "cafe-backend --version"
"$root/usr/bin/cafe" --help | grep -q -- "--assets" || fail "cafe --help lists no --assets"
"$root/usr/bin/cafe-backend" --help | grep -q -- "--title" || fail "cafe-backend --help lists no --title"
for exe in cafe cafe-backend; do
    set +e
    "$root/usr/bin/$exe" --no-such-flag >/dev/null 2>"$tmp/err"
    rc=$?
    set -e
    [ "$rc" = 2 ] || fail "$exe exits $rc on an unknown flag"
    grep -q "no-such-flag" "$tmp/err" || fail "$exe does not name the unknown flag"
done

# The installed game plays a level, from a folder far from the source tree.
cd "$tmp"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/data" "$runner" "$root/usr/bin/cafe" "$level"
echo "package test: both packages install and the game plays from them"
