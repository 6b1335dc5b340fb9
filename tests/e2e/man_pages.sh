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

for program in nightmaint doorcfg lakeedit keytest lakeview laketext; do
  for option in $("$BIN_DIR/$program" --help | grep -oE -- '--[a-z0-9]+' | sort -u); do
    check "$program.1 describes $option" grep -qF -- "Fl \\${option:1}" "$man_dir/$program.1"
  done
done

finish
