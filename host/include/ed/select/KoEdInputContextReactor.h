// Reactors that hear the editor's requests begin and end, and the selection filters
// among them that may refuse objects about to be added to or removed from a selection.
// They are added to a document's input-point manager.
#pragma once

#include "KoResbuf.h"
#include "KoStatus.h"
#include "ed/select/KoDbFullSubentPath.h"
#include "ge/KoArray.h"
#include "ge/KoGeMatrix3d.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>

class KoEdInputContextReactor {
public:
    virtual ~KoEdInputContextReactor() = default;

    virtual void beginGetPoint(const KoGePoint3d* /*pointIn*/, const wchar_t* /*prompt*/,
                               int /*initGetFlags*/, const wchar_t* /*keywords*/)
    {
    }
    virtual void endGetPoint(int /*returnStatus*/, const KoGePoint3d& /*pointOut*/,
                             const wchar_t*& /*keyword*/)
    {
    }
    virtual void beginGetKeyword(const wchar_t* /*prompt*/, int /*initGetFlags*/, const wchar_t* /*keywords*/)
    {
    }
    virtual void endGetKeyword(int /*returnStatus*/, const wchar_t*& /*keyword*/) {}
    virtual void beginEntsel(const wchar_t* /*prompt*/, int /*initGetFlags*/, const wchar_t* /*keywords*/) {}
    virtual void endEntsel(int /*returnStatus*/, const KoDbObjectId& /*pickedEntity*/,
                           const KoGePoint3d& /*pickedPoint*/, const wchar_t* /*keyword*/)
    {
    }
    virtual void beginNentsel(const wchar_t* /*prompt*/, bool /*pickFlag*/, int /*initGetFlags*/,
                              const wchar_t* /*keywords*/)
    {
    }
    virtual void endNentsel(int /*returnStatus*/, const KoDbObjectId& /*pickedEntity*/,
                            const KoGePoint3d& /*pickedPoint*/, const KoGeMatrix3d& /*xform*/,
                            const resbuf* /*nest*/, const wchar_t* /*keyword*/)
    {
    }
    virtual void beginSSGet(const wchar_t* /*prompt*/, int /*initGetFlags*/, const wchar_t* /*keywords*/,
                            const wchar_t* /*ssControls*/, const KoArray<KoGePoint3d>& /*points*/,
                            const resbuf* /*entMask*/)
    {
    }
    virtual void endSSGet(int /*returnStatus*/, const KoArray<KoDbObjectId>& /*ss*/) {}
    virtual void beginDragSequence(const wchar_t* /*prompt*/) {}
    virtual void endDragSequence(int /*returnStatus*/, const KoGePoint3d& /*pickPoint*/,
                                 const KoGePoint3d& /*cursor*/)
    {
    }
    virtual void beginQuiescentState() {}
    virtual void endQuiescentState() {}
};

// Flags a selection filter is called with.
namespace KoEdSSGet {
enum Flags {
    kPickPoints = 0x01,
    kDuplicates = 0x02,
    kNestedEntities = 0x04,
    kSubEntities = 0x08,
    kSinglePick = 0x10,
    kPickfirstSet = 0x20,
    kPreviousSet = 0x40,
};
}

// What a filter may do with the candidates of one step of a selection.
class KoEdSelectionSetService {
public:
    virtual ~KoEdSelectionSetService() = default;
    // The description list (as koedSSNameX gives it) of candidate index; the caller
    // releases it.
    virtual Kova::ErrorStatus ssNameX(int index, resbuf*& result) = 0;
    // The candidate does not join the selection.
    virtual Kova::ErrorStatus remove(int index) = 0;
    // Highlights the candidate along a path (outermost container first, the object last).
    virtual Kova::ErrorStatus highlight(int index, const KoDbFullSubentPath& path) = 0;
};

class KoEdSSGetFilter : public KoEdInputContextReactor {
public:
    // candidates are about to join selectionSet; remove those that must not.
    virtual void ssgetAddFilter(int /*ssgetFlags*/, KoEdSelectionSetService& /*service*/,
                                const KoArray<KoDbObjectId>& /*selectionSet*/,
                                const KoArray<KoDbObjectId>& /*candidates*/)
    {
    }
    // toRemove are about to leave the selection; indices listed in removeIndexes stay.
    virtual void ssgetRemoveFilter(int /*ssgetFlags*/, KoEdSelectionSetService& /*service*/,
                                   const KoArray<KoDbObjectId>& /*selectionSet*/,
                                   const KoArray<KoDbObjectId>& /*toRemove*/, KoArray<int>& /*removeIndexes*/)
    {
    }
    // A step found nothing to add or to remove.
    virtual void ssgetAddFailed(int /*ssgetFlags*/, int /*ssgetMode*/, KoEdSelectionSetService& /*service*/,
                                const KoArray<KoDbObjectId>& /*selectionSet*/, const resbuf* /*points*/)
    {
    }
    virtual void ssgetRemoveFailed(int /*ssgetFlags*/, int /*ssgetMode*/,
                                   KoEdSelectionSetService& /*service*/,
                                   const KoArray<KoDbObjectId>& /*selectionSet*/, const resbuf* /*points*/)
    {
    }
};

// Also decides what a pick's rollover highlights while the cursor moves.
class KoEdSSGetFilter2 : public KoEdSSGetFilter {
public:
    // highlightPath starts as the path under the cursor; an empty one highlights nothing.
    virtual Kova::ErrorStatus ssgetRolloverFilter(const KoDbFullSubentPath& /*subEntityPath*/,
                                                  KoDbFullSubentPath& /*highlightPath*/)
    {
        return Kova::eOk;
    }
};

// Also hears which object the rollover settled on.
class KoEdSSGetFilter3 : public KoEdSSGetFilter2 {
public:
    virtual void ssgetRolloverResult(const KoDbFullSubentPath& /*highlightPath*/, std::int64_t /*gsMarker*/)
    {
    }
};
