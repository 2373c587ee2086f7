// An older-family prompt that takes drag callbacks: the base of the drag-driven prompts and
// of the prompt sheets that own them. The owner of a drag-driven prompt sees every changed
// sample (and may veto it), every update and every redraw of the drag.
#pragma once

#include "KoStatus.h"
#include "Prompt/OxaUiPrompt.h"
#include "ge/KoArray.h"
#include "ge/KoGePoint3d.h"

#include <cstdint>
#include <functional>

class KoDbDimData;
class KoEdJig;
class OxaStreamKova;
typedef KoArray<KoDbDimData*> KoDbDimDataPtrArray;

class OXACORE_EXPORT OxaUiPrJigBase : public OxaUiPrompt {
public:
    OxaUiPrJigBase(const wchar_t* message, const wchar_t* keyWords) : OxaUiPrompt(message, keyWords) {}
    ~OxaUiPrJigBase() override = default;

    // A sample the drag took; setting veto to non-zero refuses it. The results of these
    // three are ignored.
    virtual std::int8_t onChange(std::int8_t& veto);
    virtual std::int8_t onUpdate();
    virtual std::int8_t onDraw(OxaStreamKova* stream);
    virtual KoDbDimDataPtrArray* dimData(double scale);
    virtual Kova::ErrorStatus setDimValue(const KoDbDimData* dimData, double value);
    virtual Kova::ErrorStatus setDimValueWithDynamicInput(const KoDbDimData* dimData, double value, bool& adjusted,
                                                          KoGePoint3d& adjustedPoint);

protected:
    // What an empty reply to a drag-driven prompt gives.
    enum DefaultKind : int { kDefaultNone = 0, kDefaultValue = 1, kDefaultKeyWord = 2 };

    // Runs the drag with document activation disabled; a cancel (-4) when activation cannot
    // be disabled, so that no other document takes over while the drag runs.
    static int runDrag(KoEdJig& jig);
    // The prompt status of a drag result: restore puts the drag's value back to the prompt's,
    // takeDefault puts the default value there, accept takes the drag's value.
    OxaUiPr::Status dragStatus(int result, int defaultKind, const OxaRmCString& defaultKeyWord,
                               const std::function<void()>& restore, const std::function<void()>& takeDefault,
                               const std::function<void()>& accept);
};
