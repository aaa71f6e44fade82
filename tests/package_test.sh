#!/bin/sh
# Makes the Debian package from the build in BUILD_DIR, has lintian check
# it where lintian is installed, unpacks it into a scratch root and uses what
# it installed: the software centres' entry, which must be valid, both
# programs' versions and a save, which must equal the build's own.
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
if command -v lintian >/dev/null; then
    # Running as root draws a remark of lintian's own on standard error.
    lintian --fail-on error,warning "$package" >"$scratch/lintian.log" 2>/dev/null ||
        { echo "lintian finds fault with the package:"; cat "$scratch/lintian.log"; exit 1; }
else
    echo "SKIPPED: lintian is not installed, so it did not check the package"
fi
dpkg -x "$package" "$scratch/unpacked"

for file in usr/bin/tolvane-editor usr/bin/tolvane-build usr/share/applications/tolvane-editor.desktop \
    usr/share/icons/hicolor/32x32/apps/tolvane-editor.png usr/share/icons/hicolor/256x256/apps/tolvane-editor.png \
    usr/share/man/man1/tolvane-build.1.gz usr/share/man/man1/tolvane-editor.1.gz \
    usr/share/bash-completion/completions/tolvane-build usr/share/doc/tolvane-editor/copyright \
    usr/share/doc/tolvane-editor/changelog.gz usr/share/metainfo/io.github.tolvane.tolvane_editor.metainfo.xml; do
    [ -f "$scratch/unpacked/$file" ] || { echo "the package has no $file"; exit 1; }
done

appstreamcli validate --no-net "$scratch/unpacked/usr/share/metainfo/io.github.tolvane.tolvane_editor.metainfo.xml" \
    >"$scratch/validate.log" || { cat "$scratch/validate.log"; exit 1; }

for program in tolvane-build tolvane-editor; do
    file "$scratch/unpacked/usr/bin/$program" | grep -q ", stripped" || { echo "$program is not stripped"; exit 1; }
    env -u DISPLAY "$scratch/unpacked/usr/bin/$program" --version | grep "^$program " >/dev/null
done
# One address answers for the package wherever it names one.
maintainer=$(dpkg-deb -f "$package" Maintainer | sed 's/.*<\(.*\)>.*/\1/')
grep -q "<update_contact>$maintainer</update_contact>" \
    "$scratch/unpacked/usr/share/metainfo/io.github.tolvane.tolvane_editor.metainfo.xml" ||
    { echo "the software centres' entry names another address than the package's $maintainer"; exit 1; }
bash -n "$scratch/unpacked/usr/share/bash-completion/completions/tolvane-build"
"$scratch/unpacked/usr/bin/tolvane-build" -l 3="$level" -o "$scratch/installed.fxe"
"$build/cli/tolvane-build" -l 3="$level" -o "$scratch/built.fxe"
cmp "$scratch/installed.fxe" "$scratch/built.fxe"
echo "package installs and saves as the build does"
