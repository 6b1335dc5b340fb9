#!/usr/bin/env bash
# Installing as a sysop does: `cmake --install` into a scratch prefix gives working programs,
# man pages that man shows, the docs, the sample game and systemd units that systemd-analyze
# accepts; `cpack -G DEB` packs the same files into a package that lintian accepts and that
# installs and purges cleanly (into a scratch root, with a dpkg database of its own).
source "$(dirname "$0")/lib.bash"
build_dir=${BUILD_DIR:-$(dirname "$BIN_DIR")}
programs=(creelog doorcfg keytest lakeedit laketext lakeview nightmaint)
version=$(sed -nE 's/^project\(mirelund_tools VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")

prefix=$e2e_root/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
check "the programs are installed into bin/, with mirelund-new-game" \
  test "$(ls "$prefix/bin" | paste -sd ' ')" = "$(printf '%s\n' "${programs[@]}" mirelund-new-game | LC_ALL=C sort | paste -sd ' ')"
for program in "${programs[@]}"; do
  check "  ... $program --version says $version" \
    test "$("$prefix/bin/$program" --version | head -n 1)" = "$program (Mirelund support programs) $version"
done

# page_shows SECTION NAME TEXT: the installed (gzipped) page, shown by man from the prefix
# (or by mandoc where man is not installed), holds TEXT. Bold and underlined letters, which
# a terminal page writes over themselves with backspaces, are read as the letters.
page_shows() {
  local shown
  if command -v man >/dev/null; then
    shown=$(MANPAGER=cat MANWIDTH=80 man -M "$prefix/share/man" "$1" "$2" 2>/dev/null)
  else
    shown=$(mandoc -T utf8 "$prefix/share/man/man$1/$2.$1.gz")
  fi
  grep -qF -- "$3" <<<"$(sed $'s/.\b//g' <<<"$shown")"
}
for program in "${programs[@]}" mirelund-new-game; do
  check "man shows the page of $program" page_shows 1 "$program" "${program^^}(1)"
done
check "man shows the page of the data files" page_shows 5 mirelund "TOURMENT.DAT"
if command -v man >/dev/null; then
  check "man -l shows an installed page" \
    bash -c 'MANPAGER=cat man -l "$1" | grep -q "daily maintenance"' _ "$prefix/share/man/man1/nightmaint.1.gz"
fi

doc=$prefix/share/doc/mirelund-tools
check "the README is installed with the docs it links to" \
  test -z "$(grep -oE '\(docs/[a-z0-9-]+\.md\)' "$doc/README.md" | tr -d '()' | while read -r f; do [ -f "$doc/$f" ] || echo "$f"; done)"
check "  ... and it links some" grep -q '(docs/' "$doc/README.md"
check "the copyright file says the licence in Debian's form" grep -q '^License: Expat' "$doc/copyright"
check "the changelog is this version's first" \
  test "$(zcat "$doc/changelog.gz" | head -n 1)" = "mirelund-tools ($version) unstable; urgency=medium"

# The systemd units, made an instance for a real game directory: systemd-analyze checks their
# settings and that the service's nightmaint is there (the installed one of the prefix).
units=$prefix/lib/systemd/system
check "the service and the timer are installed" test -f "$units/mirelund-nightmaint@.service" -a -f "$units/mirelund-nightmaint@.timer"
check "  ... the service runs the installed nightmaint" grep -qxF "ExecStart=$prefix/bin/nightmaint" "$units/mirelund-nightmaint@.service"
if command -v systemd-analyze >/dev/null; then
  unit_game=$(new_game_dir)
  instance=$(systemd-escape --path "$unit_game")
  instances=$e2e_root/units
  mkdir -p "$instances"
  cp "$units/mirelund-nightmaint@.service" "$instances/mirelund-nightmaint@$instance.service"
  cp "$units/mirelund-nightmaint@.timer" "$instances/mirelund-nightmaint@$instance.timer"
  check "  ... systemd-analyze verify passes on an instance of both" \
    bash -c 'cd "$1" && MANPATH="$2" systemd-analyze verify "$1"/*' _ "$instances" "$prefix/share/man"
else
  echo "note: systemd-analyze is not installed; the units were not verified"
fi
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
# The units go to /lib/systemd/system, where Debian's systemd looks; all else under /usr.
packed=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $6 }' | sed 's|^\./usr/||; s|^\./lib/|lib/|' | LC_ALL=C sort)
check "  ... holding the same files, under /usr and the units under /lib/systemd/system" test "$packed" = "$installed"
check "  ... its man pages gzipped" test "$(dpkg-deb -c "$deb" | grep -c '/man/man[15]/.*\.[15]\.gz$')" -eq 9
check "  ... in section utils, with a maintainer and a home page" \
  bash -c 'dpkg-deb -f "$1" Section Maintainer Homepage | grep -c "^[A-Za-z]*: ." | grep -qx 3 && test "$(dpkg-deb -f "$1" Section)" = utils' _ "$deb"
check "  ... its service runs /usr/bin/nightmaint" \
  bash -c 'dpkg-deb --fsys-tarfile "$1" | tar -xO "./lib/systemd/system/mirelund-nightmaint@.service" | grep -qxF ExecStart=/usr/bin/nightmaint' _ "$deb"
if command -v lintian >/dev/null; then
  check "  ... lintian finds no error and no warning" \
    bash -c 'lintian --pedantic --fail-on error,warning "$1" >&2' _ "$deb"
else
  echo "note: lintian is not installed; the package was not checked by it"
fi

# Installed and purged into a scratch root with a dpkg database of its own, so the machine's
# own packages are never touched.
root=$e2e_root/root admin=$e2e_root/dpkg
mkdir -p "$root" "$admin/info" "$admin/updates"
touch "$admin/status" "$admin/available"
in_root() { dpkg --root="$root" --admindir="$admin" --force-depends --force-script-chrootless "$@" >/dev/null 2>&1; }
check "  ... installs with dpkg" in_root --install "$deb"
check "  ... which puts nightmaint in /usr/bin" test -x "$root/usr/bin/nightmaint"
check "  ... and purges, leaving no file" bash -c 'dpkg --root="$1" --admindir="$2" --purge mirelund-tools >/dev/null 2>&1 && test -z "$(find "$1" -not -type d)"' _ "$root" "$admin"

finish
