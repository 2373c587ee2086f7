/*
 * Runs the keyword selection in single-object mode: go() restricts m_selSet to single picks, drops
 * the object and keyword of an earlier run, and leaves the rest to runSelection().
 */
#include "Prompt/OxaUiPrEntitySetSingleKw.h"

OxaUiPrEntitySetSingleKw::OxaUiPrEntitySetSingleKw(const wchar_t* appendText, const wchar_t* removeText,
                                                   const wchar_t* keyWords)
    : OxaUiPrEntitySetKw(appendText, removeText, keyWords)
{
}

OxaUiPrEntitySetSingleKw::~OxaUiPrEntitySetSingleKw() = default;

OxaUiPr::Status OxaUiPrEntitySetSingleKw::go()
{
    m_selSet.setAllowSingleOnly(true, true);
    m_selSet.setAllAtPickBox(true);
    m_set.removeAll();
    m_pickedKeyWord.Empty();
    return runSelection(true);
}

KoDbObjectId OxaUiPrEntitySetSingleKw::objectId()
{
    return m_set.isEmpty() ? KoDbObjectId() : m_set[0];
}
