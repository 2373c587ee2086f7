// Asks for a set of objects that may lie inside block references and external references. The
// host selection runs in nested mode and the set's own selection filter decides, candidate by
// candidate, which object and container path it stands for. The result is a list of (object,
// block-reference path) pairs with, per pair, the viewport picked through, the entity location
// and the data the command's collector filters attached. The selection can also run as a
// crossing window over two corners or over the whole current view.
#pragma once

#include "OxaIdAndBlockRefPathContainer.h"
#include "Prompt/OxaUiAllowedClasses.h"
#include "Prompt/OxaUiNestedSSFilter.h"
#include "Prompt/OxaUiPrBase.h"
#include "Utils/OxaKovaSelSet.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>
#include <vector>

class OxaEntityCollectorData;
class OxaEntityCollectorFilter;
class KoApDocument;

class OXACORE_EXPORT OxaUiPrNestedEntitySet : public OxaUiPrBase {
public:
    using DataBucket = std::vector<OxaEntityCollectorData*>;

    OxaUiPrNestedEntitySet(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrNestedEntitySet() override;

    OxaUiPr::Status go() override;

    bool filterLockedLayers() const { return m_filterLockedLayers; }
    bool disallowPickfirstSet() const { return m_disallowPickfirstSet; }
    bool rejectNonCurrentSpace() const { return m_rejectNonCurrentSpace; }
    bool rejectPaperSpaceViewport() const { return m_rejectPaperSpaceViewport; }
    bool filterEntitiesNotInWorkSet() const { return m_filterNotInWorkSet; }
    Kova::ErrorStatus setFilterLockedLayers(bool on);
    Kova::ErrorStatus setDisallowPickfirstSet(bool on);
    Kova::ErrorStatus setRejectNonCurrentSpace(bool on);
    Kova::ErrorStatus setRejectPaperSpaceViewport(bool on);
    Kova::ErrorStatus setFilterEntitiesNotInWorkSet(bool on);
    void setSkipFullReset(bool on) { m_skipFullReset = on; }
    void setAutoSelectTopMostBlock(bool on) { m_autoTopMost = on; }
    bool autoSelectTopMostBlock() const { return m_autoTopMost; }
    void setAllowTransspatial(bool on) { m_allowTransspatial = on; }
    bool useCrossingWindow() const { return m_useCrossingWindow; }
    void setUserHighLightFlag(bool on) { m_filter.setUserHighLightFlag(on); }

    // 3 for corners closer than the host's point tolerance (no window then).
    Kova::ErrorStatus setUseCrossingWindow(bool on, const KoGePoint3d& first, const KoGePoint3d& second);
    // A crossing window over the whole current view.
    Kova::ErrorStatus setUseCurrentViewport(bool on);
    void crossingWindow(KoGePoint3d& first, KoGePoint3d& second) const
    {
        first = m_corner1;
        second = m_corner2;
    }

    // eInvalidInput (3) for null, eDuplicateKey (23) for a class already listed.
    Kova::ErrorStatus addAllowedClass(KoRxClass* cls, bool exactClassOnly = false);
    void getAllowableClassTypes();
    bool isCorrectClassType(KoRxClass* cls) const;
    bool blockReferencesAllowed() const;
    // The caller keeps the filter; it stays registered for every go().
    void appendFilter(OxaEntityCollectorFilter* filter);
    const std::vector<OxaEntityCollectorFilter*>& collectorFilters() const { return m_collectors; }

    const OxaIdAndBlockRefPathContainer& idAndBlockRefPathContainer() const { return m_results; }
    const std::vector<DataBucket>& dataBucketVector() const { return m_dataBuckets; }
    int entityLocation(int index) const;
    bool wasTransspatiallySelected(int index) const;
    KoDbObjectId idOfVPPickedThrough(int index) const;
    KoGeMatrix3d modelToWorldTransform(int index) const;
    KoGeMatrix3d worldToModelTransform(int index) const;
    int lastSelSetStatus() const { return m_selSet.lastStatus(); }

    void cleanPickfirstSet();
    void calculateEntLocation();
    void freeDataBucket();
    // From a selection description list: the object (its first entity name) and the containers
    // (the others), outermost first.
    static void extractEntAndBlockRefPath(const resbuf* list, KoDbObjectId& object, KoDbObjectIdArray& path);
    // The first path entry, outermost first, that is a reference to a block of this drawing's own
    // (not of an external reference) or a dimension; -1 for none.
    static int indexOfTopMostNonXref(const KoDbObjectIdArray& path);
    void enableNestedHighlightHelper();
    void disableNestedHighlightHelper();
    bool verifyPickfirstSet();

    static resbuf* keywordCallback(const wchar_t* keyword);
    static OxaUiPrNestedEntitySet* m_currentPromptObj;

private:
    friend class OxaUiNestedSSFilter;

    // The results and what runs in parallel with them.
    void clearResults();
    void addResult(const KoDbObjectId& id, const KoDbObjectIdArray& path, const DataBucket& data,
                   const KoDbObjectId& viewport);
    void removeResult(int index);

    OxaKovaSelSet m_selSet;
    bool m_filterLockedLayers = false;
    bool m_disallowPickfirstSet = false;
    bool m_skipFullReset = false;
    bool m_rejectNonCurrentSpace = true;
    bool m_rejectPaperSpaceViewport = true;
    bool m_filterNotInWorkSet = true;
    bool m_useCrossingWindow = false;
    bool m_autoTopMost = false;
    bool m_allowTransspatial = false;
    OxaUiAllowedClasses m_allowedClasses;
    KoArray<KoRxClass*> m_allowableClasses;
    OxaIdAndBlockRefPathContainer m_results;
    KoDbObjectIdArray m_viewports;
    std::vector<std::int32_t> m_locations;
    std::vector<DataBucket> m_dataBuckets;
    std::vector<OxaEntityCollectorFilter*> m_collectors;
    OxaUiNestedSSFilter m_filter;
    // The document the highlight helper was switched on in: it is switched off there.
    KoApDocument* m_helperDoc = nullptr;
    KoGePoint3d m_corner1, m_corner2;
};
