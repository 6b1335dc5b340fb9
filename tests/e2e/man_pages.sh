#!/usr/bin/env bash
# The manual pages: one for every program and one for the data files, each free of warnings
# from mandoc's lint and from groff, and naming every option its program's --help names.
source "$(dirname "$0")/lib.bash"
man_dir=$SOURCE_DIR/man
programs=(nightmaint creelog doorcfg lakeedit keytest lakeview laketext)

for program in "${programs[@]}"; do
  check "$program has a page in section 1" test -f "$man_dir/$program.1"
done
check "the data files have a page in section 5" test -f "$man_dir/mirelund.5"

# silent COMMAND...: the command succeeds and says nothing at all.
silent() {
  local said
  said=$("$@" 2>&1) || { echo "$said" >&2; return 1; }
  [ -z "$said" ] || { echo "$said" >&2; return 1; }
}

linters=0
for page in "$man_dir"/*.[1-9]; do
  if command -v mandoc >/dev/null; then
    linters=$((linters + 1))
    check "mandoc -T lint: $(basename "$page") has no warning" silent mandoc -T lint -W warning "$page"
  fi
  if command -v groff >/dev/null; then
    linters=$((linters + 1))
    check "groff -ww: $(basename "$page") has no warning" silent groff -ww -z -mandoc "$page"
  fi
done
check "a linter ran (scripts/install-deps installs mandoc)" test "$linters" -gt 0

# Every page names the package and its version (the project's, in CMakeLists.txt), and
# every program's page the exit codes all programs share and all the other pages.
version=$(sed -nE 's/^project\(mirelund_tools VERSION ([0-9.]+).*/\1/p' "$SOURCE_DIR/CMakeLists.txt")
for page in "$man_dir"/*.[1-9]; do
  check "$(basename "$page"): .Os mirelund-tools $version" grep -qx ".Os mirelund-tools $version" "$page"
  for section in "SEE ALSO" AUTHORS BUGS; do
    check "  ... has $section" grep -qx ".Sh $section" "$page"
  done
  for other in "${programs[@]}" mirelund; do
    case $(basename "$page") in "$other".[15]) continue ;; esac
    check "  ... its SEE ALSO names $other" \
      bash -c 'sed -n "/^.Sh SEE ALSO/,/^.Sh/p" "$1" | grep -q "^.Xr $2 [15]"' _ "$page" "$other"
  done
done
for program in "${programs[@]}"; do
  for code in 0 64 74 75 77; do
    check "$program.1 lists exit status $code" \
      bash -c 'sed -n "/^.Sh EXIT STATUS/,/^.Sh/p" "$1" | grep -qx ".It $2"' _ "$man_dir/$program.1" "$code"
  done
done
check "laketext.1 names no installed path" bash -c '! grep -q "/usr/share" "$1"' _ "$man_dir/laketext.1"

for program in nightmaint creelog doorcfg lakeedit keytest lakeview laketext; do
  for option in $("$BIN_DIR/$program" --help | grep -oE -- '--[a-z0-9]+' | sort -u); do
    check "$program.1 describes $option" grep -qF -- "Fl \\${option:1}" "$man_dir/$program.1"
  done
done

finish
