// Scopes of the export road: the explode type the add-on's objects draw for, and the world
// coordinate system (in model space of a layout when needed), both put back at the end.
#pragma once

#include "App/OxaCoreExport.h"
#include "ge/KoGeMatrix3d.h"

class OXACORE_EXPORT OxaObjExplodeAction {
public:
    enum ExplodeType { kNone = 0, kExport = 2, kTransmittal = 3 };
    explicit OxaObjExplodeAction(ExplodeType type);
    ~OxaObjExplodeAction();
    OxaObjExplodeAction(const OxaObjExplodeAction&) = delete;
    OxaObjExplodeAction& operator=(const OxaObjExplodeAction&) = delete;

private:
    int m_previous = 0;
};

class OXACORE_EXPORT OxaExportToMorvikUCSResetter {
public:
    OxaExportToMorvikUCSResetter();
    ~OxaExportToMorvikUCSResetter();
    OxaExportToMorvikUCSResetter(const OxaExportToMorvikUCSResetter&) = delete;
    OxaExportToMorvikUCSResetter& operator=(const OxaExportToMorvikUCSResetter&) = delete;

    bool restoreUcs = false;
    bool restorePaperSpace = false;
    KoGeMatrix3d savedUcs;
};
