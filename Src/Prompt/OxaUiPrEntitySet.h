// Asks for a set of objects. The objects selected before the command (the pick-first set)
// are taken when they pass the prompt's tests; otherwise the user selects interactively,
// filtered by the allowed classes, with the prompt's keywords. The result can be narrowed
// by classification afterwards.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoResbuf.h"
#include "KoStatus.h"
#include "OxaDbClassificationSystemDef.h"
#include "OxaRmCStringArray.h"
#include "Prompt/OxaUiAllowedClasses.h"
#include "Prompt/OxaUiPrBase.h"
#include "Utils/OxaKovaSelSet.h"
#include "db/KoDbObjectId.h"
#include "ge/KoArray.h"

#include <functional>
#include <memory>

class KoDbEntity;
class KoRxClass;

class OXACORE_EXPORT OxaUiPrEntitySet : public OxaUiPrBase {
public:
    OxaUiPrEntitySet();
    OxaUiPrEntitySet(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrEntitySet() override;

    OxaUiPr::Status go() override;

    // The selected objects, after go() returned ok.
    KoDbObjectIdArray& set() { return m_set; }

    bool filterLockedLayers() const { return m_filterLockedLayers; }
    bool disallowPickfirstSet() const { return m_disallowPickfirstSet; }
    bool rejectNonCurrentSpace() const { return m_rejectNonCurrentSpace; }
    bool rejectPaperSpaceViewport() const { return m_rejectPaperSpaceViewport; }
    bool filterEntitiesNotInWorkSet() const { return m_filterEntitiesNotInWorkSet; }
    Kova::ErrorStatus setFilterLockedLayers(bool on);
    Kova::ErrorStatus setDisallowPickfirstSet(bool on);
    Kova::ErrorStatus setRejectNonCurrentSpace(bool on);
    Kova::ErrorStatus setRejectPaperSpaceViewport(bool on);
    Kova::ErrorStatus setFilterEntitiesNotInWorkSet(bool on);
    void setSkipFullReset(bool on) { m_skipFullReset = on; }

    // eNullObjectPointer (3) for null, eDuplicateKey (23) for a class already listed.
    Kova::ErrorStatus addAllowedClass(KoRxClass* cls, bool exactClassOnly = false);
    // Adds the classifications not yet held; eDuplicateKey when some were.
    Kova::ErrorStatus addAllowedClassifications(const OxaClassificationArray* classifications);

    // With the allowable classes expanded: none listed, or exactly this class listed.
    bool isCorrectClassType(KoRxClass* cls) const;
    // Empties the host's pick-first set, unless told to leave it.
    void cleanPickfirstSet();
    Kova::ErrorStatus getLockedLayers();
    void getAllowableClassTypes();

    // A new filter list (release it with koutRelRb), or null for no class filter.
    virtual resbuf* buildSelSetFilter();
    virtual void displaySelSetFilter();
    // Takes the pick-first set when it yields objects; false when it does not.
    virtual bool verifyPickfirstSet(bool singleOnly);

    // The selection's keyword callback: records the keyword in the running prompt and ends
    // the selection.
    static resbuf* keywordCallback(const wchar_t* keyword);
    static OxaUiPrEntitySet* currentPromptObj() { return m_currentPromptObj; }

    // Shared by the selection prompts.
    // The pick-first set as the current document's data recorded it; false without data.
    static bool recordedPickfirst(KoDbObjectIdArray& ids);
    // Goes through pick-first objects in order: those that open and are neither of a class
    // not allowed (the class test), nor locked (the test given), nor outside the long transaction's work set
    // (with workSet) go to take. Then the refused ones are counted on the command line, and
    // message 11884 follows when none was taken. Returns how many were taken.
    static int takePickfirst(const KoDbObjectIdArray& ids, bool workSet,
                             const std::function<bool(KoRxClass*)>& classAllowed,
                             const std::function<bool(const KoDbEntity*)>& locked,
                             const std::function<void(const KoDbObjectId&)>& take);
    // A message for a single object, another with the count for several, none for none.
    static void printCount(int count, unsigned int one, unsigned int several);
    static void print(unsigned int number);
    static void setCurrentPromptObj(OxaUiPrEntitySet* prompt) { m_currentPromptObj = prompt; }

protected:
    struct ReleaseRb {
        void operator()(resbuf* rb) const { koutRelRb(rb); }
    };
    // A filter list, released on every way out.
    using FilterPtr = std::unique_ptr<resbuf, ReleaseRb>;

    // Makes the prompt the running one for one host selection, and ends that on every path.
    class RunningPrompt {
    public:
        explicit RunningPrompt(OxaUiPrEntitySet* prompt) { setCurrentPromptObj(prompt); }
        ~RunningPrompt() { setCurrentPromptObj(nullptr); }
        RunningPrompt(const RunningPrompt&) = delete;
        RunningPrompt& operator=(const RunningPrompt&) = delete;
    };

    OxaKovaSelSet m_selSet;
    KoDbObjectIdArray m_set;
    bool m_filterLockedLayers = false;
    OxaUiAllowedClasses m_allowedClasses;
    OxaClassificationArray m_allowedClassifications;
    KoDbObjectIdArray m_lockedLayerIds;
    OxaRmCStringArray m_lockedLayerNames;
    KoArray<KoRxClass*> m_allowableClasses;
    bool m_disallowPickfirstSet = false;
    bool m_rejectNonCurrentSpace = true;
    bool m_rejectPaperSpaceViewport = true;
    bool m_filterEntitiesNotInWorkSet = false;
    bool m_skipFullReset = false;

    static OxaUiPrEntitySet* m_currentPromptObj;

    // The answer of a keyword callback that ends the host selection: one 16-bit -1; null
    // when the host has no item to give.
    static resbuf* endSelectionList();
    // One host selection as the running prompt, asked with "\n<message>: " (the selection
    // set's own prompt for an empty message).
    int promptedSelect(const resbuf* filter);
    // A filter list cannot name classes without a DXF name: the selected objects of other
    // classes are taken out afterwards.
    void removeDisallowedClasses();

};
