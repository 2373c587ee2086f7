# Modules given with --module load in order and get the application messages; one that
# does not load is reported, the session still runs, and morvik ends with status 3.
source "$(dirname "$0")/lib.sh"
module="$OXA_BINARY_DIR/lib/libapp_test_module.so"
[ -f "$module" ] || fail "the test module was not built: $module"

printf 'APPHELLO\nQUIT\n' >s.scr
run_script s.scr --module "$module"
[ "$rc" -eq 0 ] || fail "status $rc with a good module"
order=$(grep -o '\[appmod [a-zA-Z-]*\]' out | tr '\n' ' ')
[ "$order" = "[appmod init] [appmod drawing] [appmod post-init] [appmod HELLO] [appmod quit] [appmod drawing-end] [appmod unload] " ] ||
  fail "messages in the wrong order: $order"

# A module that locked itself stays for the session; its end releases the lock, so the
# module still hears its unload, and that is no error.
APPTEST_LOCK=1 run_script s.scr --module "$module"
[ "$rc" -eq 0 ] || fail "status $rc with a locked module"
order=$(grep -o '\[appmod [a-zA-Z-]*\]' out | tr '\n' ' ')
[ "$order" = "[appmod init] [appmod drawing] [appmod post-init] [appmod HELLO] [appmod quit] [appmod drawing-end] [appmod unload] " ] ||
  fail "a locked module ended in the wrong order: $order"
! grep -qi 'locked\|cannot unload' out || fail "the quit complained about the lock"

echo 'not a library' >broken.so
run_script s.scr --module "$work/broken.so" --module "$module"
[ "$rc" -eq 3 ] || fail "status $rc with a module that does not load, expected 3"
expect_in out "broken.so"
expect_in out "[appmod HELLO]"

# Timers run while morvik waits for the next line of a pipe: QUIT is sent only once the tick
# shows (or after 30 s), however long a loaded machine takes to start morvik.
rm -f in.fifo
mkfifo in.fifo
APPTEST_TIMER=1 "$MORVIK" --no-module --module "$module" <in.fifo >out 2>&1 &
pid=$!
exec 3>in.fifo
echo FROB >&3
for _ in $(seq 300); do
  grep -q '\[appmod tick\]' out && break
  sleep 0.1
done
echo QUIT >&3
exec 3>&-
wait "$pid" || fail "piped session with a timer failed"
order=$(grep -o 'Unknown command "FROB"\|\[appmod tick\]\|QUIT\|\[appmod quit\]' out | tr '\n' ' ')
[ "$order" = 'Unknown command "FROB" [appmod tick] QUIT [appmod quit] ' ] ||
  fail "the timer did not fire while waiting: $order"

# Without --no-module, the OxaCore module of the build is loaded, or its absence is told once.
set +e
"$MORVIK" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
if [ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ]; then
  [ "$rc" -eq 0 ] || fail "status $rc loading the OxaCore module"
else
  [ "$(grep -c 'OxaCore module is not built' out)" -eq 1 ] || fail "the missing module was not told once"
  [ "$rc" -eq 0 ] || fail "status $rc without the OxaCore module"
fi
echo ok
