#include "Isolation/OxaUiCmdIsolateObjects.h"

#include "Isolation/OxaIsolateObjectsUtils.h"
#include "Utils/OxauDocuments.h"
#include "db/KoDbEntity.h"
#include "db/KoDbHostApplicationServices.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

namespace {

// The selection (the pick-first set when there is one) is kept for the host command, which
// runs after this one.
void startWithSelection(const wchar_t* hostCommand)
{
    kods_name ss = {0, 0};
    if (koedSSGet(nullptr, nullptr, nullptr, nullptr, ss) == KoRes::kNorm) {
        // A set kept by an earlier command whose host command never ended is released first.
        kods_name earlier = {0, 0};
        if (OxaIsolateObjectsUtils::getPickFirstSet(earlier))
            koedSSFree(earlier);
        OxaIsolateObjectsUtils::setPickFirstSet(ss);
    }
    Oxau::stuffKovaCmdLine(OxaRmCString(hostCommand) + L"\n", true, true);
}

} // namespace

OxaUiCmdIsolateObjects::~OxaUiCmdIsolateObjects() = default;

CMenu* OxaUiCmdIsolateObjects::objectMenu(const KoRxClass*, const KoDbObjectIdArray&) { return nullptr; }

bool OxaUiCmdIsolateObjects::onCmdMessage(unsigned int) { return false; }

void OxaUiCmdIsolateObjects::registerCommandLineFunctions(KoEdCommandStack*, const wchar_t*)
{
    const int flags = Kova::kTransparent | Kova::kUsePickSet;
    addCommand(L"OxaIsolateObjects", 11266, &OxaUiCmdIsolateObjects::cmdIsolateObjects, flags);
    addCommand(L"OxaHideObjects", 11267, &OxaUiCmdIsolateObjects::cmdHideObjects, flags);
    addCommand(L"OxaUnIsolateObjects", 11268, &OxaUiCmdIsolateObjects::cmdUnIsolateObjects, 0);
}

void OxaUiCmdIsolateObjects::worksWith(KoArray<KoRxClass*>& classes) { classes.append(KoDbEntity::desc()); }

void OxaUiCmdIsolateObjects::cmdIsolateObjects() { startWithSelection(L"ISOLATEOBJECTS"); }

void OxaUiCmdIsolateObjects::cmdHideObjects() { startWithSelection(L"HIDEOBJECTS"); }

void OxaUiCmdIsolateObjects::cmdUnIsolateObjects()
{
    Oxau::stuffKovaCmdLine(OxaRmCString(L"UNISOLATEOBJECTS\n"), true, true);
}

bool OxaUiCmdIsolateObjects::enableUnisolateObjectsMenuItems()
{
    return OxaIsolateObjectsUtils::hasHiddenObjects(kodbHostApplicationServices()->workingDatabase());
}
