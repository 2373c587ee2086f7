// Asks for a point on an edge of a polygon, with the entity-selection cursor; an empty reply
// ends the picking.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "Prompt/OxaUiPromptPointDynamic.h"
#include "Prompt/OxaUiPromptSheet.h"
#include "ge/KoGePoint3d.h"

class OXACORE_EXPORT OxaUiPromptPickPolygonEdge : public OxaUiPromptSheet {
public:
    // The host's input controls: an empty reply, three-dimensional points and any blank
    // ending the input; and its entity-selection cursor.
    enum : int { kInputControls = 642, kCursor = 8 };

    explicit OxaUiPromptPickPolygonEdge(const OxaRmCString& message);
    ~OxaUiPromptPickPolygonEdge() override;

    std::int8_t onOk(OxaUiPrompt* prompt) override;

    const KoGePoint3d& pickedPoint() const { return m_pickedPoint; }
    OxaUiPromptPointDynamic& pointPrompt() { return m_pointPrompt; }

private:
    OxaUiPromptPointDynamic m_pointPrompt;
    KoGePoint3d m_pickedPoint{0, 0, 0};
};
