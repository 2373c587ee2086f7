// Annotative product content: what is drawn at the size of the annotation scale it is shown at.
#pragma once

#include "OxaBaseExport.h"

class KoDbBlockTableRecord;

// How the text of an attribute added to a turned reference is turned.
struct OxaAttributeTextAngle {
    enum Type : int {
        kAsDefined = 0,  // with the reference
        kReadable = 1,   // with the reference, but never upside down
        kHorizontal = 2, // along the X axis whatever the reference's turn
    };
};

class OXABASE_EXPORT OxaAnnotationUtil {
public:
    // The block definition is annotative: its references are sized by the annotation scale, not
    // by scale factors of their own. false for null.
    static bool isBlockDefAnnotative(const KoDbBlockTableRecord* block);
    // The angle (radians) a text at that angle is shown at under the rule; unknown rules keep it.
    static double adjustAngle(double angle, OxaAttributeTextAngle::Type type);
};
