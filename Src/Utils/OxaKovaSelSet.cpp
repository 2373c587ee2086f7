#include "Utils/OxaKovaSelSet.h"

#include "OxaBaseUtils.h"
#include "Utils/OxauCommon.h"
#include "ed/select/KoEdSelection.h"
#include "ed/select/KoEdSelectionSet.h"

#include <memory>

namespace {

constexpr unsigned int kMsgCannotCount = 11741;
constexpr unsigned int kMsgRemovePrompt = 11874;
constexpr unsigned int kMsgSelectPrompt = 11875;

const wchar_t* const kKeywordText[] = {L"W", L"L", L"C", L"B", L"A", L"F", L"WP",
                                       L"CP", L"G", L"A", L"M", L"P", L"#"};
constexpr int kKeywordCount = static_cast<int>(sizeof(kKeywordText) / sizeof(kKeywordText[0]));

bool validKeyword(int keyword)
{
    return keyword >= 0 && keyword < kKeywordCount;
}

// Swaps this selection's callbacks in for the time of one host selection and puts back
// whatever was in force before, on every path.
class CallbackScope {
public:
    CallbackScope(OxaKovaSelSet::Callback keyword, OxaKovaSelSet::Callback other)
    {
        koedSSGetKwordCallbackPtr(&m_keyword);
        koedSSGetOtherCallbackPtr(&m_other);
        if (keyword)
            koedSSSetKwordCallbackPtr(keyword);
        if (other)
            koedSSSetOtherCallbackPtr(other);
    }
    ~CallbackScope()
    {
        koedSSSetKwordCallbackPtr(m_keyword);
        koedSSSetOtherCallbackPtr(m_other);
    }
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

private:
    KoEdSSCallback m_keyword = nullptr;
    KoEdSSCallback m_other = nullptr;
};

} // namespace

OxaKovaSelSet::OxaKovaSelSet() = default;

OxaKovaSelSet::~OxaKovaSelSet()
{
    clear();
}

void OxaKovaSelSet::asPqlName(kods_name name) const
{
    name[0] = m_ss[0];
    name[1] = m_ss[1];
}

void OxaKovaSelSet::clear()
{
    if (isInitialized())
        koedSSFree(m_ss);
    m_ss[0] = m_ss[1] = 0;
}

Kova::ErrorStatus OxaKovaSelSet::convertToString(SelSetStandardKeywords keyword, OxaRmCString& text)
{
    if (!validKeyword(keyword)) {
        text.Empty();
        return Kova::eInvalidInput;
    }
    text = kKeywordText[keyword];
    return Kova::eOk;
}

bool OxaKovaSelSet::canAddKeyword(SelSetStandardKeywords keyword, const OxaRmCStringArray* list, bool excluded)
{
    if (!list)
        return true;
    switch (keyword) {
    case kSingleHandle:
    case kFence:
    case kMultiple:
        return excluded;
    case kLast:
    case kAll:
    case kAdd: // the same text as kAll: the host cannot tell the two apart
    case kGroup:
    case kPrevious:
        return !list->contains(L"#");
    default:
        return true;
    }
}

bool OxaKovaSelSet::addKeyword(SelSetStandardKeywords keyword, OxaRmCStringArray& list, bool excluded)
{
    OxaRmCString text;
    if (convertToString(keyword, text) != Kova::eOk)
        return false;
    if (canAddKeyword(keyword, &list, excluded)) {
        list.addUnique(text);
        // "#" picks by handle alone: the keywords that pick by other means go.
        if (keyword == kSingleHandle) {
            for (const wchar_t* other : {L"L", L"A", L"G", L"P"}) {
                const int at = list.find(other);
                if (at >= 0)
                    list.RemoveAt(at);
            }
        }
    }
    return true;
}

bool OxaKovaSelSet::removeKeyword(SelSetStandardKeywords keyword, OxaRmCStringArray& list)
{
    OxaRmCString text;
    if (convertToString(keyword, text) != Kova::eOk)
        return false;
    const int at = list.find(text, true);
    if (at >= 0)
        list.RemoveAt(at);
    return true;
}

bool OxaKovaSelSet::containsKeyword(SelSetStandardKeywords keyword, const OxaRmCStringArray& list)
{
    OxaRmCString text;
    return convertToString(keyword, text) == Kova::eOk && list.contains(text);
}

void OxaKovaSelSet::addAllowedKeyword(SelSetStandardKeywords keyword)
{
    if (addKeyword(keyword, m_allowed, false))
        m_excluded.RemoveAll();
}

