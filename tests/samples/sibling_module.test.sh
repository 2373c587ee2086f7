# A sibling module outside the tree: the build installed to a prefix, the module of
# samples/sibling_module configured and built against it with find_package(OxaCore), loaded
# into the installed morvik with --module, its command answered through the module's prompt.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
cache="$OXA_BINARY_DIR/CMakeCache.txt"
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }

cmake --install "$OXA_BINARY_DIR" --prefix "$work/prefix" >install.log 2>&1 || { cat install.log >&2; fail "install"; }
for f in bin/morvik lib/libmorvik.so lib/libOxaRm.so lib/libOxaBase.so lib/libOxaCore.so \
         lib/cmake/OxaCore/OxaCoreConfig.cmake include/morvik/KoHost.h include/OxaBase/app/OxaAppNol.h \
         include/OxaCore/App/OxaCoreServices.h share/OxaCore/TaskDialogs.xaml; do
  [ -f "$work/prefix/$f" ] || fail "$f was not installed"
done

# The sibling is built as the tree is: same compiler, same flags (a sanitizer build's too).
cmake -S "$OXA_SOURCE_DIR/samples/sibling_module" -B sibling -G Ninja -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_COMPILER="$(setting CMAKE_CXX_COMPILER)" -DCMAKE_BUILD_TYPE="$(setting CMAKE_BUILD_TYPE)" \
  -DCMAKE_CXX_FLAGS="$(setting CMAKE_CXX_FLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$(setting CMAKE_MODULE_LINKER_FLAGS)" \
  >configure.log 2>&1 || { cat configure.log >&2; fail "configure against the installed package"; }
cmake --build sibling >build.log 2>&1 || { cat build.log >&2; fail "build against the installed package"; }
sibling="$work/sibling/libOxaSibling.so"
[ -f "$sibling" ] || fail "no module built"

printf 'ROOMNAME\nHall 2\nOXAVERSION\nQUIT\n' >s.scr
set +e
"$work/prefix/bin/morvik" --module "$sibling" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc"
expect_in out 'Room "Hall 2"; the OxaCore services are running.'
# The installed host loads the installed module, which the sibling shares.
expect_in out "loaded from $work/prefix/lib/"

# Without OxaCore started the sibling's call of its services gets their answer, not a crash.
set +e
"$work/prefix/bin/morvik" --no-module --module "$sibling" --script s.scr >out 2>&1 </dev/null
rc=$?
set -e
[ "$rc" -eq 0 ] || fail "status $rc without the module started"
expect_in out 'Room "Hall 2"; the OxaCore services are not running.'
echo ok
