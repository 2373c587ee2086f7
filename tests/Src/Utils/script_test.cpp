// The module's script functions: defined in every document it works in, answering typed
// arguments and ignoring wrong ones.
#include "UtilsFixture.h"
#include "KoText.h"
#include "OxaDbGeo.h"
#include "db/KoDbDatabase.h"
#include "ed/KoEdScript.h"
#include "kodb.h"
#include "rx/KoRxDynamicLinker.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The module loaded as the host loads it, so that every document hears of it.
class ScriptTest : public UtilsSession {
protected:
    void SetUp() override
    {
        UtilsSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(korxDynamicLinker()->loadModule(kohost::fromUtf8(OXACORE_MODULE).c_str()));
    }
    void TearDown() override
    {
        KoRxDynamicLinker* linker = korxDynamicLinker();
        linker->unlockApplication(linker->appIdOf(L"OxaCore"));
        linker->unloadModule(L"OxaCore");
        UtilsSession::TearDown();
    }

    static bool defined(const std::wstring& expr)
    {
        std::wstring error;
        koutRelRb(kohost::evaluateScript(expr, error));
        return error.empty();
    }

    static std::wstring value(const std::wstring& expr)
    {
        std::wstring error;
        resbuf* rb = kohost::evaluateScript(expr, error);
        std::wstring text = error.empty() ? kohost::scriptValueText(rb) : L"error: " + error;
        koutRelRb(rb);
        return text;
    }

    // A located object in model space held by a line that is then erased.
    KoDbObjectId geoWithLostHolder()
    {
        const KoDbObjectId holder = addLine({0, 0, 0}, {1, 0, 0});
        const KoDbObjectId geo = appendEntity(db()->modelSpaceId(), new OxaDbGeoSymbol);
        {
            KoDbObjectPointer<OxaDbGeo> g(geo, KoDb::kForWrite);
            EXPECT_EQ(g->addHolder(holder), Kova::eOk);
        }
        KoDbObjectPointer<KoDbEntity>(holder, KoDb::kForWrite)->erase();
        return geo;
    }

    static size_t references(const KoDbObjectId& geo)
    {
        std::map<KoDbObjectId, int> refs;
        KoDbObjectPointer<OxaDbGeo> g(geo, KoDb::kForRead);
        g->getReferencedObjects(refs, 0);
        return refs.size();
    }
};

TEST_F(ScriptTest, FunctionsAreDefinedInEveryDocument)
{
    KoApDocument* first = doc();
    EXPECT_EQ(value(L"(OxaDisplayConfigCurrent)"), L"nil") << "a drawing without display configurations";
    EXPECT_TRUE(defined(L"(wuv_endcheckin_message 1)"));
    KoApDocument* second = openSecondDocument();
    EXPECT_EQ(value(L"(OxaDisplayConfigCurrent)"), L"nil");
    EXPECT_TRUE(defined(L"(wuv_endcheckin_message 1)"));

    // Closing one document takes its functions, not those of the document worked in.
    ASSERT_EQ(kodocManager()->activateDocument(first), Kova::eOk);
    ASSERT_EQ(kodocManager()->closeDocument(second), Kova::eOk);
    EXPECT_EQ(kodocManager()->curDocument(), first);
    EXPECT_EQ(value(L"(OxaDisplayConfigCurrent)"), L"nil");
}

TEST_F(ScriptTest, CheckInRepairsTheLocatedObjectsOfTheNamedDrawing)
{
    const KoDbObjectId geo = geoWithLostHolder();
    ASSERT_EQ(references(geo), 1u);
    const std::int32_t table = koedObjectIdToInt(db()->blockTableId());
    const std::int32_t line = koedObjectIdToInt(addLine({5, 5, 0}, {6, 5, 0}));
    ASSERT_NE(table, 0);
    ASSERT_NE(table, line);

    // The id travels as a 32-bit integer (5010); typed numbers this small are 16-bit ones.
    const auto putLong = [](const wchar_t* symbol, std::int32_t v) {
        resbuf rb{};
        rb.restype = KoRt::kLong;
        rb.resval.rlong = v;
        ASSERT_EQ(koedPutSym(symbol, &rb), KoRes::kNorm);
    };
    putLong(L"TABLEID", table);
    putLong(L"LINEID", line);
    putLong(L"NOID", 99999);

    // Arguments that are not a block table's id change nothing.
    const std::wstring ignored[] = {
        L"(wuv_endcheckin_message)",
        L"(wuv_endcheckin_message \"" + std::to_wstring(table) + L"\")",
        L"(wuv_endcheckin_message " + std::to_wstring(table) + L")",
        L"(wuv_endcheckin_message " + std::to_wstring(table) + L".0)",
        L"(wuv_endcheckin_message LINEID)",
        L"(wuv_endcheckin_message NOID)",
    };
    for (const std::wstring& call : ignored) {
        EXPECT_TRUE(defined(call)) << kohost::toUtf8(call) << " " << kohost::toUtf8(value(call));
        EXPECT_EQ(references(geo), 1u) << kohost::toUtf8(call);
    }

    EXPECT_TRUE(defined(L"(wuv_endcheckin_message TABLEID)"));
    EXPECT_EQ(references(geo), 0u) << "the erased holder is let go";
}

TEST_F(ScriptTest, IntegerIdsNameObjectsOnlyWhileTheirDrawingIsOpen)
{
    EXPECT_EQ(koedObjectIdToInt(KoDbObjectId()), 0);
    EXPECT_TRUE(koedIntToObjectId(0).isNull());
    const KoDbObjectId line = addLine({0, 0, 0}, {1, 0, 0});
    const std::int32_t n = koedObjectIdToInt(line);
    EXPECT_EQ(koedObjectIdToInt(line), n) << "one number per object";
    EXPECT_EQ(koedIntToObjectId(n), line);
    EXPECT_TRUE(koedIntToObjectId(n + 1).isNull());
    EXPECT_TRUE(koedIntToObjectId(-n).isNull());

    // An object of a drawing without a document is not reached through its number.
    auto* loose = new KoDbDatabase(true, true);
    const std::int32_t m = koedObjectIdToInt(loose->blockTableId());
    EXPECT_NE(m, 0);
    EXPECT_TRUE(koedIntToObjectId(m).isNull());
    delete loose;
    EXPECT_TRUE(koedIntToObjectId(m).isNull());
}

} // namespace
