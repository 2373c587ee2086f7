# make_samples: its arguments, a folder it cannot write to, and what it writes.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
make_samples="$OXA_BINARY_DIR/bin/make_samples"

touch plain-file
# case | arguments, ';' between them | status
while IFS='|' read -r label args status; do
  IFS=';' read -r -a argv <<<"$args"
  set +e
  "$make_samples" "${argv[@]}" >out 2>&1
  rc=$?
  set -e
  [ "$rc" -eq "$status" ] || fail "$label: status $rc, not $status"
done <<'TABLE'
no folder||2
two folders|a;b|2
a file for the folder|plain-file|1
a folder it cannot make|/proc/samples|1
TABLE
[ ! -e a ] && [ ! -e b ] || fail "a folder was made for bad arguments"

"$make_samples" plans >out 2>&1 || fail "status $?"
[ "$(ls plans | tr '\n' ' ')" = "office.dwg site.dwg " ] || fail "wrote: $(ls plans)"
expect_in out "plans/office.dwg"
echo ok
