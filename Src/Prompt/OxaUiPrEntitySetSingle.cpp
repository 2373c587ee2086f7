/*
 * Runs a selection prompt that ends with one object and reports how it ended. go() tries the
 * pick-first set, then sets up m_selSet and repeats promptedSelect() until a reply counts as an
 * answer; the object is left in m_set, where objectId() reads it. The keyword callback works while
 * that prompt is up.
 */
#include "Prompt/OxaUiPrEntitySetSingle.h"

#include "App/OxaCoreApp.h"

#include <memory>
#include <string>

namespace {

constexpr unsigned int kMsgFilterKeyWord = 12039;

} // namespace

OxaUiPrEntitySetSingle::OxaUiPrEntitySetSingle(const wchar_t* message)
{
    setMessage(message);
}

OxaUiPrEntitySetSingle::~OxaUiPrEntitySetSingle() = default;

KoDbObjectId OxaUiPrEntitySetSingle::objectId()
{
    return m_set.isEmpty() ? KoDbObjectId() : m_set[0];
}

resbuf* OxaUiPrEntitySetSingle::singleKeywordCallback(const wchar_t* keyword)
{
    // The callback is static and has no object of its own, so it asks for the prompt that is
    // running; the virtual call then shows the filter of the derived class.
    OxaUiPrEntitySet* prompt = currentPromptObj();
    if (prompt && keyword && std::wstring(keyword) == L"FIlter") {
        prompt->displaySelSetFilter();
        return nullptr;
    }
    return keywordCallback(keyword);
}

OxaUiPr::Status OxaUiPrEntitySetSingle::go()
{
    m_set.removeAll();
    m_pickedKeyWord.Empty();
    getLockedLayers();
    getAllowableClassTypes();
    if (verifyPickfirstSet(true))
        return OxaUiPr::eOk;
    // Held for the whole loop, because each repeat passes the same raw pointer.
    const FilterPtr filter(buildSelSetFilter());
    OxaRmCString local(GetOxaCoreAppName(), kMsgFilterKeyWord);
    OxaRmCString keywords;
    // Local keywords stand before the underscore and global ones after it; the callback compares
    // with the global spelling, case included.
    keywords.Format(L"%s _ FIlter", local.GetString());
    m_selSet.setKeywordCallback(keywords.GetString(), &OxaUiPrEntitySetSingle::singleKeywordCallback);
    m_selSet.setFilterLockedLayers(m_filterLockedLayers);
    m_selSet.setRejectNonCurrentSpace(m_rejectNonCurrentSpace);
    m_selSet.setRejectPaperSpaceViewport(m_rejectPaperSpaceViewport);
    m_selSet.setAllowSingleOnly(true, true);
    m_selSet.setAllAtPickBox(true);

    int status;
    for (;;) {
        status = promptedSelect(filter.get());
        if (status == OxaKovaSelSet::kNone && !m_allowNone)
            continue;
        if (status == OxaKovaSelSet::kModeless) {
            if (m_allowModeless)
                return OxaUiPr::eModeless;
            continue;
        }
        if (status == OxaKovaSelSet::kSelected) {
            // Unfiltered when a class has no DXF name: a pick of another class is refused here
            // and asked again, as the filter would have refused it.
            m_selSet.asArray(m_set);
            removeDisallowedClasses();
            // An empty m_set with a non-empty selection means that the class check removed the
            // pick. If the selection itself was empty, the loop ends and the result is eCancel.
            if (m_set.isEmpty() && m_selSet.length() > 0)
                continue;
        }
        break;
    }
    switch (status) {
    case OxaKovaSelSet::kSelected:
        return m_set.isEmpty() ? OxaUiPr::eCancel : OxaUiPr::eOk;
    case OxaKovaSelSet::kNone:
        return OxaUiPr::eNone;
    default:
        return OxaUiPr::eCancel;
    }
}
