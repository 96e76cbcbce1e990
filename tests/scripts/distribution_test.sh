#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# debian/ agrees with the files people edit: its changelog is the one CHANGELOG.md gives, its
# top entry the project's version, its copyright holds LICENSE's holder and text. The addresses
# of packaging/distribution.conf reach the AppStream metadata when set and are left out, with
# no placeholder, when not.
# shellcheck source-path=SCRIPTDIR source=lib.sh
source "$(dirname "$0")/lib.sh"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

cmake -DOUT="$scratch/changelog" -P "$source_dir/cmake/debian_changelog.cmake"
diff -u "$source_dir/debian/changelog" "$scratch/changelog" ||
  fail "debian/changelog is not what CHANGELOG.md gives; run cmake -P cmake/debian_changelog.cmake"
[ "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)" = "$version" ] ||
  fail "debian/changelog does not begin with version $version"

# The licence as LICENSE has it, and as debian/copyright gives it (unfolded).
sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE" >"$scratch/holder"
grep -qxF "Copyright: $(cat "$scratch/holder")" "$source_dir/debian/copyright" ||
  fail "debian/copyright does not name $(cat "$scratch/holder")"
sed '1,/^Copyright (c) /d' "$source_dir/LICENSE" | sed '/./,$!d' >"$scratch/licence"
awk 'text { sub(/^ /, ""); sub(/^\.$/, ""); print } /^License: MIT$/ && seen++ { text = 1 }' \
  "$source_dir/debian/copyright" >"$scratch/copyright"
diff -u "$scratch/licence" "$scratch/copyright" || fail "debian/copyright's licence is not LICENSE's"

metainfo=packaging/org.korvantis.korvantis.metainfo.xml
if grep -E 'example\.org|\.example|<url|<screenshot' "$build/$metainfo"; then
  fail "the metainfo names an address no one has set"
fi
cmake -S "$source_dir" -B "$scratch/set" -DKORVANTIS_HOMEPAGE='https://korvantis.test/a&b' \
  -DKORVANTIS_SCREENSHOTS=https://korvantis.test/docs >"$scratch/configure.log" 2>&1 ||
  fail "configure: $(cat "$scratch/configure.log")"
grep -qF '<url type="homepage">https://korvantis.test/a&amp;b</url>' "$scratch/set/$metainfo" ||
  fail "no homepage in the metainfo: $(cat "$scratch/set/$metainfo")"
[ "$(grep -c '<image>https://korvantis.test/docs/[a-z_]*\.png</image>' "$scratch/set/$metainfo")" = 3 ] ||
  fail "not three screenshots in the metainfo"
while read -r picture; do
  [ -f "$source_dir/$picture" ] || fail "the metainfo shows $picture, which docs/ does not hold"
done < <(grep -o 'docs/[a-z_]*\.png</image>' "$scratch/set/$metainfo" | sed 's|</image>||')
appstreamcli validate --no-net --pedantic "$scratch/set/$metainfo" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli: $(cat "$scratch/appstream.log")"
echo "$test_name: ok"
