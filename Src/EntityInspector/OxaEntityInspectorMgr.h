// Entity inspectors describe objects under the cursor; each is registered for a list of object
// classes. The services hub owns the one registry; it neither owns nor deletes the inspectors.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbObjectId.h"

#include <utility>
#include <vector>

class KoApDocument;
class KoRxClass;

class OXACORE_EXPORT OxaEntityInspectorBase {
public:
    virtual ~OxaEntityInspectorBase() = default;
    // The lines that describe the object.
    virtual Kova::ErrorStatus inspect(const KoDbObjectId& id, OxaRmCStringArray& lines) = 0;
    // Forgets what the inspector cached for the document.
    virtual void resetCache(const KoApDocument* /*doc*/) {}

    // Joins lines into text: the first line (when not empty) replaces the text, each further
    // one follows a line break; an empty line adds a break of its own and saves the next one.
    static void appendLines(OxaRmCString& text, const OxaRmCStringArray& lines);
};

class OXACORE_EXPORT OxaEntityInspectorMgr {
public:
    using Entry = std::pair<OxaEntityInspectorBase*, std::vector<KoRxClass*>>;

    OxaEntityInspectorMgr() = default;
    virtual ~OxaEntityInspectorMgr() = default;
    OxaEntityInspectorMgr(const OxaEntityInspectorMgr&) = delete;
    OxaEntityInspectorMgr& operator=(const OxaEntityInspectorMgr&) = delete;

    // eDuplicateKey when the inspector is registered already (eNullObjectPointer for none).
    Kova::ErrorStatus registerInspector(OxaEntityInspectorBase* inspector,
                                        const std::vector<KoRxClass*>& classes);
    // eKeyNotFound when it is not registered.
    Kova::ErrorStatus unregisterInspector(OxaEntityInspectorBase* inspector);
    // The inspectors registered for the class or one of its parents, in registration order;
    // eInvalidInput for no class, eNotApplicable when none takes part.
    Kova::ErrorStatus getParticipatingInspectors(std::vector<OxaEntityInspectorBase*>& inspectors,
                                                 const KoRxClass* cls) const;
    void resetInspectorsCaches(const KoApDocument* doc);

private:
    std::vector<Entry> m_entries;
};
