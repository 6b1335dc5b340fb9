# Helpers shared by the whole-program test scripts. Source it; it sets -euo pipefail.
set -euo pipefail

: "${BIN_DIR:?BIN_DIR must name the folder of the built programs}"
: "${SOURCE_DIR:?SOURCE_DIR must name the project folder}"
BIN_DIR=$(cd "$BIN_DIR" && pwd)
SOURCE_DIR=$(cd "$SOURCE_DIR" && pwd)

failures=0
checks=0

# Every temporary directory of a script lives under one root, removed when the script ends.
# (new_game_dir runs in a command substitution, a subshell, so it cannot record what it made.)
e2e_root=$(mktemp -d "${TMPDIR:-/tmp}/e2e.XXXXXX")
cleanup_dirs=("$e2e_root")
trap 'rm -rf "${cleanup_dirs[@]}"' EXIT

# A fresh temporary game directory.
new_game_dir() {
  mktemp -d "$e2e_root/game.XXXXXX"
}

check() {  # check "description" command...
  local description=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok   $description"
  else
    echo "FAIL $description"
    failures=$((failures + 1))
  fi
}

finish() {
  echo "$((checks - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
