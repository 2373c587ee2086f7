// Display properties file their components (name, kind, visibility) and read back only what
// was whole: a short or damaged record leaves the object as it was.
#include "HostSession.h"
#include "OxaDbDispProps.h"
#include "db/KoDbMemoryFiler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kohost::KoDbMemoryFiler;

class DispPropsTest : public HostSession {};

// The components as (name, is a hatch, visible, belongs to the object).
std::vector<std::tuple<std::wstring, bool, bool, bool>> describe(const OxaDbDispProps& p)
{
    OxaRmCStringArray names;
    KoArray<OxaDispComp*> comps;
    p.getApplicableDisplayComponents(names, comps);
    std::vector<std::tuple<std::wstring, bool, bool, bool>> out;
    for (int i = 0; i < comps.length(); ++i)
        out.emplace_back(names[i].GetString(), OxaDispCompHatch::cast(comps[i]) != nullptr, comps[i]->isVisible(),
                         comps[i]->dbParent() == &p);
    return out;
}

TEST_F(DispPropsTest, ComponentsRoundTripAndShortRecordsChangeNothing)
{
    OxaDbDispProps props;
    auto* hatch = new OxaDispCompHatch;
    hatch->setIsVisible(false);
    ASSERT_EQ(props.addDisplayComponent(L"Body", new OxaDispComp), Kova::eOk);
    ASSERT_EQ(props.addDisplayComponent(L"Hatch", hatch), Kova::eOk);
    EXPECT_EQ(props.addDisplayComponent(L"None", nullptr), Kova::eNullObjectPointer);
    EXPECT_EQ(props.addDisplayComponent(L"Again", hatch), Kova::eInvalidInput);
    EXPECT_EQ(props.componentAt(2), nullptr);

    KoDbMemoryFiler out(db());
    ASSERT_EQ(props.dwgOutFields(&out), Kova::eOk);
    const std::vector<std::uint8_t> bytes(out.data(), out.data() + out.size());

    OxaDbDispProps read;
    KoDbMemoryFiler in(db(), KoDb::kCopyFiler, bytes.data(), bytes.size());
    ASSERT_EQ(read.dwgInFields(&in), Kova::eOk);
    EXPECT_EQ(describe(read), describe(props));
    EXPECT_EQ(describe(read).size(), 2u);

    // Every shorter record is refused and the components read before stay.
    for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
        KoDbMemoryFiler cut(db(), KoDb::kCopyFiler, bytes.data(), n);
        EXPECT_NE(read.dwgInFields(&cut), Kova::eOk) << n;
        EXPECT_EQ(describe(read).size(), 2u) << n;
    }
}

} // namespace
