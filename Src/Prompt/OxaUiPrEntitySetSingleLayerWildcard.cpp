/*
 * Adds the layer wildcard to the single-object selection; the inherited go() reaches the filter
 * override through its virtual call, and the inherited keyword callback reaches the display
 * override the same way.
 */
#include "Prompt/OxaUiPrEntitySetSingleLayerWildcard.h"

OxaUiPrEntitySetSingleLayerWildcard::OxaUiPrEntitySetSingleLayerWildcard(const wchar_t* message)
    : OxaUiPrEntitySetSingle(message)
{
}

OxaUiPrEntitySetSingleLayerWildcard::~OxaUiPrEntitySetSingleLayerWildcard() = default;

resbuf* OxaUiPrEntitySetSingleLayerWildcard::buildSelSetFilter()
{
    return OxaUiLayerWildcardFilter::append(OxaUiPrEntitySet::buildSelSetFilter(), m_layerWildcard);
}

void OxaUiPrEntitySetSingleLayerWildcard::displaySelSetFilter()
{
    OxaUiPrEntitySet::displaySelSetFilter();
    OxaUiLayerWildcardFilter::display(m_layerWildcard);
}
