// Selections filtered in addition by a layer-name wildcard (the host's wildcards; several
// patterns joined by ","): only objects on matching layers are selected.
#pragma once

#include "Prompt/OxaUiPrEntitySet.h"

// What the two wildcard prompts share: the filter group and its display.
struct OXACORE_EXPORT OxaUiLayerWildcardFilter {
    // The base filter with the layer group appended; the base unchanged for an empty or
    // "*" wildcard. Takes the base chain over.
    static resbuf* append(resbuf* base, const OxaRmCString& wildcard);
    // The patterns, one a line, after the filter's title.
    static void display(const OxaRmCString& wildcard);
};

class OXACORE_EXPORT OxaUiPrEntitySetLayerWildcard : public OxaUiPrEntitySet {
public:
    OxaUiPrEntitySetLayerWildcard();
    explicit OxaUiPrEntitySetLayerWildcard(const wchar_t* message);
    ~OxaUiPrEntitySetLayerWildcard() override;

    resbuf* buildSelSetFilter() override;
    void displaySelSetFilter() override;
    // An empty text stands for every layer ("*").
    void setLayerFilterWildCard(const wchar_t* wildcard);
    const OxaRmCString& layerFilterWildCard() const { return m_layerWildcard; }

private:
    OxaRmCString m_layerWildcard{L"*"};
};
