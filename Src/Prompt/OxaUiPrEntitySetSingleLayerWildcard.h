// The single-object selection filtered in addition by a layer-name wildcard; without one
// (the default) every layer counts.
#pragma once

#include "Prompt/OxaUiPrEntitySetLayerWildcard.h"
#include "Prompt/OxaUiPrEntitySetSingle.h"

class OXACORE_EXPORT OxaUiPrEntitySetSingleLayerWildcard : public OxaUiPrEntitySetSingle {
public:
    explicit OxaUiPrEntitySetSingleLayerWildcard(const wchar_t* message);
    ~OxaUiPrEntitySetSingleLayerWildcard() override;

    resbuf* buildSelSetFilter() override;
    void displaySelSetFilter() override;
    void setLayerFilterWildCard(const wchar_t* wildcard) { m_layerWildcard = OxaRmCString(wildcard); }
    const OxaRmCString& layerFilterWildCard() const { return m_layerWildcard; }

private:
    OxaRmCString m_layerWildcard;
};
