# Shared by the morvik script tests: a scratch folder, a private MORVIK_HOME, checks.
set -euo pipefail
: "${MORVIK:?MORVIK must name the morvik program}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export MORVIK_HOME="$work/home"
mkdir -p "$MORVIK_HOME"
cd "$work"

fail() {
  echo "FAIL: $*" >&2
  [ -f "$work/out" ] && { echo "--- output:" >&2; cat "$work/out" >&2; }
  exit 1
}

# expect_in FILE TEXT: TEXT occurs in FILE.
expect_in() { grep -qF -- "$2" "$1" || fail "'$2' missing from $1"; }
expect_not_in() { ! grep -qF -- "$2" "$1" || fail "'$2' unexpectedly in $1"; }

# run_module_script NAME [morvik args...]: as run_script, with the module loaded.
run_module_script() {
  local script=$1
  shift
  set +e
  "$MORVIK" --script "$script" "$@" >"$work/out" 2>&1 </dev/null
  rc=$?
  set -e
}

# run_script NAME [morvik args...]: runs morvik on script NAME.scr, output in $work/out, status in $rc.
run_script() {
  local script=$1
  shift
  set +e
  "$MORVIK" --no-module --script "$script" "$@" >"$work/out" 2>&1 </dev/null
  rc=$?
  set -e
}