void OxaKovaSelSet::addExcludedKeyword(SelSetStandardKeywords keyword)
{
    if (addKeyword(keyword, m_excluded, true))
        m_allowed.RemoveAll();
}

void OxaKovaSelSet::addKeywordsToFlags()
{
    if (!m_excluded.IsEmpty()) {
        for (const OxaRmCString& k : m_excluded)
            m_mode += L"-" + k;
    } else {
        for (const OxaRmCString& k : m_allowed)
            m_mode += L"+" + k;
    }
}

const OxaRmCString& OxaKovaSelSet::setFlags(bool withPrompts)
{
    m_mode = L"_";
    addKeywordsToFlags();
    if (m_singleOnly) {
        if (m_singleOnlyLast)
            m_mode += L"+L";
        m_mode += L"+.:S";
    }
    if (withPrompts)
        m_mode += L":$";
    const std::pair<bool, const wchar_t*> options[] = {
        {m_allowDuplicates, L":D"},
        {m_allAtPickBox, L":E"},
        {m_filterLockedLayers, L":L"},
        {m_rejectNonCurrentSpace, L":C"},
        {m_rejectPaperSpaceViewport, L":P"},
        {m_rejectNotInLongTransaction, L":r"},
        {m_allowNested, L":N"},
        {m_allowTransspatial, L":T"},
        {m_keywordCallback != nullptr, L":K"},
        {m_otherCallback != nullptr, L":?"},
    };
    for (const auto& [on, text] : options)
        if (on)
            m_mode += text;
    return m_mode;
}

int OxaKovaSelSet::handleResult(int result)
{
    switch (result) {
    case KoRes::kNorm:
        m_status = kSelected;
        return m_status;
    case KoRes::kCancel:
        m_status = kCanceled;
        return m_status;
    case KoRes::kModeless:
        m_status = kModeless;
        return m_status;
    case KoRes::kRejected:
        m_status = kRejected;
        return m_status;
    case KoRes::kError:
        if (!m_treatErrorAsNone) {
            m_status = kError;
            return m_status;
        }
        break;
    default:
        break;
    }
    clear();
    koedSSAdd(nullptr, nullptr, m_ss);
    m_status = kNone;
    return m_status;
}

int OxaKovaSelSet::select(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter)
{
    clear();
    return handleResult(koedSSGet(mode, pt1, pt2, filter, m_ss));
}

int OxaKovaSelSet::interactiveSelect(const void* prompts, const resbuf* filter, bool withPrompts)
{
    clear();
    setFlags(withPrompts);
    const void* keywords = m_keywordCallback ? static_cast<const wchar_t*>(m_keywords) : nullptr;
    int result;
    {
        CallbackScope scope(m_keywordCallback, m_otherCallback);
        result = koedSSGet(m_mode, prompts, keywords, filter, m_ss);
    }
    return handleResult(result);
}

int OxaKovaSelSet::userSelect(const resbuf* filter)
{
    return interactiveSelect(nullptr, filter, false);
}

int OxaKovaSelSet::userSelect(const wchar_t* selectPrompt, const wchar_t* removePrompt, const resbuf* filter)
{
    OxaRmCString select;
    OxaRmCString remove;
    if (selectPrompt)
        select = selectPrompt;
    else
        select.LoadString(Oxau::resModule(), kMsgSelectPrompt);
    if (removePrompt)
        remove = removePrompt;
    else
        remove.LoadString(Oxau::resModule(), kMsgRemovePrompt);
    const wchar_t* prompts[2] = {select, remove};
    return interactiveSelect(prompts, filter, true);
}

int OxaKovaSelSet::pointSelect(const KoGePoint3d& pt, const resbuf* filter)
{
    setFlags(false);
    const double p[3] = {pt.x, pt.y, pt.z};
    return select(m_mode, p, nullptr, filter);
}

int OxaKovaSelSet::boxSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter)
{
    const double a[3] = {pt1.x, pt1.y, pt1.z};
    const double b[3] = {pt2.x, pt2.y, pt2.z};
    return select(L"_B", a, b, filter);
}

int OxaKovaSelSet::windowSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter)
{
    const double a[3] = {pt1.x, pt1.y, pt1.z};
    const double b[3] = {pt2.x, pt2.y, pt2.z};
    return select(L"_W", a, b, filter);
}

int OxaKovaSelSet::crossingSelect(const KoGePoint3d& pt1, const KoGePoint3d& pt2, const resbuf* filter)
{
    const double a[3] = {pt1.x, pt1.y, pt1.z};
    const double b[3] = {pt2.x, pt2.y, pt2.z};
    return select(L"_C", a, b, filter);
}

