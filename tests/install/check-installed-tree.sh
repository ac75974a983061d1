#!/usr/bin/env bash
# Installs the build into a scratch prefix and checks the tree a desktop expects: the
# three programs run from bin/, the desktop entry and the AppStream metainfo pass their
# validators, and the icon is in the hicolor theme at the size its folder names.
#   check-installed-tree.sh BUILD_FOLDER
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
id=app.nivora.Nivora

cmake --install "$build" --prefix "$prefix" --component nivora >/dev/null

fail() { echo "FAIL: $*" >&2; exit 1; }

for program in nivora nivora-services nivora-tool; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not installed"
done
"$prefix/bin/nivora" --version | grep -q '^nivora ' || fail "the installed nivora does not tell its version"
"$prefix/bin/nivora-tool" --help >/dev/null || fail "the installed nivora-tool does not run"

desktop="$prefix/share/applications/$id.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop-file-validate refused $desktop"
# Calling and texting stay with the desktop's own tel: and sms: handlers.
if grep -q '^MimeType=' "$desktop"; then fail "the desktop entry claims link types"; fi
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ -x "$prefix/bin/${exec_line%% *}" ] || fail "the desktop entry starts '$exec_line', which is not installed"

metainfo="$prefix/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refused $metainfo"

for pixels in 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${pixels}x${pixels}/apps/$id.png"
  [ -f "$icon" ] || fail "no ${pixels}x${pixels} icon"
  size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$icon")
  [ "$size" = "${pixels}x${pixels}" ] || fail "the ${pixels}x${pixels} icon is $size"
done
echo "installed tree ok"
