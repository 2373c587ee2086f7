// A rectangle dragged in the current UCS, then used as a crossing window that selects every
// object of the allowed classes, also those inside block references and multi-view block
// references. The result maps each object found to its transformation into world coordinates.
#pragma once

#include "Prompt/OxaUiPromptRectangle.h"
#include "db/KoDbObjectId.h"
#include "ge/KoGeMatrix3d.h"

#include <map>
#include <utility>

class KoRxClass;

class OXACORE_EXPORT OxaUiPrNestedEntCrossingSelect : public OxaUiPromptRectangle {
public:
    // For each object: whether it has a transformation of its own, and that transformation.
    using Result = std::map<KoDbObjectId, std::pair<bool, KoGeMatrix3d>>;

    explicit OxaUiPrNestedEntCrossingSelect(KoRxClass* cls);
    // The first corner is taken at once: only the opposite corner is asked, with the message.
    OxaUiPrNestedEntCrossingSelect(const OxaRmCString& message, const KoGePoint2d& firstCorner, KoRxClass* cls);
    OxaUiPrNestedEntCrossingSelect(const OxaRmCString& firstMessage, const OxaRmCString& secondMessage,
                                   KoRxClass* cls);
    ~OxaUiPrNestedEntCrossingSelect() override;

    std::int8_t onOk(OxaUiPrompt* prompt) override;

    void addAllowedClass(KoRxClass* cls);
    void clearAllowedClass(KoRxClass* cls);
    bool isClassAllowed(const KoDbObjectId& id) const;
    void crossingSelectEntity();
    const Result& result() const { return m_result; }

private:
    void init(KoRxClass* cls);

    Result m_result;
    KoArray<KoRxClass*> m_allowedClasses = KoArray<KoRxClass*>(0, 8);
};