int OxaKovaSelSet::polygonSelect(const wchar_t* mode, const KoGePoint3dArray& pts, const resbuf* filter)
{
    std::unique_ptr<resbuf, int (*)(resbuf*)> list(Oxa::ptArrayToResbuf(pts), koutRelRb);
    if (!list) {
        clear();
        m_status = kCanceled;
        return m_status;
    }
    return select(mode, list.get(), nullptr, filter);
}

int OxaKovaSelSet::windowPolygonSelect(const KoGePoint3dArray& pts, const resbuf* filter)
{
    return polygonSelect(L"_WP", pts, filter);
}

int OxaKovaSelSet::crossingPolygonSelect(const KoGePoint3dArray& pts, const resbuf* filter)
{
    return polygonSelect(L"_CP", pts, filter);
}

int OxaKovaSelSet::fenceSelect(const KoGePoint3dArray& pts, const resbuf* filter)
{
    return polygonSelect(L"_F", pts, filter);
}

int OxaKovaSelSet::allSelect(const resbuf* filter)
{
    return select(L"_A", nullptr, nullptr, filter);
}

int OxaKovaSelSet::filterOnlySelect(const resbuf* filter)
{
    return select(L"_X", nullptr, nullptr, filter);
}

int OxaKovaSelSet::previousSelect(const resbuf* filter)
{
    return select(L"_P", nullptr, nullptr, filter);
}

int OxaKovaSelSet::lastSelect(const resbuf* filter)
{
    return select(L"_L", nullptr, nullptr, filter);
}

int OxaKovaSelSet::impliedSelect(const resbuf* filter)
{
    return select(L"_I", nullptr, nullptr, filter);
}

long OxaKovaSelSet::length()
{
    std::int32_t len = 0;
    if (koedSSLength(m_ss, &len) != KoRes::kNorm) {
        Oxa::koutPrintf(Oxau::resModule(), kMsgCannotCount);
        return 0;
    }
    return len;
}

void OxaKovaSelSet::asArray(KoDbObjectIdArray& ids)
{
    const long len = length();
    for (long i = 0; i < len; ++i) {
        kods_name ename = {0, 0};
        if (koedSSName(m_ss, static_cast<std::int32_t>(i), ename) != KoRes::kNorm)
            continue;
        KoDbObjectId id;
        if (Oxa::enameToObjId(ename, id) == Kova::eOk)
            ids.append(id);
    }
}

bool OxaKovaSelSet::member(const kods_name ename) const
{
    return koedSSMemb(ename, m_ss) == KoRes::kNorm;
}

int OxaKovaSelSet::add(const kods_name ename)
{
    return koedSSAdd(ename, m_ss, m_ss);
}

int OxaKovaSelSet::remove(const kods_name ename)
{
    return koedSSDel(ename, m_ss);
}

bool OxaKovaSelSet::member(const KoDbObjectId& id) const
{
    kods_name ename = {0, 0};
    return Oxa::objIdToEname(id, ename) == Kova::eOk && member(ename);
}

int OxaKovaSelSet::add(const KoDbObjectId& id)
{
    kods_name ename = {0, 0};
    const Kova::ErrorStatus es = Oxa::objIdToEname(id, ename);
    return es != Kova::eOk ? es : add(ename);
}

int OxaKovaSelSet::remove(const KoDbObjectId& id)
{
    kods_name ename = {0, 0};
    const Kova::ErrorStatus es = Oxa::objIdToEname(id, ename);
    return es != Kova::eOk ? es : remove(ename);
}

bool OxaKovaSelSet::subEntMarkerAt(long index, KoDbObjectId& id, std::int64_t& marker) const
{
    resbuf* list = nullptr;
    if (koedSSNameX(&list, m_ss, static_cast<std::int32_t>(index)) != KoRes::kNorm)
        return false;
    std::unique_ptr<resbuf, int (*)(resbuf*)> owned(list, koutRelRb);
    const resbuf* entry = list;
    for (int i = 0; entry && i < 2; ++i)
        entry = entry->rbnext;
    if (!entry || entry->restype != KoRt::kEName)
        return false;
    KoDbObjectId found;
    if (Oxa::enameToObjId(entry->resval.rlname, found) != Kova::eOk || !entry->rbnext)
        return false;
    const resbuf* m = entry->rbnext;
    // The marker is read at the width the host gave it, so large markers survive.
    switch (m->restype) {
    case KoRt::kShort:
        marker = m->resval.rint;
        break;
    case KoRt::kLong:
        marker = m->resval.rlong;
        break;
    case KoRt::kLong64:
        marker = m->resval.mnLong64;
        break;
    default:
        return false;
    }
    id = found;
    return true;
}
