/*
 * Adds a layer-name condition to the selection filter that the base prompt builds, and prints that
 * condition after the base's own filter text. Both overrides call the base version first and then
 * hand m_layerWildcard to a pair of static helpers, so the filter applied and the filter shown
 * come from the same string.
 */
#include "Prompt/OxaUiPrEntitySetLayerWildcard.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "OxaResbufList.h"
#include "ed/KoutPrintf.h"

#include <string>

namespace {
constexpr unsigned int kMsgLayerFilter = 11716;
constexpr int kLayerGroup = 8; // the layer name in a filter list
} // namespace

resbuf* OxaUiLayerWildcardFilter::append(resbuf* base, const OxaRmCString& wildcard)
{
    // Neither form adds a condition, so a null base stays null.
    if (wildcard.IsEmpty() || wildcard == L"*")
        return base;
    OxaResbufList group;
    if (!group.addString(kLayerGroup, wildcard.GetString()))
        return base;
    resbuf* layer = group.detach();
    if (!base)
        return layer;
    // The walk stops on the last node, so the layer entry goes behind the conditions already there
    // and the head of the chain stays the same.
    resbuf* tail = base;
    while (tail->rbnext)
        tail = tail->rbnext;
    tail->rbnext = layer;
    return base;
}

void OxaUiLayerWildcardFilter::display(const OxaRmCString& wildcard)
{
    Oxa::koutPrintf(GetOxaCoreAppName(), kMsgLayerFilter);
    const std::wstring& text = wildcard.str();
    size_t pos = 0;
    // With "A*,B" the comma is at 2, so "A*" is printed and pos becomes 3; "B" is left for the
    // line after the loop. A trailing comma leaves pos equal to the size and prints nothing more.
    for (size_t comma; (comma = text.find(L',', pos)) != std::wstring::npos; pos = comma + 1)
        koutPrintf(L"\n    %s", text.substr(pos, comma - pos).c_str());
    if (pos < text.size())
        koutPrintf(L"\n    %s", text.substr(pos).c_str());
    koutPrintf(L"\n");
}

OxaUiPrEntitySetLayerWildcard::OxaUiPrEntitySetLayerWildcard() = default;

OxaUiPrEntitySetLayerWildcard::OxaUiPrEntitySetLayerWildcard(const wchar_t* message)
    : OxaUiPrEntitySet(message, nullptr)
{
}

OxaUiPrEntitySetLayerWildcard::~OxaUiPrEntitySetLayerWildcard() = default;

void OxaUiPrEntitySetLayerWildcard::setLayerFilterWildCard(const wchar_t* wildcard)
{
    // Null and empty both become "*", which append() treats as no condition.
    m_layerWildcard = OxaRmCString(wildcard && *wildcard ? wildcard : L"*");
}

resbuf* OxaUiPrEntitySetLayerWildcard::buildSelSetFilter()
{
    return OxaUiLayerWildcardFilter::append(OxaUiPrEntitySet::buildSelSetFilter(), m_layerWildcard);
}

void OxaUiPrEntitySetLayerWildcard::displaySelSetFilter()
{
    OxaUiPrEntitySet::displaySelSetFilter();
    OxaUiLayerWildcardFilter::display(m_layerWildcard);
}
