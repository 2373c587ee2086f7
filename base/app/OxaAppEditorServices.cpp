/*
 * Finds out whether a command is running by splitting the names that getCommandNames reports, and
 * keeps a few view and ActiveX settings in globals. The settings belong to no single service
 * object: a value set through the class is seen by every later reader.
 */
#include "OxaAppEditorServices.h"

#include "KoText.h"

#include <algorithm>
#include <string>

KORX_DEFINE(OxaAppEditorServices, KoRxService)

OxaAppEditorServices::~OxaAppEditorServices() = default;

namespace {
// Process-wide like the quick selection and the editor they describe; main thread only.
bool gActiveXOptimisation = false;
KoGeVector3d gLastViewDir = KoGeVector3d::kZAxis;
double gLastViewSize = 100.0;
} // namespace

bool OxaAppEditorServices::isActiveCommand(const wchar_t* name) const
{
    OxaRmCString names;
    if (!name || !*name || getCommandNames(names) != Kova::eOk)
        return false;
    // CMDNAMES joins nested commands with apostrophes.
    const std::wstring all(names.GetString());
    // For LINE'ZOOM the pieces are 0 to 4 and 5 to 9; the next start, 10, is past the length of 9
    // and ends the loop. min turns the "not found" of the last piece into the length. Whole pieces
    // are compared, so ZOO does not match.
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find(L'\'', start), all.size());
        if (kohost::equalsNoCase(all.substr(start, end - start).c_str(), name))
            return true;
        start = end + 1;
    }
    return false;
}

void OxaAppEditorServices::setActiveXOptimisation(bool on)
{
    gActiveXOptimisation = on;
}

bool OxaAppEditorServices::activeXOptimisation()
{
    return gActiveXOptimisation;
}

void OxaAppEditorServices::setLastViewDir(const KoGeVector3d& dir)
{
    gLastViewDir = dir;
}

KoGeVector3d OxaAppEditorServices::lastViewDir()
{
    return gLastViewDir;
}

void OxaAppEditorServices::setLastViewSize(double size)
{
    gLastViewSize = size;
}

double OxaAppEditorServices::lastViewSize()
{
    return gLastViewSize;
}
