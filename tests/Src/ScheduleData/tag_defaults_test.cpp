// The schedule-tag defaults a document remembers for its tagging commands.
#include "../App/ReactSession.h"

#include "ScheduleData/OxaDocumentDataTagCreate.h"

namespace {

class TagDefaultsTest : public ReactSession {};

TEST_F(TagDefaultsTest, EachDocumentKeepsItsOwnDefaultsUntilInit)
{
    OxaDocumentDataTagCreate* tags = data()->dataTagCreate();
    ASSERT_NE(tags, nullptr);
    // These are the values of a fresh document, and init() has to bring back the same ones.
    EXPECT_EQ(tags->getDimStyleName(), L"CURRENT");
    EXPECT_EQ(tags->getLeaderType(), OxaDocumentDataTagCreate::kStraight);
    EXPECT_TRUE(tags->getPropertySetNames().IsEmpty());

    OxaRmCStringArray names;
    names.Add(L"RoomObjects");
    names.Add(L"DoorObjects");
    tags->setPropertySetNames(names);
    // Added to the caller's array after it was handed over, so the list kept must still have two
    // names.
    names.Add(L"Later");
    // If the getter hands out the list itself, a setter that emptied its list before copying would
    // lose both names here.
    tags->setPropertySetNames(tags->getPropertySetNames()); // its own list: kept as it is
    tags->setLeaderType(OxaDocumentDataTagCreate::kSpline);
    tags->setMvBlockName(L"Room_Tag");
    tags->setPropertySetDwg(L"Schedules.dwg");
    tags->setDimStyleName(L"Annotative");
    ASSERT_EQ(tags->getPropertySetNames().GetSize(), 2) << "a copy of the list, not the caller's";
    EXPECT_EQ(tags->getPropertySetNames()[1], L"DoorObjects");
    EXPECT_EQ(tags->getMvBlockName(), L"Room_Tag");

    // Puts each value back, not just the names. The dimension style returns to CURRENT, not to an
    // empty string.
    tags->init();
    EXPECT_TRUE(tags->getPropertySetNames().IsEmpty());
    EXPECT_TRUE(tags->getMvBlockName().IsEmpty() && tags->getPropertySetDwg().IsEmpty());
    EXPECT_EQ(tags->getLeaderType(), OxaDocumentDataTagCreate::kStraight);
    EXPECT_EQ(tags->getDimStyleName(), L"CURRENT");
}

} // namespace
