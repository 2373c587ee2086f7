// Turns what is streamed into hand-drawn looking polylines instead of drawing it: every line
// segment and circular arc becomes strokes that overshoot both ends, wander sideways at random
// steps and taper at their ends. A curve shorter than the minimum length is copied as a plain
// curve. The new entities are outside any drawing and go to a list the creator owns.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "OxaStreamKova.h"
#include "ge/KoArray.h"

#include <cstdint>

class KoGeCurve3d;

class OXACORE_EXPORT OxaStreamNapkin : public OxaStreamKova {
    OXACORE_RX_DECLARE(OxaStreamNapkin);

    OxaStreamNapkin();
    // ents receives every new entity (the creator owns both); null makes the stream produce nothing.
    OxaStreamNapkin(KoDbDatabase* db, KoArray<KoDbEntity*>* ents);
    ~OxaStreamNapkin() override;

    // Minimum length, sideways limit, an unused distance, strokes per curve, overshoot at the ends.
    Kova::ErrorStatus setParams(double minLength, double wobble, double thirdDistance, int strokes, bool jitter);
    // 0, 1 or 2 choose how short curves are sketched finer; any other value never does.
    Kova::ErrorStatus setLineFormat(int format);
    KoArray<KoDbEntity*> ents() const;

    // Gives a new entity the drawing properties in force.
    void setProperties(KoDbEntity* entity) const;
    // Sketches the curve over its parameters 0 to endParam; type kLine or kArc (a KoGeCircArc3d).
    void processCurve(const KoGeCurve3d& curve, double endParam, EntType type);

    Kova::ErrorStatus streamWcs(const KoGePoint3d& from, const KoGePoint3d& to) override;
    void streamWcs(const KoGePoint3d* points, int count, bool closed, EntType type,
                   const KoGeVector3d* normal) override;
    void streamArcWcs(const KoGeCircArc3d& arc) override;
    bool streamEditorSymbolsAndMarkers() const override { return false; }

    double minLength() const { return m_minLength; }
    double wobble() const { return m_wobble; }
    double thirdDistance() const { return m_thirdDistance; }
    int strokeCount() const { return m_strokes; }
    bool jitter() const { return m_jitter; }
    int lineFormat() const { return m_lineFormat; }

private:
    KoArray<KoDbEntity*>* m_ents = nullptr;
    std::int32_t m_lineFormat = 1;
    double m_minLength = 1.0;
    double m_wobble = 1.0;
    double m_thirdDistance = 1.0;
    std::int32_t m_strokes = 1;
    bool m_jitter = true;
};
