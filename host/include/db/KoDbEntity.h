// Base of every entity: the common properties, and the hooks each entity class answers.
#pragma once

#include "db/KoCmColor.h"
#include "db/KoDbObject.h"
#include "db/KoRxObjectArray.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoGePoint3d.h"

#include <string>

class KoDbExtents;
class KoGeMatrix3d;
class KoGePlane;
class KoGiWorldDraw;
class KoGiViewportDraw;

class KoDbEntity : public KoDbObject {
public:
    KORX_DECLARE(KoDbEntity);
    // Inline: every entity an explosion makes runs it.
    KoDbEntity() = default;
    ~KoDbEntity() override;

    // The block table record that holds the entity.
    KoDbObjectId blockId() const { return ownerId(); }

    // ---- properties ----
    KoDbObjectId layerId() const { return m_layerId; }
    // Name of the layer ("" when the entity has none yet).
    std::wstring layer() const;
    // 22 when the database has no such layer; hidden layers are refused unless allowed.
    Kova::ErrorStatus setLayer(const wchar_t* name, bool doSubents = true, bool allowHiddenLayer = false);
    Kova::ErrorStatus setLayer(KoDbObjectId layerId, bool doSubents = true, bool allowHiddenLayer = false);

    KoCmColor color() const;
    Kova::ErrorStatus setColor(const KoCmColor& c, bool doSubents = true);
    std::int16_t colorIndex() const { return color().colorIndex(); }
    Kova::ErrorStatus setColorIndex(std::int16_t index, bool doSubents = true);

    KoDbObjectId linetypeId() const { return m_linetypeId; }
    std::wstring linetype() const;
    Kova::ErrorStatus setLinetype(const wchar_t* name, bool doSubents = true);
    Kova::ErrorStatus setLinetype(KoDbObjectId linetypeId, bool doSubents = true);
    double linetypeScale() const { return m_linetypeScale; }
    Kova::ErrorStatus setLinetypeScale(double scale, bool doSubents = true);

    KoDb::LineWeight lineWeight() const { return m_lineWeight; }
    Kova::ErrorStatus setLineWeight(KoDb::LineWeight w, bool doSubents = true);

    KoDb::Visibility visibility() const { return m_visibility; }
    Kova::ErrorStatus setVisibility(KoDb::Visibility v, bool doSubents = true);
    bool isVisible() const { return m_visibility == KoDb::kVisible; }

    std::wstring plotStyleName() const;
    Kova::ErrorStatus setPlotStyleName(const wchar_t* name, bool doSubents = true);

    // Takes the current layer, colour, linetype, linetype scale and lineweight of the database
    // (the working database when null), then the entity's own defaults.
    void setDatabaseDefaults(KoDbDatabase* db = nullptr);
    virtual void setPropertiesFrom(const KoDbEntity* other, bool doSubents = true);
    // Whether the two have the same layer, colour, linetype, linetype scale, lineweight,
    // visibility and plot style name; asked without a colour or a name made for it.
    bool kohostSamePropertiesAs(const KoDbEntity& other) const;
    // What setPropertiesFrom(&other, false) does, past any class's own: for the plain classes.
    void kohostTakePropertiesOf(const KoDbEntity& other);

    // ---- geometry hooks (answered by each entity class) ----
    virtual Kova::ErrorStatus transformBy(const KoGeMatrix3d& m);
    // A transformed copy outside the database; the default clones and transforms.
    virtual Kova::ErrorStatus getTransformedCopy(const KoGeMatrix3d& m, KoDbEntity*& copy) const;
    virtual Kova::ErrorStatus getGeomExtents(KoDbExtents& ext) const;
    // Simpler entities that make up this one, outside any database; the caller owns them.
    virtual Kova::ErrorStatus explode(KoRxObjectArray& entitySet) const;
    virtual Kova::ErrorStatus getPlane(KoGePlane& plane, KoDb::Planarity& planarity) const;
    // Entity coordinate system; identity unless the entity has a normal of its own.
    virtual void getEcs(KoGeMatrix3d& ecs) const;
    // True when the drawing is complete; false asks for viewportDraw per viewport.
    virtual bool worldDraw(KoGiWorldDraw* wd);
    virtual void viewportDraw(KoGiViewportDraw* vd);
    // Prints the entity's description on the command line.
    virtual void list() const;
    // Appends the points where the entity's drawn outline crosses the other's, as both stand
    // (curves cut into fine chords, texts by their boxes); neither needs to be in a drawing.
    // Only kOnBothOperands is answered: another type gives eNotImplementedYet.
    virtual Kova::ErrorStatus intersectWith(const KoDbEntity* other, KoDb::Intersect type,
                                            KoArray<KoGePoint3d>& points) const;

    // Shows the entity (a null path), or the part of it the path names, highlighted or no longer
    // (gs/KoGsHighlight.h). eNotInDatabase for an entity outside a drawing.
    Kova::ErrorStatus highlight(const KoDbFullSubentPath& subId = KoDbFullSubentPath(), bool highlightAll = false) const;
    Kova::ErrorStatus unhighlight(const KoDbFullSubentPath& subId = KoDbFullSubentPath(), bool highlightAll = false) const;

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;
    Kova::ErrorStatus dxfOutFields(KoDbDxfFiler* filer) const override;

protected:
    bool subWorldDraw(KoGiWorldDraw* wd) override { return worldDraw(wd); }
    void subViewportDraw(KoGiViewportDraw* vd) override { viewportDraw(vd); }
    // The entity's own defaults after the database's; nothing by default.
    virtual void subSetDatabaseDefaults(KoDbDatabase*) {}
    // The common lines of list(): class, layer, space, handle.
    void listCommon() const;
    // The object's and the entity's fields filed into the host's memory filer as one piece, with
    // room for `more` bytes of the class's own after them: where those go. Null, with nothing
    // filed, where dwgOutFields files them one by one (another filer, one that translates ids, a
    // failed one, reactors, an extension dictionary or a plot style name).
    std::uint8_t* kohostFileHead(KoDbDwgFiler* f, std::size_t more) const;

private:
    friend struct kohost::KoDbPlainCopy;
    // Small fields together: a plain entity is one of very many. The plot style name lives in the
    // object's side record.
    KoDbObjectId m_layerId;
    KoDbObjectId m_linetypeId;
    std::uint32_t m_color = std::uint32_t(KoCm::kByLayer) << 24; // packed, as KoCmColor::color()
    KoDb::LineWeight m_lineWeight = KoDb::kLnWtByLayer;
    KoDb::Visibility m_visibility = KoDb::kVisible;
    double m_linetypeScale = 1.0;
};
