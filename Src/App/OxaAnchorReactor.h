// Follows a drawing's objects for their anchors. One per drawing, owned by the drawing's data.
#pragma once

#include "App/OxaDrawingReactor.h"

class OXACORE_EXPORT OxaAnchorReactor : public OxaDrawingReactor {
public:
    explicit OxaAnchorReactor(KoDbDatabase* db) : OxaDrawingReactor(db) {}
};
