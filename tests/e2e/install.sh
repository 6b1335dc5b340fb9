#!/usr/bin/env bash
# Installing as a sysop does: `cmake --install` into a scratch prefix gives working programs,
# man pages that man shows, the docs and the sample game; `cpack -G DEB` packs the same files.
source "$(dirname "$0")/lib.bash"
build_dir=${BUILD_DIR:-$(dirname "$BIN_DIR")}
programs=(creelog doorcfg keytest lakeedit laketext lakeview nightmaint)
version=$(sed -nE 's/^project\(mirelund_tools VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")

prefix=$e2e_root/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
check "the programs are installed into bin/" test "$(ls "$prefix/bin" | paste -sd ' ')" = "${programs[*]}"
for program in "${programs[@]}"; do
  check "  ... $program --version says $version" \
    test "$("$prefix/bin/$program" --version | head -n 1)" = "$program (Mirelund support programs) $version"
done

# page_shows SECTION NAME TEXT: the installed page, shown by man from the prefix (or by
# mandoc where man is not installed), holds TEXT.
page_shows() {
  local shown
  if command -v man >/dev/null; then
    shown=$(MANPAGER=cat MANWIDTH=80 man -M "$prefix/share/man" "$1" "$2" 2>/dev/null)
  else
    shown=$(mandoc -T utf8 "$prefix/share/man/man$1/$2.$1")
  fi
  grep -qF -- "$3" <<<"$shown"
}
for program in "${programs[@]}"; do
  check "man shows the page of $program" page_shows 1 "$program" "${program^^}(1)"
done
check "man shows the page of the data files" page_shows 5 mirelund "TOURMENT.DAT"
if command -v man >/dev/null; then
  check "man -l shows an installed page" \
    bash -c 'MANPAGER=cat man -l "$1" | grep -q "daily maintenance"' _ "$prefix/share/man/man1/nightmaint.1"
fi

doc=$prefix/share/doc/mirelund-tools
check "the README is installed with the docs it links to" \
  test -z "$(grep -oE '\(docs/[a-z0-9-]+\.md\)' "$doc/README.md" | tr -d '()' | while read -r f; do [ -f "$doc/$f" ] || echo "$f"; done)"
check "  ... and it links some" grep -q '(docs/' "$doc/README.md"

game=$(new_game_dir)
cp -r "$prefix/share/mirelund-tools/game/." "$game/"
status=0
(cd "$game" && "$prefix/bin/nightmaint" >/dev/null && "$prefix/bin/creelog" >/dev/null) || status=$?
check "the installed programs run on a copy of the installed sample game" test "$status" -eq 0
check "  ... a fish file for every lake, and the bulletins" \
  test "$(ls "$game" | grep -c '^FISHDAT\.')-$(ls "$game" | grep -c '^CREELOG\.')" = "$(ls "$game" | grep -c '^LAKEMAP\.')-2"

package_dir=$e2e_root/package
check "cpack -G DEB builds a package" bash -c 'cpack -G DEB --config "$1/CPackConfig.cmake" -B "$2" >/dev/null 2>&1' _ "$build_dir" "$package_dir"
deb=$(ls "$package_dir"/*.deb 2>/dev/null | head -n 1)
check "  ... named mirelund-tools, version $version" \
  test "$(dpkg-deb -f "$deb" Package Version 2>/dev/null | paste -sd ' ')" = "Package: mirelund-tools Version: $version"
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | grep -v '^install_manifest' | LC_ALL=C sort)
packed=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sed 's|^\./usr/||' | LC_ALL=C sort)
check "  ... holding the same files, under /usr" test "$packed" = "$installed"

finish
