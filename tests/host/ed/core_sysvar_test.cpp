#include "HostSession.h"

#include "ap/KoApDocManager.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEditor.h"
#include "kodb.h"

namespace {

using SysVars = HostSession;

resbuf shortValue(short v)
{
    resbuf rb{};
    rb.restype = KoRt::kShort;
    rb.resval.rint = v;
    return rb;
}

TEST_F(SysVars, TypesRangesAndReadOnly)
{
    {
        KoDbLayerTable* layers = nullptr;
        ASSERT_EQ(db()->getLayerTable(layers, KoDb::kForWrite), Kova::eOk);
        auto* rec = new KoDbLayerTableRecord();
        rec->setName(L"A-WALL");
        ASSERT_EQ(layers->add(rec), Kova::eOk);
        rec->close();
        layers->close();
    }
    struct Case {
        const wchar_t* name;
        resbuf value;
        int status;
    };
    resbuf real{};
    real.restype = KoRt::kReal;
    real.resval.rreal = 2.5;
    resbuf str{};
    str.restype = KoRt::kStr;
    str.resval.rstring = const_cast<wchar_t*>(L"A-WALL");
    resbuf nolayer = str;
    nolayer.resval.rstring = const_cast<wchar_t*>(L"NOSUCH");
    resbuf pt{};
    pt.restype = KoRt::kPoint;
    pt.resval.rpoint[0] = 3;
    pt.resval.rpoint[1] = 4;
    pt.resval.rpoint[2] = 9;
    const Case cases[] = {
        {L"PREVIEWFILTER", shortValue(3), 5100},
        {L"previewfilter", shortValue(8), -5001}, // beyond its range
        {L"LUNITS", shortValue(0), -5001},
        {L"DIMSCALE", real, 5100},
        {L"DIMSCALE", shortValue(2), 5100},     // a whole number for a real
        {L"DIMSCALE", str, -5001},
        {L"CLAYER", str, 5100},
        {L"CLAYER", nolayer, -5001},            // no such layer in the drawing
        {L"CMDACTIVE", shortValue(1), -5001},   // kept by the host
        {L"VIEWSIZE", real, -5001},
        {L"LASTPOINT", pt, 5100},
        {L"NOSUCHVAR", shortValue(1), -5001},
    };
    for (const Case& c : cases)
        EXPECT_EQ(koedSetVar(c.name, &c.value), c.status) << testing::PrintToString(std::wstring(c.name));

    resbuf out{};
    ASSERT_EQ(koedGetVar(L"PREVIEWFILTER", &out), 5100);
    EXPECT_EQ(out.restype, KoRt::kShort);
    EXPECT_EQ(out.resval.rint, 3);
    ASSERT_EQ(koedGetVar(L"DIMSCALE", &out), 5100);
    EXPECT_DOUBLE_EQ(out.resval.rreal, 2.0);
    ASSERT_EQ(koedGetVar(L"LASTPOINT", &out), 5100);
    EXPECT_EQ(out.restype, KoRt::kPoint3d);
    EXPECT_DOUBLE_EQ(out.resval.rpoint[2], 0.0); // a 2D point sets z to 0
    ASSERT_EQ(koedGetVar(L"CLAYER", &out), 5100);
    EXPECT_EQ(std::wstring(out.resval.rstring), L"A-WALL");
    koutDelBuffer(out.resval.rstring);
    // The current layer is the drawing's own setting.
    EXPECT_EQ(db()->clayer(), [&] {
        KoDbLayerTable* layers = nullptr;
        KoDbObjectId id;
        db()->getLayerTable(layers, KoDb::kForRead);
        layers->getAt(L"A-WALL", id);
        layers->close();
        return id;
    }());
    EXPECT_EQ(koedGetVar(L"NOSUCHVAR", &out), -5001);
    EXPECT_EQ(koedGetVar(nullptr, &out), -5001);
}

TEST_F(SysVars, NegativeShortsComeBackSigned)
{
    resbuf v = shortValue(-1);
    ASSERT_EQ(koedSetVar(L"ERRNO", &v), 5100);
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"ERRNO", &out), 5100);
    EXPECT_EQ(out.resval.rint, -1);
}

TEST_F(SysVars, ReactorsHearChangesOfAcceptedValuesOnly)
{
    struct Watch : KoEditorReactor {
        std::vector<std::wstring> seen;
        void sysVarWillChange(const wchar_t* n) override { seen.push_back(L"will " + std::wstring(n)); }
        void sysVarChanged(const wchar_t* n, bool ok) override
        {
            seen.push_back(L"changed " + std::wstring(n) + (ok ? L" ok" : L" failed"));
        }
    } w;
    koedEditor()->addReactor(&w);
    resbuf good = shortValue(0), bad = shortValue(99);
    EXPECT_EQ(koedSetVar(L"pickfirst", &good), 5100);
    EXPECT_EQ(koedSetVar(L"PICKFIRST", &bad), -5001);
    EXPECT_EQ(w.seen, (std::vector<std::wstring>{L"will PICKFIRST", L"changed PICKFIRST ok"}));
}

TEST_F(SysVars, DocumentVariablesFollowTheCurrentDocument)
{
    KoApDocument* first = doc();
    resbuf one = shortValue(3);
    ASSERT_EQ(koedSetVar(L"CVPORT", &one), 5100);
    resbuf pf = shortValue(1);
    ASSERT_EQ(koedSetVar(L"PREVIEWFILTER", &pf), 5100); // a session setting
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    ASSERT_NE(doc(), first);
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"CVPORT", &out), 5100);
    EXPECT_EQ(out.resval.rint, 2);
    ASSERT_EQ(koedGetVar(L"PREVIEWFILTER", &out), 5100);
    EXPECT_EQ(out.resval.rint, 1);
    ASSERT_EQ(kodocManager()->setCurDocument(first), Kova::eOk);
    ASSERT_EQ(koedGetVar(L"CVPORT", &out), 5100);
    EXPECT_EQ(out.resval.rint, 3);
}

} // namespace

namespace {

TEST_F(SysVars, DrawingVariablesLiveInTheDrawing)
{
    resbuf u = shortValue(4);
    ASSERT_EQ(koedSetVar(L"LUNITS", &u), 5100);
    EXPECT_EQ(db()->lunits(), 4);
    ASSERT_EQ(db()->setLtscale(2.5), Kova::eOk);
    // A header variable the editor does not list itself is still a variable of the drawing.
    resbuf out{};
    ASSERT_EQ(koedGetVar(L"LTSCALE", &out), 5100);
    EXPECT_EQ(out.restype, KoRt::kReal);
    EXPECT_DOUBLE_EQ(out.resval.rreal, 2.5);
    // Another drawing has its own.
    ASSERT_EQ(kodocManager()->appContextNewDocument(nullptr), Kova::eOk);
    ASSERT_EQ(koedGetVar(L"LUNITS", &out), 5100);
    EXPECT_EQ(out.resval.rint, 2);
}

} // namespace
