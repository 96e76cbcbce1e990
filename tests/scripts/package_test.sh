#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as a user gets it: built by CPack from this build, unpacked into a scratch
# root with dpkg -x, both programs run from there, the converter's bytes on the packaged samples
# the same as the build tree's, the desktop files valid, the texts naming the right version and
# the folder the samples really are in, and lintian without errors.
set -euo pipefail
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap build test installs it)"
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
build=$KORVANTIS_BUILD_DIR
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$scratch/cpack.log")"
deb="$scratch/out/korvantis_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2-2.0-0*libstdc++6*) ;;
  *) fail "Depends does not come from the programs' libraries: '$depends'" ;;
esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"

root="$scratch/root"
dpkg -x "$deb" "$root"
[ "$("$root/usr/bin/korvantis" --version)" = "korvantis $version" ] || fail "korvantis --version"
[ "$("$root/usr/bin/korvantis-convert" --version)" = "korvantis-convert $version" ] ||
  fail "korvantis-convert --version: $("$root/usr/bin/korvantis-convert" --version)"

# The packaged converter on the packaged samples writes what the build tree's writes.
samples=$("$root/usr/bin/korvantis" --help | sed -n 's/^Sample icons: //p')
if [ -z "$samples" ] || [ ! -d "$root$samples" ]; then
  fail "--help names '$samples', not in the package"
fi
zcat "$root/usr/share/man/man1/korvantis.1.gz" | grep -qF "$samples" ||
  fail "the man page does not say where the samples are"
"$root/usr/bin/korvantis-convert" --recursive --out "$scratch/packaged" "$root$samples" \
  >/dev/null 2>"$scratch/convert.log" || fail "packaged converter: $(cat "$scratch/convert.log")"
"$build/korvantis-convert" --recursive --out "$scratch/built" "$root$samples" \
  >/dev/null 2>"$scratch/convert.log" || fail "built converter: $(cat "$scratch/convert.log")"
written=$(find "$scratch/packaged" -type f | wc -l)
[ "$written" -ge 80 ] || fail "the packaged converter wrote only $written files"
diff -r "$scratch/packaged" "$scratch/built" >/dev/null || fail "the two converters differ"

for page in korvantis korvantis-convert; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | head -n3 | grep -q "^\.TH .*\"korvantis $version\"" ||
    fail "the $page man page does not name version $version"
done
zcat "$root/usr/share/doc/korvantis/changelog.gz" | head -n1 | grep -qF "korvantis ($version)" ||
  fail "the changelog does not begin with $version"
head -n1 "$root/usr/share/doc/korvantis/copyright" |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"

desktop-file-validate "$root/usr/share/applications/korvantis.desktop" ||
  fail "desktop-file-validate"
metainfo="$root/usr/share/metainfo/org.korvantis.korvantis.metainfo.xml"
appstreamcli validate --no-net --pedantic "$metainfo" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$scratch/appstream.log")"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "no release $version in the metainfo"

# File managers' type and thumbnailer for .64P files, and the Free Pascal example.
for file in usr/share/mime/packages/korvantis.xml usr/share/thumbnailers/korvantis.thumbnailer \
  usr/share/doc/korvantis/examples/show64p.pas; do
  [ -f "$root/$file" ] || fail "the package holds no $file"
done
tryexec=$(sed -n 's/^TryExec=//p' "$root/usr/share/thumbnailers/korvantis.thumbnailer")
[ -x "$root$tryexec" ] || fail "the thumbnailer's $tryexec is not in the package"

lintian --fail-on error "$deb" \
  >"$scratch/lintian.log" 2>&1 || fail "lintian: $(cat "$scratch/lintian.log")"
echo "package_test: ok ($(basename "$deb"), $written files converted alike)"
