# The export at the morvik command line from Layout1 of the office sample of make_samples, on the
# paper and from inside a floating viewport: the user is left in the same layout and space, the
# samples stay as they were, nothing is left behind, and the plain drawing keeps each viewport's
# graphics (a plan and a front view) on a layer and in a block of its own.
source "$OXA_SOURCE_DIR/tests/host/app/lib.sh"
[ -f "$OXA_BINARY_DIR/lib/libOxaCore.so" ] || fail "the module was not built"

"$OXA_BINARY_DIR/bin/make_samples" "$work" >/dev/null && [ -s office.dwg ] || fail "the office sample was not made"
before=$(md5sum office.dwg site.dwg)

cat >views.py <<'PY'
import sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
floating = [v for v in doc.layout("Layout1").query("VIEWPORT") if v.dxf.id > 1]
if len(floating) != 2:
    sys.exit("floating viewports in Layout1: %d" % len(floating))
for view in floating:
    name = "OxaObjExplode_Layout1_Vport_" + view.dxf.handle
    if name not in doc.layers or name not in doc.blocks:
        sys.exit("no layer and block " + name)
    if len(doc.blocks.get(name)) == 0:
        sys.exit("the view's block is empty: " + name)
    if not [i for i in doc.modelspace().query("INSERT") if i.dxf.name == name and i.dxf.layer == name]:
        sys.exit("the view's block is not inserted on its layer: " + name)
PY

# case | commands before the export, ';' between them | the space probe after it | what it must say
while IFS='|' read -r label setup probe expected; do
  rm -f KOVA-office.dwg plain.dxf
  IFS=';' read -r -a before_export <<<"$setup"
  printf '%s\n' "${before_export[@]}" -OxaExportToMorvik '' '' LAYOUT Set '' "$probe" QUIT >export.scr
  run_module_script export.scr office.dwg
  [ "$rc" -eq 0 ] || fail "$label: status $rc"
  [ -s KOVA-office.dwg ] || fail "$label: no exported drawing"
  sed -n '/Export to file/,$p' out >after
  expect_in after 'current <Layout1>'
  expect_in after "$expected"
  expect_not_in after 'not allowed in Model Tab'
  [ "$(md5sum office.dwg site.dwg)" = "$before" ] || fail "$label: a sample changed"
  left=$(ls | grep -vxE 'office\.dwg|site\.dwg|KOVA-office\.dwg|export\.scr|views\.py|out|after|home' || true)
  [ -z "$left" ] || fail "$label: left behind: $left"

  printf '%s\n' DXFOUT plain.dxf QUIT >dxf.scr
  run_script dxf.scr KOVA-office.dwg
  [ -s plain.dxf ] || fail "$label: no DXF written"
  /usr/bin/python3 views.py plain.dxf || fail "$label: the viewport's own layer and block are missing"
  rm -f dxf.scr plain.dxf
done <<'TABLE'
on the paper|LAYOUT;Set;Layout1|PSPACE|Already in paper space.
in the floating viewport|LAYOUT;Set;Layout1;MSPACE|MSPACE|Already in model space.
TABLE
echo ok
