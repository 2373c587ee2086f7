// Display components: the named parts an add-on object's display is made of (body, outline,
// hatch, ...). Each belongs to the display-properties object that lists it; an object draws a
// component by pushing it on the stream, drawing its geometry and popping it again.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoCmColor.h"
#include "rx/KoRxObject.h"

class KoDbDatabase;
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
    // Takes the settings a new part of the drawing starts with.
    virtual void initializeStandardsAndDefaults(KoDbDatabase* /*db*/) {}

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

    // The pattern's own scale; an annotative pattern is drawn at that scale on paper.
    double patternScale() const { return m_scale; }
    void setPatternScale(double scale) { m_scale = scale; }
    bool isAnnotative() const { return m_annotative; }
    void setIsAnnotative(bool on) { m_annotative = on; }
    // The scale the pattern is drawn with: the pattern scale, for an annotative pattern times the
    // drawing units per paper unit of the annotation scale last taken over.
    double displayedScale() const { return m_displayed; }
    void setDisplayedScale(double scale) { m_displayed = scale; }
    // Takes over the current annotation scale of the parent's drawing. Status 3 without a parent
    // open for write.
    Kova::ErrorStatus updateAnnotativeInfo();
    // 1 a predefined pattern, 2 a user-defined one, 3 a solid fill.
    int hatchType() const { return m_type; }
    void setHatchType(int type) { m_type = type; }
    // The fill's own colour (by layer unless set).
    const KoCmColor& color() const { return m_color; }
    void setColor(const KoCmColor& color) { m_color = color; }
    // A new hatch of the drawing: a predefined pattern at scale 1 in the layer's colour, not
    // annotative.
    void initializeStandardsAndDefaults(KoDbDatabase* db) override;

private:
    int m_type = 1;
    KoCmColor m_color;
    double m_scale = 1.0;
    bool m_annotative = false;
    double m_displayed = 1.0;
};
