// Extra temporary drawing of a grip while it is hovered, clicked or dragged. A grip names the
// class (OxaGrip::additionalGraphicsDrawObject); the framework makes one object of it,
// initialises it with the entity and lets it draw when it works with the draw type. The object
// remembers per draw type whether it has drawn since its data last changed.
#pragma once

#include "KoStatus.h"
#include "OxaBaseExport.h"
#include "db/KoDbGripOperations.h"
#include "db/KoDbObjectId.h"
#include "rx/KoRxClass.h"

#include <cstdint>

class OxaDbEntity;
class OxaStreamKova;

class OXABASE_EXPORT OxaGripAdditionalGraphics : public KoRxObject {
    KORX_DECLARE(OxaGripAdditionalGraphics);

    // The graphics types of pushGraphics: the standard additional graphics.
    enum GraphicsType { kStandard = 0 };

    OxaGripAdditionalGraphics() = default;
    ~OxaGripAdditionalGraphics() override;
    OxaGripAdditionalGraphics(const OxaGripAdditionalGraphics&) = delete;
    OxaGripAdditionalGraphics& operator=(const OxaGripAdditionalGraphics&) = delete;

    // Hover, hot grip and drag image by default; never the grip at rest.
    virtual bool worksWith(KoDbGripOperations::DrawType type) const;
    virtual bool isDrawn(KoDbGripOperations::DrawType type) const;
    virtual void setDrawnStatus(KoDbGripOperations::DrawType type, bool drawn);
    // Forgets what was drawn.
    virtual void cleanup();
    virtual void draw(const KoDbObjectId& entId, OxaStreamKova* stream);
    virtual Kova::ErrorStatus init(const OxaDbEntity* entity);

    // Reads the drawing settings of additional graphics from the working drawing: the grip
    // graphics linetype and colour 254.
    void setupGraphics();
    // Bracket what draw streams: the settings of that type are in force in between.
    void pushGraphics(OxaStreamKova* stream, int type);
    void popGraphics(OxaStreamKova* stream);

    std::int16_t graphicsColor() const { return m_color; }
    const KoDbObjectId& graphicsLinetype() const { return m_linetype; }

protected:
    // The data changed: every draw type draws again.
    void clearDrawnStatus() { m_drawn = 0; }

private:
    unsigned m_drawn = 0;
    std::int16_t m_color = 254;
    KoDbObjectId m_linetype;
    int m_pushed = 0;
};
