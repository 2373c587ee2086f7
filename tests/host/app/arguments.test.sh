# Bad arguments and unreadable scripts end morvik at once with a clear message and status 2.
source "$(dirname "$0")/lib.sh"

set +e
"$MORVIK" --no-module --script "$work/absent.scr" >"$work/out" 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "missing script: status $rc, expected 2"
expect_in "$work/out" "absent.scr"
expect_in "$work/out" "No such file"

mkdir "$work/folder.scr"
run_script "$work/folder.scr"
[ "$rc" -eq 2 ] || fail "script that is a folder: status $rc, expected 2"
expect_in "$work/out" "folder.scr"

# An empty name is no name: it is refused, never taken as "read from the terminal" or "a new drawing".
for empty in "script" "drawing"; do
  set +e
  if [ "$empty" = script ]; then
    "$MORVIK" --no-module --script "" >"$work/out" 2>&1 </dev/null
  else
    "$MORVIK" --no-module "" >"$work/out" 2>&1 </dev/null
  fi
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "empty $empty name: status $rc, expected 2"
  expect_in "$work/out" "no file name"
done
expect_in "$work/out" "cannot open drawing"

for args in "--bogus" "--script" "--module" "one.dwg two.dwg"; do
  set +e
  # shellcheck disable=SC2086
  "$MORVIK" $args >"$work/out" 2>&1 </dev/null
  rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "morvik $args: status $rc, expected 2"
  expect_in "$work/out" "usage: morvik"
done

"$MORVIK" --help >"$work/out" 2>&1 || fail "--help failed"
expect_in "$work/out" "--script FILE"
echo ok
