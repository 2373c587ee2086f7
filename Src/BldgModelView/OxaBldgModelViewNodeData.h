// Data that the users of a building model view tree hang on its nodes, one object per
// registered class; the description data gives the text that names the node's object.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "rx/KoRxObject.h"

class OxaBldgModelViewNode;

class OXACORE_EXPORT OxaBldgModelViewNodeData : public KoRxObject {
    OXACORE_RX_DECLARE(OxaBldgModelViewNodeData);

    OxaBldgModelViewNodeData() = default;
    ~OxaBldgModelViewNodeData() override = default;

    OxaBldgModelViewNode* owner() const { return m_owner; }
    virtual void setOwner(OxaBldgModelViewNode* node) { m_owner = node; }

private:
    OxaBldgModelViewNode* m_owner = nullptr;
};

class OXACORE_EXPORT OxaBldgModelViewNodeDataDescription : public OxaBldgModelViewNodeData {
    OXACORE_RX_DECLARE(OxaBldgModelViewNodeDataDescription);

    // The product object's own description, else the object's handle; 222 without an owner,
    // the open status when the object does not open.
    virtual Kova::ErrorStatus getDescription(OxaRmCString& text);
};
