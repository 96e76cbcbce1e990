#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as make package builds it (scripts/build-package, dpkg-buildpackage on
# debian/), built twice from this tree in two folders, once running the unit tests and once
# not: the two .deb files must be the same bytes. Then the package as a user gets it: hardened
# programs, lintian clean at its most pedantic, the files of a plain CMake install with the
# Debian documents in place of the upstream ones, no build folder named in any file, both
# programs run from an unpacked root, the converter's bytes the same as the build tree's, and
# the texts naming the right version and the folder the samples really are in.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
for tool in dpkg-buildpackage dpkg-deb lintian readelf desktop-file-validate appstreamcli; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/bootstrap package test installs it)"
done
# Open to others, so that the unit tests that run the converter as another user run here too.
chmod 755 "$scratch"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
jobs=${KORVANTIS_PACKAGE_JOBS:-3}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name="korvantis_${version}_$(dpkg --print-architecture).deb"

# Both at once, in folders of different names and depths.
"$source_dir/scripts/build-package" "$scratch/one" "$jobs" >"$scratch/one.log" 2>&1 &
checked=$!
DEB_BUILD_OPTIONS=nocheck "$source_dir/scripts/build-package" "$scratch/second/build" "$jobs" \
  >"$scratch/two.log" 2>&1 || fail "build-package (nocheck): $(tail -n 30 "$scratch/two.log")"
wait "$checked" || fail "build-package: $(tail -n 30 "$scratch/one.log")"
deb="$scratch/one/$name"
[ -f "$deb" ] || fail "no $name; build-package said: $(cat "$scratch/one.log")"
grep -q 'tests passed' "$scratch/one/package/build.log" || fail "the package build ran no tests"
if ! cmp -s "$deb" "$scratch/second/build/$name"; then
  for member in control.tar.xz data.tar.xz debian-binary; do
    (cd "$scratch" && ar p "one/$name" "$member" | md5sum >"a" &&
      ar p "second/build/$name" "$member" | md5sum >"b") || true
    cmp -s "$scratch/a" "$scratch/b" || echo "differs: $member" >&2
  done
  fail "two builds of the same tree gave different packages"
fi

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
case "$depends" in
  *libsdl2-2.0-0*libstdc++6*) ;;
  *) fail "Depends does not come from the programs' libraries: '$depends'" ;;
esac
for field in Homepage Maintainer; do
  if dpkg-deb -f "$deb" "$field" | grep -qi 'example\.org'; then
    fail "$field is a placeholder: $(dpkg-deb -f "$deb" "$field")"
  fi
done

# Lintian at its most pedantic: no warning, and no hardening or .comment tag at any level.
lintian --pedantic --display-info --fail-on warning "$deb" >"$scratch/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$scratch/lintian.log")"
if grep -E 'hardening-|unneeded-section' "$scratch/lintian.log"; then
  fail "lintian finds the programs not fully hardened"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
programs=("$root/usr/bin/korvantis" "$root/usr/bin/korvantis-convert"
  "$root/usr/libexec/korvantis/korvantis-thumbnailer")
lacking=$(bash "$(dirname "$0")/hardened.sh" "${programs[@]:0:2}" --unfortifiable "${programs[2]}") ||
  fail "$lacking"
for program in "${programs[@]}"; do
  if readelf -SW "$program" | grep -q '\.comment'; then fail "$program keeps its .comment"; fi
done

# The files: a plain CMake install of this tree, with Debian's copyright and changelog in place
# of LICENSE and CHANGELOG.md, the long README compressed, and lintian's overrides.
DESTDIR="$scratch/install" cmake --install "$build" >/dev/null
(cd "$scratch/install" && find . -type f | sed 's|^\./||' |
  sed -e 's|doc/korvantis/LICENSE$|doc/korvantis/copyright|' \
    -e 's|doc/korvantis/CHANGELOG.md$|doc/korvantis/changelog.gz|' \
    -e 's|doc/korvantis/README.md$|doc/korvantis/README.md.gz|' &&
  echo usr/share/lintian/overrides/korvantis) | sort >"$scratch/installed"
(cd "$root" && find . -type f | sed 's|^\./||' | sort) >"$scratch/packaged"
diff "$scratch/installed" "$scratch/packaged" >"$scratch/files.diff" ||
  fail "the package's files differ from the install's (< install, > package): $(cat "$scratch/files.diff")"
doc="$root/usr/share/doc/korvantis"
while read -r picture; do
  [ -f "$doc/$picture" ] || fail "the README shows $picture, which the package does not hold"
done < <(zcat "$doc/README.md.gz" | grep -o '(docs/[^)]*)' | tr -d '()' | sort -u)
cmp -s <(zcat "$doc/changelog.gz") "$source_dir/debian/changelog" ||
  fail "the changelog is not debian/changelog"
cmp -s "$doc/copyright" "$source_dir/debian/copyright" || fail "the copyright is not debian/copyright"

# No file names the folders it was built in.
for folder in "$scratch" "$source_dir"; do
  if grep -rlaF "$folder" "$root"; then fail "these files name the build folder $folder"; fi
  while IFS= read -r -d '' packed; do
    if zcat "$packed" | grep -qaF "$folder"; then fail "$packed names the build folder $folder"; fi
  done < <(find "$root" -name '*.gz' -print0)
done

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
"$root/usr/bin/korvantis-convert" --recursive --out "$scratch/packaged-out" "$root$samples" \
  >/dev/null 2>"$scratch/convert.log" || fail "packaged converter: $(cat "$scratch/convert.log")"
"$build/korvantis-convert" --recursive --out "$scratch/built-out" "$root$samples" \
  >/dev/null 2>"$scratch/convert.log" || fail "built converter: $(cat "$scratch/convert.log")"
written=$(find "$scratch/packaged-out" -type f | wc -l)
[ "$written" -ge 80 ] || fail "the packaged converter wrote only $written files"
diff -r "$scratch/packaged-out" "$scratch/built-out" >/dev/null || fail "the two converters differ"

for page in korvantis korvantis-convert; do
  zcat "$root/usr/share/man/man1/$page.1.gz" | head -n3 | grep -q "^\.TH .*\"korvantis $version\"" ||
    fail "the $page man page does not name version $version"
done
zcat "$doc/changelog.gz" | head -n1 | grep -qF "korvantis ($version)" ||
  fail "the changelog does not begin with $version"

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

echo "$test_name: ok ($name twice alike, $written files converted alike)"
