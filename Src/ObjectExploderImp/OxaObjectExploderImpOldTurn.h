// How the older exporter runs a step through its inner exporter: its record and view lists are
// handed over for the step, and what the step rewrites comes back.
#pragma once

#include "ObjectExploderImp/OxaObjectExploderImp.h"
#include "ObjectExploderImp/OxaObjectExploderImpOld.h"

#include <utility>

// One step run by the inner exporter: the record goes in before, and the fields a step rewrites
// (the view flags, the bind type) come back after.
struct OxaObjectExploderImpOld::Turn {
    OxaObjectExploderImpOld& self;
    OxaObjectExploderImp& twin;
    explicit Turn(OxaObjectExploderImpOld& s) : self(s), twin(*s.m_twin)
    {
        twin.exportLayouts = self.exportLayouts;
        twin.bindXrefs = self.bindXrefs;
        twin.bindType = self.bindType;
        twin.explodeEachObjectToOwnBlock = self.explodeEachObjectToOwnBlock;
        twin.maintainProps = self.maintainProps;
        twin.shortNames = self.shortNames;
        twin.maxNameLength = self.maxNameLength;
        twin.verbose = self.verbose;
        twin.xrefsPresent = self.xrefsPresent;
        twin.viewState = self.viewState;
        twin.fromCommandLine = self.fromCommandLine;
        twin.tilemodeView = self.tilemodeView;
        twin.allLayouts = self.allLayouts;
        twin.currentLayout = self.currentLayout;
        twin.currentMsViewport = self.currentMsViewport;
        // This exporter converts no proxies and always erases the add-on's objects.
        twin.OxaObjectExploderData::convertProxies = true;
        twin.filePrefix = self.filePrefix;
        twin.fileSuffix = self.fileSuffix;
    }
    ~Turn()
    {
        self.tilemodeView = twin.tilemodeView;
        self.allLayouts = twin.allLayouts;
        self.currentLayout = twin.currentLayout;
        self.currentMsViewport = twin.currentMsViewport;
        self.bindType = twin.bindType;
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    OxaObjectExploderImp* operator->() { return &twin; }
};

// The six view lists of a caller, lent to the inner exporter for the length of a step.
struct OxaObjectExploderImpOld::Views {
    OxaObjectExploderImp& twin;
    KoDbObjectIdArray* lists[6];
    Views(OxaObjectExploderImpOld& self, KoDbObjectIdArray& pv, KoDbObjectIdArray& pl, KoDbObjectIdArray& pb,
          KoDbObjectIdArray& mv, KoDbObjectIdArray& ml, KoDbObjectIdArray& mb)
        : twin(*self.m_twin), lists{&pv, &pl, &pb, &mv, &ml, &mb}
    {
        swapAll();
    }
    ~Views() { swapAll(); }
    Views(const Views&) = delete;
    Views& operator=(const Views&) = delete;
    void swapAll()
    {
        KoDbObjectIdArray* mine[6] = {&twin.paperViews, &twin.paperViewLayers, &twin.paperViewBlocks,
                                      &twin.modelViews, &twin.modelViewLayers, &twin.modelViewBlocks};
        for (int i = 0; i < 6; ++i)
            std::swap(*mine[i], *lists[i]);
    }
};

