#!/usr/bin/env bash
# Builds the Debian package from a finished build folder into a scratch
# folder, then checks its control fields and unpacks it into a scratch root:
# every file is where a desktop looks for it, the programs run from there,
# and the desktop entry and AppStream metainfo pass their checkers.
# Usage: debian_package_check.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" > "$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/pexolar_${version}_amd64.deb"
[ -f "$deb" ] || { echo "no $deb"; ls "$scratch"; exit 1; }

fail() { echo "FAIL: $*"; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = pexolar ] || fail "Package field"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libpng16-16 libgif7 libcairo2 zlib1g libstdc++6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for file in usr/bin/pexolar usr/bin/pexolar-render usr/lib/pexolar/libpexolar_pdf.so usr/share/applications/pexolar.desktop \
            usr/share/metainfo/org.pexolar.Pexolar.metainfo.xml usr/share/icons/hicolor/scalable/apps/pexolar.svg \
            usr/share/icons/hicolor/48x48/apps/pexolar.png usr/share/man/man1/pexolar.1.gz usr/share/man/man1/pexolar-render.1.gz \
            usr/share/doc/pexolar/copyright usr/share/doc/pexolar/changelog.gz; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
[ "$("$root/usr/bin/pexolar-render" --version)" = "pexolar-render $version" ] || fail "installed pexolar-render --version"
"$root/usr/bin/pexolar-render" --elevation-deg 30 -o "$scratch/p.png" || fail "installed pexolar-render draws"
"$root/usr/bin/pexolar-render" -o "$scratch/p.pdf" || fail "installed pexolar-render finds its PDF writer"
[ "$(head -c 5 "$scratch/p.pdf")" = "%PDF-" ] || fail "the installed PDF writer writes no PDF"
# Every lesson is installed as a parameter file that draws what --preset draws, and no other file lies there.
lessons="$root/usr/share/pexolar/lessons"
presets=$("$root/usr/bin/pexolar-render" --list-presets | cut -d' ' -f1)
[ -n "$presets" ] || fail "the installed pexolar-render lists no preset"
[ "$(ls "$lessons" | sort)" = "$(printf '%s.txt\n' $presets | sort)" ] || fail "lesson files: $(ls "$lessons")"
for preset in $presets; do
  "$root/usr/bin/pexolar-render" --preset "$preset" -o "$scratch/preset.bmp" || fail "--preset $preset"
  "$root/usr/bin/pexolar-render" --params "$lessons/$preset.txt" -o "$scratch/file.bmp" || fail "--params $preset.txt"
  cmp -s "$scratch/preset.bmp" "$scratch/file.bmp" || fail "$preset.txt draws otherwise than --preset $preset"
done
desktop-file-validate "$root/usr/share/applications/pexolar.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.pexolar.Pexolar.metainfo.xml" > "$scratch/as.log" 2>&1 ||
  { cat "$scratch/as.log"; fail "metainfo"; }
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/org.pexolar.Pexolar.metainfo.xml" ||
  fail "the metainfo names no release $version"
# Debian's own checker finds no error in the package.
lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" > "$scratch/lintian.log" 2>&1 ||
  { cat "$scratch/lintian.log"; fail "lintian"; }
echo "1 passed, 0 failed"
