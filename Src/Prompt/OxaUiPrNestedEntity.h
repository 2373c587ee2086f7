// Picks one object that may lie inside block references (also external references) and decides
// which object the command gets: the object, the owner of a picked vertex or attribute, the
// outermost block reference when block references are allowed, or a level the user chooses
// from the numbered containers. It returns the path of block references above the object and
// the transforms between the object's model space and the world.
#pragma once

#include "Prompt/OxaUiPrEntity.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

#include <cstdint>

class OXACORE_EXPORT OxaUiPrNestedEntity : public OxaUiPrEntity {
public:
    OxaUiPrNestedEntity(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrNestedEntity() override;

    // The containers of the result, outermost first; empty for a top-level object.
    const KoDbObjectIdArray& blockRefPath() const { return m_blockRefPath; }
    KoGeMatrix3d modelToWorldTransform() const { return m_modelToWorld; }
    KoGeMatrix3d worldToModelTransform() const { return m_worldToModel; }
    // The marker of the last pick, as the object draws it.
    std::int64_t gsMarker() const;
    // 0 not nested, 1 nested in the working drawing, 2 nested in another drawing.
    int entityLocation() const;
    bool wasTransspatiallySelected() const { return !m_vpPickedThrough.isNull(); }
    KoDbObjectId idOfVPPickedThrough() const { return m_vpPickedThrough; }

    void setPromptForSpecificWhenNested(bool on) { m_promptForSpecific = on; }
    void setAllowTransspatial(bool on) { m_allowTransspatial = on; }
    bool filterEntitiesNotInWorkSet() const { return m_filterNotInWorkSet; }
    Kova::ErrorStatus setFilterEntitiesNotInWorkSet(bool on);

    bool blockReferencesAllowed() const;
    // The host's containers (innermost first) as a path, outermost first; a leading viewport of
    // a trans-spatial pick is taken out and remembered.
    void convertContainerStackToBlockRefPathArray(const resbuf* containers, KoDbObjectIdArray& path);
    // 0 with the object to use; 34 for a wrong class (reported), 180 for a refused level
    // choice, 2 outside the work set, or the status of an object that cannot be opened.
    Kova::ErrorStatus calculateEntityToUse(const KoDbObjectId& picked, const KoDbObjectIdArray& path,
                                           KoDbObjectId& object, KoDbObjectIdArray& pathOut) const;
    Kova::ErrorStatus promptToPickBlockReferenceOrKeepEnt(const KoDbObjectId& picked, const KoDbObjectIdArray& path,
                                                          KoDbObjectId& object, KoDbObjectIdArray& pathOut) const;

    Kova::ErrorStatus ssgetRolloverFilter(const KoDbFullSubentPath& subEntityPath,
                                          KoDbFullSubentPath& highlightPath) override;

protected:
    int pickEntity(const wchar_t* prompt, kods_name ename, kods_point point) override;
    PickVerdict takePick(const kods_name ename, const kods_point point) override;

private:
    KoDbObjectIdArray m_blockRefPath;
    KoGeMatrix3d m_worldToModel;
    KoGeMatrix3d m_modelToWorld;
    bool m_promptForSpecific = false;
    bool m_allowTransspatial = false;
    bool m_filterNotInWorkSet = true;
    std::int64_t m_gsMarker = 0;
    KoDbObjectId m_vpPickedThrough;
    // The pick of this turn: its containers and the host's transform.
    KoDbObjectIdArray m_containerPath;
    KoGeMatrix3d m_pickXform;
};
