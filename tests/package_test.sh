#!/bin/sh
# Makes the Debian package from the build in BUILD_DIR, unpacks it into a
# scratch root and uses what it installed: the software centres' entry,
# which must be valid, the command's version and a save, which must equal the
# build's own.
#
#   tests/package_test.sh BUILD_DIR LEVEL_FILE
set -eu
build=$1
level=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/package/tolvane-editor_*.deb)
dpkg-deb --info "$package" | grep -E "Depends:.*libqt6widgets6" >/dev/null ||
    { echo "the package does not depend on Qt's widgets"; dpkg-deb --info "$package"; exit 1; }
dpkg -x "$package" "$scratch/unpacked"

for file in usr/bin/tolvane-editor usr/bin/tolvane-build usr/share/applications/tolvane-editor.desktop \
    usr/share/icons/hicolor/32x32/apps/tolvane-editor.png usr/share/icons/hicolor/256x256/apps/tolvane-editor.png \
    usr/share/man/man1/tolvane-build.1.gz usr/share/bash-completion/completions/tolvane-build \
    usr/share/metainfo/io.github.tolvane.tolvane_editor.metainfo.xml; do
    [ -f "$scratch/unpacked/$file" ] || { echo "the package has no $file"; exit 1; }
done

appstreamcli validate --no-net "$scratch/unpacked/usr/share/metainfo/io.github.tolvane.tolvane_editor.metainfo.xml" \
    >"$scratch/validate.log" || { cat "$scratch/validate.log"; exit 1; }

"$scratch/unpacked/usr/bin/tolvane-build" --version | grep "^tolvane-build " >/dev/null
bash -n "$scratch/unpacked/usr/share/bash-completion/completions/tolvane-build"
"$scratch/unpacked/usr/bin/tolvane-build" -l 3="$level" -o "$scratch/installed.fxe"
"$build/cli/tolvane-build" -l 3="$level" -o "$scratch/built.fxe"
cmp "$scratch/installed.fxe" "$scratch/built.fxe"
echo "package installs and saves as the build does"
