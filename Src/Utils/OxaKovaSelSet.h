// One host selection set with the options and keyword rules of a selection: it builds the
// mode string of koedSSGet, runs the selection in one of several ways and maps the host's
// result onto a six-value status.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoResbuf.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "OxaRmCStringArray.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeArrays.h"

#include <cstdint>

class OXACORE_EXPORT OxaKovaSelSet {
public:
    // Status of the last selection.
    enum SelSetStatus : int {
        kSelected = 0,
        kNone = 1,     // an empty set
        kCanceled = 2, // also before any selection
        kRejected = 3,
        kError = 4,
        kModeless = 5,
    };

    enum SelSetStandardKeywords : int {
        kWindow = 0,
        kLast = 1,
        kCrossing = 2,
        kBox = 3,
        kAll = 4,
        kFence = 5,
        kWPolygon = 6,
        kCPolygon = 7,
        kGroup = 8,
        kAdd = 9,
        kMultiple = 10,
        kPrevious = 11,
        kSingleHandle = 12,
    };

    using Callback = resbuf* (*)(const wchar_t* input);

    OxaKovaSelSet();
    virtual ~OxaKovaSelSet();
    OxaKovaSelSet(const OxaKovaSelSet&) = delete;
    OxaKovaSelSet& operator=(const OxaKovaSelSet&) = delete;

    bool isInitialized() const { return m_ss[0] != 0 || m_ss[1] != 0; }
    int lastStatus() const { return m_status; }
    void asPqlName(kods_name name) const;
    void clear();

    void setAllowDuplicates(bool on) { m_allowDuplicates = on; }
    void setAllAtPickBox(bool on) { m_allAtPickBox = on; }
    void setAllowSingleOnly(bool singleOnly, bool withLast = true)
    {
        m_singleOnly = singleOnly;
        m_singleOnlyLast = withLast;
    }
    void setFilterLockedLayers(bool on) { m_filterLockedLayers = on; }
    void setRejectNonCurrentSpace(bool on) { m_rejectNonCurrentSpace = on; }
    void setRejectPaperSpaceViewport(bool on) { m_rejectPaperSpaceViewport = on; }
    void setRejectEntsNotInLongTransaction(bool on) { m_rejectNotInLongTransaction = on; }
    void setAllowNested(bool on) { m_allowNested = on; }
    void setAllowTransspatial(bool on) { m_allowTransspatial = on; }
    void setTreatErrorAsNone(bool on) { m_treatErrorAsNone = on; }
    void setKeywordCallback(const wchar_t* keywords, Callback cb)
    {
        m_keywords = keywords ? keywords : L"";
        m_keywordCallback = cb;
    }
    void setOtherCallback(Callback cb) { m_otherCallback = cb; }

    void addAllowedKeyword(SelSetStandardKeywords keyword);
    void addExcludedKeyword(SelSetStandardKeywords keyword);
    void clearAllowedKeywords() { m_allowed.RemoveAll(); }
    void clearExcludedKeywords() { m_excluded.RemoveAll(); }
    const OxaRmCStringArray& allowedKeywords() const { return m_allowed; }
    const OxaRmCStringArray& excludedKeywords() const { return m_excluded; }

    // The text a standard keyword stands for; 3 with an empty text for a value above 12.
    static Kova::ErrorStatus convertToString(SelSetStandardKeywords keyword, OxaRmCString& text);

    // The mode string of an interactive selection (":$" when it brings its own prompts).
    const OxaRmCString& setFlags(bool withPrompts);
    const OxaRmCString& modeString() const { return m_mode; }

    int userSelect(const resbuf* filter = nullptr);
    // Null prompts are replaced by the module's own texts.
    int userSelect(const wchar_t* selectPrompt, const wchar_t* removePrompt, const resbuf* filter = nullptr);
    int pointSelect(const KoGePoint3d& pt, const resbuf* filter = nullptr);
    int boxSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter = nullptr);
    int windowSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter = nullptr);
    int crossingSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter = nullptr);
    int windowPolygonSelect(const KoGePoint3dArray& pts, const resbuf* filter = nullptr);
    int crossingPolygonSelect(const KoGePoint3dArray& pts, const resbuf* filter = nullptr);
    int fenceSelect(const KoGePoint3dArray& pts, const resbuf* filter = nullptr);
    int allSelect(const resbuf* filter = nullptr);
    int filterOnlySelect(const resbuf* filter = nullptr);
    int previousSelect(const resbuf* filter = nullptr);
    int lastSelect(const resbuf* filter = nullptr);
    int impliedSelect(const resbuf* filter = nullptr);

    // 0, with message 11741 on the command line, when the host cannot count the set.
    long length();
    // Appends the members' ids in set order; members that do not convert are skipped.
    void asArray(KoDbObjectIdArray& ids);
    bool member(const kods_name ename) const;
    int add(const kods_name ename);
    int remove(const kods_name ename);
    bool member(const KoDbObjectId& id) const;
    int add(const KoDbObjectId& id);
    int remove(const KoDbObjectId& id);
    bool subEntMarkerAt(long index, KoDbObjectId& id, std::int64_t& marker) const;

protected:
    // excluded: the target is the excluded list.
    static bool canAddKeyword(SelSetStandardKeywords keyword, const OxaRmCStringArray* list, bool excluded);
    static bool addKeyword(SelSetStandardKeywords keyword, OxaRmCStringArray& list, bool excluded);
    static bool removeKeyword(SelSetStandardKeywords keyword, OxaRmCStringArray& list);
    static bool containsKeyword(SelSetStandardKeywords keyword, const OxaRmCStringArray& list);
    void addKeywordsToFlags();
    int handleResult(int result);

private:
    int select(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter);
    int polygonSelect(const wchar_t* mode, const KoGePoint3dArray& pts, const resbuf* filter);
    int interactiveSelect(const void* prompts, const resbuf* filter, bool withPrompts);

    kods_name m_ss = {0, 0};
    int m_status = kCanceled;
    bool m_allowDuplicates = false;
    bool m_allAtPickBox = false;
    bool m_singleOnly = false;
    bool m_singleOnlyLast = true;
    bool m_filterLockedLayers = false;
    bool m_rejectNonCurrentSpace = false;
    bool m_rejectPaperSpaceViewport = false;
    bool m_rejectNotInLongTransaction = false;
    bool m_allowNested = false;
    bool m_treatErrorAsNone = true;
    bool m_allowTransspatial = false;
    OxaRmCString m_mode;
    OxaRmCString m_keywords;
    Callback m_keywordCallback = nullptr;
    Callback m_otherCallback = nullptr;
    OxaRmCStringArray m_excluded;
    OxaRmCStringArray m_allowed;
};
