// Putting objects on keyed layers with override values for that object alone.
#include "../Keying/LayerStandardSession.h"

#include "App/OxaCoreServices.h"
#include "KoText.h"
#include "App/OxaDatabaseDataOxaCore.h"
#include "Keying/OxaLayerKeyAPI.h"
#include "OxaDbLayerKeyStyle.h"
#include "OxaDbUtils.h"
#include "OxaDbVarsDwgSetup.h"
#include "Utils/OxauLayerKey.h"
#include "db/KoDbDictionary.h"
#include "db/KoDbObjectPointer.h"
#include "kodb.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the array into a vector of strings so that gtest can compare whole lists and print both
// sides when they differ.
std::vector<std::wstring> texts(const OxaRmCStringArray& a)
{
    std::vector<std::wstring> v;
    for (int i = 0; i < a.GetSize(); ++i)
        v.push_back(a[i].GetString());
    return v;
}

TEST(LayerKeyText, KeyAndPositionalValues)
{
    // The key ends at the colon and the values are split at the commas. "WALL:A,,B" keeps its
    // empty middle value, because a value's position decides which field it goes to. "WALL" alone
    // gives no value, while "WALL:" gives one empty value.
    const struct {
        const wchar_t* text;
        const wchar_t* key;
        std::vector<std::wstring> values;
    } cases[] = {
        {L"WALL", L"WALL", {}},
        {L"WALL:A,,B", L"WALL", {L"A", L"", L"B"}},
        {L"WALL:", L"WALL", {L""}},
        {L":A", L"", {L"A"}},
    };
    for (const auto& c : cases) {
        OxaRmCString key;
        OxaRmCStringArray values;
        Oxau::extractLayerKeyOverrides(OxaRmCString(c.text), key, values);
        EXPECT_STREQ(key.GetString(), c.key) << kohost::toUtf8(c.text);
        EXPECT_EQ(texts(values), c.values) << kohost::toUtf8(c.text);
    }
    OxaRmCString key(L"kept");
    OxaRmCStringArray values;
    values.Add(OxaRmCString(L"x"));
    // An empty text touches neither output: the key stays "kept", and the array still holds x when
    // the next call adds y behind it.
    Oxau::extractLayerKeyOverrides(OxaRmCString(), key, values);
    EXPECT_STREQ(key.GetString(), L"kept");
    Oxau::extractLayerKeyOverrides(OxaRmCString(L"DOOR:y"), key, values);
    EXPECT_EQ(texts(values), (std::vector<std::wstring>{L"x", L"y"})) << "values are appended";
}

class LayerKeyOverrideTest : public LayerStandardSession {
protected:
    void SetUp() override
    {
        LayerStandardSession::SetUp();
        if (HasFatalFailure())
            return;
        useOfficeKeys({OxaLayerKeyDefinition(L"WALL", L"A-WALL", {L"Minor", L"Status"})}, true);
        m_line = addLine();
    }

    KoDbObjectId addLine()
    {
        auto* line = new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0));
        line->setDatabaseDefaults(db());
        return appendEntity(db()->currentSpaceId(), line);
    }

    std::wstring layerOf(KoDbObjectId id)
    {
        // An object that does not open reads as "?", so the comparison fails with a visible value
        // instead of using an unopened pointer.
        KoDbObjectPointer<KoDbEntity> e(id, KoDb::kForRead);
        return e.openStatus() == Kova::eOk ? e->layer() : L"?";
    }

    std::wstring storedOverride(const wchar_t* field)
    {
        OxaRmCString value;
        // Reads from the style "Keys" whatever style the test passed to place, which shows whether
        // a drag of values left anything behind there.
        EXPECT_EQ(OxaLayerKeyAPI(db(), true).layerKeyOverride(L"Keys", field, value), Kova::eOk);
        return value.GetString();
    }

    void place(const wchar_t* style, const wchar_t* text)
    {
        // Both outputs start fresh on each call, since the extraction appends to the array it is
        // given.
        OxaRmCString key;
        OxaRmCStringArray values;
        Oxau::extractLayerKeyOverrides(OxaRmCString(text), key, values);
        Oxau::setLayerFromLayerKeyAndLayerKeyOverrides(m_line, OxaRmCString(style), key, values);
    }

    KoDbObjectId m_line;
};

TEST_F(LayerKeyOverrideTest, ValuesOverrideFieldsForThisObjectOnly)
{
    // Discipline, Major, Minor, Status.
    place(L"KEYS", L"WALL:,,FULL");
    // The two empty values skip Discipline and Major, so FULL lands in the third field, Minor. The
    // style is asked for as "KEYS" and still matches "Keys".
    EXPECT_EQ(layerOf(m_line), L"A-WALL-FULL");
    EXPECT_EQ(storedOverride(L"Minor"), L"") << "the override is gone afterwards";

    place(L"Keys", L"WALL");
    EXPECT_EQ(layerOf(m_line), L"A-WALL") << "a key alone";
}

TEST_F(LayerKeyOverrideTest, OverridesTheStyleHasAreKept)
{
    ASSERT_EQ(OxaLayerKeyAPI(db(), true).setLayerKeyOverride(L"Keys", L"Status", L"E"), Kova::eOk);
    // By position PART goes to Minor and N to Status, where the stored E wins. The fifth and sixth
    // values have no field.
    place(L"Keys", L"WALL:,,PART,N,extra,more");
    EXPECT_EQ(layerOf(m_line), L"A-WALL-PART-E") << "the style's Status wins; values past the fields are ignored";
    // The override was set as E and reads back with its separator in front.
    EXPECT_EQ(storedOverride(L"Status"), L"-E");
    EXPECT_EQ(storedOverride(L"Minor"), L"");
}

TEST_F(LayerKeyOverrideTest, AnotherStyleSetsNoOverrideButTheKeyStillApplies)
{
    place(L"Other", L"WALL:,,FULL");
    EXPECT_EQ(layerOf(m_line), L"A-WALL");
    EXPECT_EQ(storedOverride(L"Minor"), L"");

    // The line already lies on A-WALL from the step above, so this check depends on that step
    // having run first.
    place(L"Keys", L"NOSUCHKEY:,,FULL");
    EXPECT_EQ(layerOf(m_line), L"A-WALL") << "a key the style does not define leaves the layer";
    EXPECT_EQ(storedOverride(L"Minor"), L"");
}

} // namespace
