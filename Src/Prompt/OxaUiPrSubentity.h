// Picks display components of one of the product's objects, one pick at a time. The first pick
// fixes the object; a component picked again is taken back. Each pick is read from the host's
// description of it: the object, the marker of the component under the pick box, the pick point
// and the direction the pick looked along.
#pragma once

#include "Prompt/OxaUiPrEntitySet.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"
#include "ge/KoGeVector3d.h"

#include <cstdint>

class OxaGsMarkerInfoTree;

class OXACORE_EXPORT OxaUiPrSubentity : public OxaUiPrEntitySet {
public:
    OxaUiPrSubentity(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrSubentity() override;

    OxaUiPr::Status go() override;

    Kova::ErrorStatus setAllowNone(bool on);
    Kova::ErrorStatus setAllowMultipleSelect(bool on);
    KoDbObjectId objectId() const;
    // eInvalidInput (3) when the prompt has a main object already.
    Kova::ErrorStatus setMainEntity(const KoDbObjectId& id);
    const KoDbObjectId& mainEntity() const { return m_mainEntity; }
    bool isValidSubEntData() const { return m_validSubEntData; }
    int pickCount() const { return m_markers.length(); }
    KoGePoint3d pickPointAt(int index) const { return m_pickPoints[index]; }
    KoGeVector3d pickVectorAt(int index) const { return m_pickVectors[index]; }
    // The marker as the object draws it: its own marker in place of the host's automatic one.
    std::int64_t gsMarkerAt(int index) const;
    const KoArray<std::int64_t>& gsMarkers();
    bool correctClass(const KoDbObjectId& id) const;

    virtual bool doHighlight(const KoDbObjectId& id);
    virtual bool doUnHighlight(const KoDbObjectId& id);
    // Reads member index of the selection into the picks; false for a pick to select again.
    virtual bool retrievePickDataAt(long index);
    virtual void showWrongObjectTypeMessage();
    virtual bool isValidSelectionAt(long index);

    // Reads one single pick's description; on a mismatch the list is released and message
    // 11839 printed.
    static bool retrieveResBuf(resbuf* list, std::int64_t& marker, KoGePoint3d& point, KoGeVector3d& vector);
    // Of components drawn on top of one another at the pick, the one the pick meant.
    static void adjustSelectionForPossibleOverlappingGraphics(const KoDbObjectId& id, const KoGePoint3d& pickPoint,
                                                              OxaGsMarkerInfoTree* tree,
                                                              KoArray<std::int64_t>& markers);

protected:
    // The host's description of member index, or null.
    resbuf* memberDescription(long index);
    // The member's object; null when it cannot be named.
    KoDbObjectId memberId(long index);
    // The markers through the highlight operation of the object when it is one of the
    // product's.
    bool highlightMarkers(const KoDbObjectId& id, bool on) const;

    bool m_allowNone = false;
    bool m_allowMultipleSelect = false;
    bool m_validSubEntData = false;
    KoArray<std::int64_t> m_markers = KoArray<std::int64_t>(0, 8);
    KoArray<KoGePoint3d> m_pickPoints = KoArray<KoGePoint3d>(0, 8);
    KoArray<KoGeVector3d> m_pickVectors = KoArray<KoGeVector3d>(0, 8);
    KoDbObjectId m_mainEntity;
    KoArray<std::int64_t> m_translatedMarkers = KoArray<std::int64_t>(0, 8);
};
