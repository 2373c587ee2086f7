// A selection of exactly one object. The filter keyword shows the selection filter while
// the user selects; an empty reply asks again unless an empty answer is allowed.
#pragma once

#include "Prompt/OxaUiPrEntitySet.h"

class OXACORE_EXPORT OxaUiPrEntitySetSingle : public OxaUiPrEntitySet {
public:
    explicit OxaUiPrEntitySetSingle(const wchar_t* message);
    ~OxaUiPrEntitySetSingle() override;

    OxaUiPr::Status go() override;

    void setAllowNone(bool on) { m_allowNone = on; }
    // The selected object; null when none was selected.
    KoDbObjectId objectId();

protected:
    bool m_allowNone = false;

private:
    // The filter keyword shows the filter and the selection goes on; any other keyword is
    // recorded and ends it.
    static resbuf* singleKeywordCallback(const wchar_t* keyword);
};
