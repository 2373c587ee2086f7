# The export at the morvik command line where it does not get to write: each case says why, leaves
# the user's drawing and any existing file as they were, and leaves nothing behind.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

"$OXA_BINARY_DIR/bin/make_samples" "$work" >/dev/null && [ -s office.dwg ] || fail "the office sample was not made"
before=$(md5sum office.dwg site.dwg)
printf 'kept' >existing.dwg
kept=$(md5sum existing.dwg)

# case | text the output must show | replies after the command, ';' between them
while IFS='|' read -r label expected replies; do
  IFS=';' read -r -a answers <<<"$replies"
  # The site drawing the office refers to is away for the case that asks.
  [[ "$label" != "site missing"* ]] || mv site.dwg away.dwg
  printf '%s\n' DXFOUT open-before.dxf -OxaExportToMorvik "${answers[@]}" DXFOUT open-after.dxf QUIT >export.scr
  run_module_script export.scr office.dwg
  [ "$rc" -eq 0 ] || fail "$label: status $rc"
  expect_in out "$expected"
  [ ! -e away.dwg ] || mv away.dwg site.dwg
  [ "$(md5sum office.dwg site.dwg)" = "$before" ] || fail "$label: a sample changed"
  [ -s open-before.dxf ] && cmp -s open-before.dxf open-after.dxf || fail "$label: the open drawing changed"
  rm -f open-before.dxf open-after.dxf
  [ "$(md5sum existing.dwg)" = "$kept" ] || fail "$label: the existing file changed"
  left=$(ls | grep -vxE 'office\.dwg|site\.dwg|existing\.dwg|export\.scr|out|home' || true)
  [ -z "$left" ] || fail "$label: left behind: $left"
done <<'TABLE'
unwritable folder|The folder "\proc" cannot be written to.|;/proc/plain;^C
existing file, No|The file exists. Replace it?|;existing;No;^C
cancel at the options|*Cancel*|^C
cancel at Format|*Cancel*|Format;^C;^C
cancel at Bind|*Cancel*|Bind;^C;^C
cancel at Type|*Cancel*|Type;^C;^C
cancel at Maintain|*Cancel*|Maintain;^C;^C
cancel at Prefix|*Cancel*|Prefix;^C;^C
cancel at Suffix|*Cancel*|Suffix;^C;^C
cancel at ?|*Cancel*|?;^C
cancel at the file name|*Cancel*|;^C
TABLE
echo ok
