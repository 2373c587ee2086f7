// Display components: the named parts an add-on object's display is made of (body, outline,
// hatch, ...). Each belongs to the display-properties object that lists it; an object draws a
// component by pushing it on the stream, drawing its geometry and popping it again.
#pragma once

#include "OxaBaseExport.h"
#include "rx/KoRxObject.h"

class KoDbObject;

// An implementation object of the base library: a part of a database object that is not a
// database object itself and knows the object it belongs to.
class OXABASE_EXPORT OxaImpObj : public KoRxObject {
    KORX_DECLARE(OxaImpObj);

    OxaImpObj() = default;
    ~OxaImpObj() override;

    // The database object it belongs to; null while it belongs to none.
    KoDbObject* dbParent() const { return m_dbParent; }
    void setDbParent(KoDbObject* parent) { m_dbParent = parent; }

private:
    KoDbObject* m_dbParent = nullptr;
};

class OXABASE_EXPORT OxaDispComp : public OxaImpObj {
    KORX_DECLARE(OxaDispComp);

    OxaDispComp() = default;
    ~OxaDispComp() override;

    bool isVisible() const { return m_visible; }
    void setIsVisible(bool on) { m_visible = on; }

private:
    bool m_visible = true;
};

// A component drawn as a filled area.
class OXABASE_EXPORT OxaDispCompHatch : public OxaDispComp {
    KORX_DECLARE(OxaDispCompHatch);

    OxaDispCompHatch() = default;
    ~OxaDispCompHatch() override;
};
