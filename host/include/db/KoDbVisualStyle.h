// A visual style: how a viewport shows its objects, kept in the drawing. Its type says which of
// the graphics system's render modes it stands for.
#pragma once

#include "db/KoDbObject.h"

#include <cstdint>

class KoDbVisualStyle : public KoDbObject {
public:
    KORX_DECLARE(KoDbVisualStyle);
    KoDbVisualStyle() = default;
    ~KoDbVisualStyle() override;

    // The render mode of KoGsView::RenderMode (0 to 7) the style stands for.
    std::int16_t type() const;
    // eOutOfRange outside 0 to 7.
    Kova::ErrorStatus setType(std::int16_t type);

    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override;
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override;

private:
    std::int16_t m_type = 0;
};
