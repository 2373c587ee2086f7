// The traits of the dashed graphics grips draw while they are hovered or dragged: colour 254,
// the grip-graphics linetype, a linetype scale that keeps the dashes proportional to the view,
// line weight 5.
#pragma once

#include "App/OxaCoreExport.h"
#include "db/KoDbObjectId.h"

class KoDbDatabase;
class OxaStreamKova;

struct OXACORE_EXPORT OxaGripGraphicsTraits {
    KoDbObjectId linetype;
    double linetypeScale = 1.0;
    int lineWeight = 5;

    // For graphics of that drawing (null: none).
    void setup(const KoDbDatabase* db);
    // A twentieth of the view size (100 when it cannot be read), over the drawing's own linetype
    // scale when that is above 0.
    static double linetypeScaleFor(const KoDbDatabase* db);
    // The traits of a grip's entity: its drawing, or the working drawing when it has none.
    static const KoDbDatabase* drawingOf(const KoDbObjectId& entId);
    void push(OxaStreamKova* stream) const;
    void pop(OxaStreamKova* stream) const;
};
