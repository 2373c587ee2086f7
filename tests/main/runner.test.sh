# A test program run as it is runs each test in a process of its own and reports each outcome
# as ctest would: the module starts in every test, failures and crashes count, output is kept.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
probe="$OXA_BINARY_DIR/bin/runner_probe"

set +e
"$probe" --gtest_filter='ProbeModuleTest.*:ProbeOutcome.Passes' >out 2>&1
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out "[       OK ] ProbeModuleTest.First"
expect_in out "[       OK ] ProbeModuleTest.Second"
expect_in out "printed by the test"
expect_in out "[  PASSED  ] 3 tests."

set +e
"$probe" --gtest_filter='ProbeOutcome.*' >out 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "status $rc with failing tests"
expect_in out "told by the test"
# A crash is a segmentation fault, or an abort where a sanitizer takes the fault first.
grep -qE '\[  FAILED  \] ProbeOutcome.Crashes \(killed by signal (11|6)' out || fail "the crash was not reported"
expect_in out "[  FAILED  ] ProbeOutcome.FailsAtExit (exit status 23 after the test passed)"
expect_in out "[  SKIPPED ] ProbeOutcome.Skips"
expect_in out "[  PASSED  ] 1 tests."
expect_in out " 3 FAILED TESTS"

# One test runs in this process, as ctest and a debugger run it.
set +e
"$probe" --gtest_filter=ProbeOutcome.Fails >out 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "status $rc for one failing test"
expect_not_in out "process of its own"

# In one process, as GoogleTest alone runs them, the module does not start twice.
set +e
OXA_TEST_IN_PROCESS=1 "$probe" --gtest_filter='ProbeModuleTest.*' >out 2>&1
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "the module started twice in one process"
echo ok
