// A selection-set prompt with an upper bound on the number of objects: both the pick-first set
// and the interactive selection are refused when they hold more. Its one keyword prints the
// selection filter while the user selects.
#pragma once

#include "Prompt/OxaUiPrEntitySet.h"

#include <cstdint>

class OXACORE_EXPORT OxaUiPrVariableEntitySet : public OxaUiPrEntitySet {
public:
    // -1: no upper bound.
    OxaUiPrVariableEntitySet(const wchar_t* message, std::int32_t maxCount);
    explicit OxaUiPrVariableEntitySet(std::int32_t maxCount);
    ~OxaUiPrVariableEntitySet() override;

    OxaUiPr::Status go() override;
    bool verifyPickfirstSet(bool singleOnly) override;
    // After a selection: refuses too many objects (which stay in set()) and narrows the set by
    // the allowed classifications; true when objects are left.
    virtual bool verifySelectedSet(bool singleOnly);

    // Prints the running prompt's filter and lets the selection go on.
    static resbuf* keywordCallback(const wchar_t* keyword);
    static OxaUiPrVariableEntitySet* m_currentPromptObj;

    std::int32_t maxCount() const { return m_maxCount; }

private:
    bool tooMany(int count, bool singleOnly) const;

    std::int32_t m_maxCount;
};
