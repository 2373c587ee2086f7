// What an object refers to, found by letting it file itself: every id it files, with the objects
// it owns looked through (an anchor's curve counts as its holder's reference).
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <vector>

class OXABASE_EXPORT OxaObjReferenceMap {
public:
    // The purpose the references are asked for; a reference edit's check-out is kCheckOut.
    enum Context { kGeneral = 0, kCheckOut = 3 };
    // kTravelsWith: an entity of the object's own block, which an edit of the object needs
    // beside it; kShared: anything else (table records, dictionaries, entities elsewhere).
    enum Mode { kTravelsWith = 1, kShared = 2 };
    struct Reference {
        KoDbObjectId id;
        Mode mode;
    };

    explicit OxaObjReferenceMap(Context context = kGeneral) : m_context(context) {}
    Context context() const { return m_context; }

    // The references of the object, each once, in the order filed; the open or filing failure
    // otherwise (refs then empty).
    Kova::ErrorStatus getReferencesFor(const KoDbObjectId& id, std::vector<Reference>& refs) const;

private:
    Context m_context;
};
