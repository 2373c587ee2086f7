// A module session for grip drags: a grip, a stream that records the guide lines with the
// colour and traits they were drawn in and the guide arcs, and the host's cursor badge.
#pragma once

#include "ModuleSession.h"
#include "OxaBaseServices.h"
#include "OxaGrip.h"
#include "OxaGripManager.h"
#include "OxaStreamKova.h"
#include "ed/KoEdCursor.h"

#include <vector>

struct GuideLine {
    KoGePoint3d from;
    KoGePoint3d to;
    std::int16_t color;
    // The other drawing traits in force.
    KoDbObjectId linetype;
    double linetypeScale;
    int lineWeight;
};

class RecordingStream : public OxaStreamKova {
public:
    void streamWcs(const KoGePoint3d* points, int count, bool, EntType, const KoGeVector3d*) override
    {
        if (count == 2)
            lines.push_back({points[0], points[1], colorIndex(), pushedLinetype(), lineTypeScale(), lineWeight()});
    }
    void streamArcWcs(const KoGeCircArc3d& arc) override { arcs.push_back(arc); }
    void streamTextWcs(const KoGePoint3d&, const KoGeVector3d&, const KoGeVector3d&, double height,
                       const std::wstring& string) override
    {
        texts.push_back({string, height, colorIndex()});
    }
    bool hasLine(const KoGePoint3d& a, const KoGePoint3d& b) const
    {
        for (const auto& l : lines)
            if (l.from == a && l.to == b)
                return true;
        return false;
    }
    std::vector<GuideLine> lines;
    std::vector<KoGeCircArc3d> arcs;
    struct Text {
        std::wstring string;
        double height;
        std::int16_t color;
    };
    std::vector<Text> texts;
};

class GripSession : public ModuleSession {
protected:
    // The grip manager lives in the base services that the started application registers.
    void SetUp() override
    {
        ModuleSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(korxEntryPoint(KoRx::kInitAppMsg, &m_appId), KoRx::kRetOK) << log();
        ASSERT_NE(OxaBaseServices::service(), nullptr);
    }
    void TearDown() override
    {
        if (ThisApp && ThisApp->isStarted())
            korxEntryPoint(KoRx::kUnloadAppMsg, &m_appId);
        ModuleSession::TearDown();
    }

    // One drag step as the framework runs it: the raw cursor is recorded, the constraint maps
    // it, the grip takes the result and the guides are drawn into a fresh recording.
    Kova::ErrorStatus drag(OxaGripConstraint& c, const KoGePoint3d& cursor, KoGePoint3d& result)
    {
        c.filterInputPoint(cursor);
        Kova::ErrorStatus es = c.process(result);
        if (es == Kova::eOk)
            grip.setProposedPoint(result);
        stream.lines.clear();
        stream.arcs.clear();
        stream.texts.clear();
        c.draw(&stream);
        return es;
    }
    OxaGripManager* grips() const { return OxaBaseServices::service()->gripManager(); }
    CBitmap* badge() const { return koedGetSupplementalCursorBitmap(); }

    OxaGrip grip;
    RecordingStream stream;

private:
    int m_appId = 0;
};
