// The keyword selection restricted to one object.
#pragma once

#include "Prompt/OxaUiPrEntitySetKw.h"

// objectId() is meant to be read after go(), which clears the former result; with nothing selected
// it is null.
class OXACORE_EXPORT OxaUiPrEntitySetSingleKw : public OxaUiPrEntitySetKw {
public:
    OxaUiPrEntitySetSingleKw(const wchar_t* appendText, const wchar_t* removeText, const wchar_t* keyWords);
    ~OxaUiPrEntitySetSingleKw() override;

    OxaUiPr::Status go() override;
    KoDbObjectId objectId();
};
