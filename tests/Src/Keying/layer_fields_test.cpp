// Component fields, descriptive fields with their description trees, and whole standards:
// delimiters, value tests, renumbering and the archive forms.
#include "../App/AppSession.h"
#include "Keying/KoOxaUkLayerStandard.h"
#include "win/CArchive.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class LayerFieldsTest : public AppSession {
protected:
    void SetUp() override
    {
        AppSession::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(start(), KoRx::kRetOK);
    }
};

using Field = KoOxaUkLayerComponentField;

// Stores the object and loads it into another, with the schema given to the loader.
template <class T>
void roundTrip(T& from, T& to, UINT schema)
{
    CMemFile memory;
    {
        CArchive out(&memory, CArchive::store);
        from.Serialize(out);
        out.Close();
    }
    memory.SeekToBegin();
    CArchive in(&memory, CArchive::load);
    in.SetObjectSchema(schema);
    to.Serialize(in);
}

std::wstring text(const OxaRmCString& s) { return s.GetString(); }

} // namespace

TEST_F(LayerFieldsTest, DelimiterGoesOnEveryAlternativeAndComesOffAgain)
{
    struct Case {
        const wchar_t* plain;
        wchar_t delimiter;
        const wchar_t* stored;
    } cases[] = {
        {L"A*,B*", L'-', L"-A*,-B*"},
        {L"", L'-', L"-"},
        {L"A*", L'.', L"`.A*"},
        {L"A*,B", L'.', L"`.A*,.B"},
        {L"A`,B", L'-', L"-A`,B"}, // an escaped comma is no alternative
        {L"AB", 0, L"AB"},
    };
    for (const Case& c : cases) {
        OxaRmCString s(c.plain);
        Field::attachDelimiter(s, c.delimiter);
        EXPECT_EQ(text(s), c.stored) << c.plain;
        Field::detachDelimiter(s, c.delimiter);
        EXPECT_EQ(text(s), c.plain) << c.plain;
    }
    OxaRmCString none(L"AB");
    Field::detachDelimiter(none, L'-');
    EXPECT_EQ(text(none), L"AB");
}

TEST_F(LayerFieldsTest, SettersKeepTheDelimiterOnTextsAndWidth)
{
    Field f;
    EXPECT_EQ(text(f.name()), text(oxalayer::moduleString(11812)));
    EXPECT_FALSE(f.name().IsEmpty());
    EXPECT_EQ(f.getDisplayMaxWidth(), 1u);

    f.setDelimiter(L'-');
    EXPECT_EQ(text(f.wildMatchText()), L"-*");
    EXPECT_EQ(text(f.defaultValue()), L"-A");
    EXPECT_EQ(f.maxWidth(), 2u);
    EXPECT_EQ(f.getDisplayMaxWidth(), 1u);
    f.setMaxWidth(3);
    EXPECT_EQ(f.maxWidth(), 4u);
    f.setDelimiter(L'_'); // changing one delimiter for another keeps the width
    EXPECT_EQ(text(f.wildMatchText()), L"_*");
    EXPECT_EQ(f.maxWidth(), 4u);
    f.setDelimiter(0);
    EXPECT_EQ(text(f.wildMatchText()), L"*");
    EXPECT_EQ(text(f.defaultValue()), L"A");
    EXPECT_EQ(f.maxWidth(), 3u);

    Field dot;
    dot.setWildMatchText(L"A*");
    dot.setDelimiter(L'.');
    EXPECT_EQ(text(dot.wildMatchText()), L"`.A*");
    EXPECT_EQ(text(dot.getDisplayWCMatchText()), L"A*");

    Field empty;
    empty.setDelimiter(L'-');
    empty.setWildMatchText(L"");
    EXPECT_EQ(text(empty.wildMatchText()), L"-");
    OxaRmCString nothing;
    empty.ensureDelimiter(nothing);
    EXPECT_TRUE(nothing.IsEmpty());
    OxaRmCString twice(L"-AB");
    empty.ensureDelimiter(twice);
    EXPECT_EQ(text(twice), L"-AB");
}

TEST_F(LayerFieldsTest, ValuesAreTestedByWidthAndPatternIgnoringCase)
{
    Field f;
    f.setDelimiter(L'-');
    f.setWildMatchText(L"A*");
    f.setMaxWidth(3);
    f.setFixedWidth(false);
    struct Case {
        const wchar_t* value;
        bool fixed;
        bool matches;
    } cases[] = {
        {L"-ab", false, true},   {L"-ab", true, false}, {L"-abc", true, true}, {L"-abcd", false, false},
        {L"-b", false, false},   {L"ab", false, false}, {nullptr, false, false},
    };
    for (const Case& c : cases) {
        f.setFixedWidth(c.fixed);
        EXPECT_EQ(f.textMatches(c.value), c.matches) << (c.value ? c.value : L"(null)") << " fixed " << c.fixed;
    }
    Field open;
    open.setWildMatchText(L"");
    open.setFixedWidth(false);
    EXPECT_TRUE(open.textMatches(nullptr));
    open.setFixedWidth(true);
    EXPECT_FALSE(open.textMatches(nullptr));
}

TEST_F(LayerFieldsTest, AssignmentKeepsTheTargetsNameAndArchiveFollowsTheSchema)
{
    Field source;
    source.setName(L"Major");
    source.setDelimiter(L'-');
    source.setMaxWidth(4);
    source.setOptional(true);
    source.setMustMatchDescription(true);
    source.setDefaultValue(L"WALL");

    Field target;
    target.setName(L"");
    target = source;
    EXPECT_EQ(text(target.name()), text(oxalayer::moduleString(11812)));
    EXPECT_EQ(text(source.name()), L"Major");
    EXPECT_EQ(target.maxWidth(), 5u);
    EXPECT_EQ(text(target.defaultValue()), L"-WALL");

    Field full, three, old;
    roundTrip(source, full, Field::kSchema);
    EXPECT_EQ(text(full.name()), L"Major");
    EXPECT_EQ(full.maxWidth(), 5u);
    EXPECT_EQ(full.delimiter(), L'-');
    EXPECT_EQ(text(full.defaultValue()), L"-WALL");
    EXPECT_TRUE(full.optional());
    EXPECT_TRUE(full.mustMatchDescription());
    roundTrip(source, three, 3);
    EXPECT_EQ(text(three.defaultValue()), L"-WALL");
    EXPECT_FALSE(three.mustMatchDescription());
    // An archive at an older schema holds only the first items; the rest is read as missing.
    CMemFile memory;
    {
        CArchive out(&memory, CArchive::store);
        source.Serialize(out);
    }
    memory.SeekToBegin();
    CArchive in(&memory, CArchive::load);
    old.Serialize(in); // no schema known: items 1 to 6 only
    EXPECT_TRUE(old.defaultValue().IsEmpty());
    EXPECT_EQ(old.maxWidth(), 5u);

    Field wide, back;
    wide.setDelimiter(static_cast<wchar_t>(0x2014));
    roundTrip(wide, back, Field::kSchema);
    EXPECT_NE(back.delimiter(), static_cast<wchar_t>(0x2014)) << "one byte only";
}

TEST_F(LayerFieldsTest, DescriptionTreesLookUpIgnoringCaseAndFollowPaths)
{
    LayerFieldDescription root;
    LayerFieldDescription* a = root.setDescription(L"A", L"Architecture");
    a->setDescription(L"B", L"Below");
    root.setDescription(L"x", L"lower");
    root.setDescription(L"X", L"upper");
    EXPECT_EQ(text(root.lookup(L"x")->description()), L"upper") << "the key entered last";
    EXPECT_EQ(root.entries().size(), 3u);

    OxaRmCString path[] = {L"a", L"b"};
    EXPECT_TRUE(root.exists(path, 1));
    EXPECT_TRUE(root.exists(path, 0));
    OxaRmCString missing[] = {L"A", L"C"};
    EXPECT_FALSE(root.exists(missing, 1));
    OxaRmCString empty[] = {L"", L"B"};
    EXPECT_FALSE(root.exists(empty, 1));
    EXPECT_FALSE(root.exists(nullptr, 0));

    // Removing one of two keys equal but for case leaves the other findable.
    LayerFieldDescription* upper = root.lookup(L"X");
    root.removeKey(L"X");
    delete upper;
    ASSERT_NE(root.lookup(L"X"), nullptr);
    EXPECT_EQ(text(root.lookup(L"X")->description()), L"lower");

    LayerFieldDescription* copy = root.copy();
    root.removeAllDescriptions();
    OxaRmCString kept[] = {L"A", L"B"};
    EXPECT_TRUE(copy->exists(kept, 1));
    delete copy;

    LayerFieldDescription* nodes[2] = {new LayerFieldDescription(L"one"), nullptr};
    nodes[0]->setDescription(L"K", L"key");
    CMemFile memory;
    {
        CArchive out(&memory, CArchive::store);
        SerializeElements(out, nodes, 2);
    }
    memory.SeekToBegin();
    LayerFieldDescription* loaded[2] = {nullptr, reinterpret_cast<LayerFieldDescription*>(1)};
    CArchive in(&memory, CArchive::load);
    SerializeElements(in, loaded, 2);
    ASSERT_NE(loaded[0], nullptr);
    EXPECT_EQ(text(loaded[0]->description()), L"one");
    EXPECT_NE(loaded[0]->lookup(L"k"), nullptr);
    EXPECT_EQ(loaded[1], nullptr);
    delete loaded[0];
    delete nodes[0];
}

TEST_F(LayerFieldsTest, SubFieldsInsertAndRemoveTreeLevels)
{
    KoOxaUkLayerDescriptiveField f;
    EXPECT_EQ(f.numFields(), 0);
    EXPECT_EQ(f.subField(0), 0);
    f.insertSubFieldAt(0, 0, nullptr);
    f.insertSubFieldAt(1, 1, nullptr);
    f.insertSubFieldAt(2, 2, nullptr);
    EXPECT_EQ(f.subField(5), 0);
    LayerFieldDescription* a = f.descriptionMap().setDescription(L"A", L"a");
    a->setDescription(L"-1", L"one")->setDescription(L"X", L"x");
    a->setDescription(L"-2", L"two")->setDescription(L"Y", L"y");

    // Deleting component 1 keeps what was under its default value and renumbers the rest.
    f.componentDeleted(1, L"-2");
    ASSERT_EQ(f.numFields(), 2);
    EXPECT_EQ(f.subField(0), 0);
    EXPECT_EQ(f.subField(1), 1);
    OxaRmCString kept[] = {L"A", L"Y"};
    EXPECT_TRUE(f.descriptionMap().exists(kept, 1));
    OxaRmCString gone[] = {L"A", L"X"};
    EXPECT_FALSE(f.descriptionMap().exists(gone, 1));

    // A new level at depth 1 puts every node's entries under the key given.
    f.insertSubFieldAt(1, 3, L"-N");
    ASSERT_EQ(f.numFields(), 3);
    EXPECT_EQ(f.subField(1), 3);
    OxaRmCString deeper[] = {L"A", L"-N", L"Y"};
    EXPECT_TRUE(f.descriptionMap().exists(deeper, 2));

    f.componentAdded(2);
    EXPECT_EQ(f.subField(0), 0);
    EXPECT_EQ(f.subField(1), 4);
    EXPECT_EQ(f.subField(2), 1);

    KoOxaUkLayerDescriptiveField full;
    for (int i = 0; i < 40; ++i)
        full.insertSubFieldAt(full.numFields(), i, nullptr);
    EXPECT_EQ(full.numFields(), 31);
}

TEST_F(LayerFieldsTest, DescriptionSpecificationFollowsDescriptiveFields)
{
    DescriptionSpecification spec;
    spec.add(L"a", 0);
    spec.add(L"b", 1);
    spec.add(L"c", 2);
    spec.descriptiveDeleted(1);
    ASSERT_EQ(spec.size(), 2);
    EXPECT_EQ(spec.field(0), 0);
    EXPECT_EQ(spec.field(1), 1);
    EXPECT_EQ(text(spec.priorText(1)), L"c");
    spec.descriptiveAdded(0);
    EXPECT_EQ(spec.field(0), 1);
    DescriptionSpecification copy = spec;
    spec.clearAll();
    DescriptionSpecification::XItr it(&copy);
    it.restart();
    ASSERT_NE(it.next(), nullptr);
    EXPECT_EQ(it.getFieldIndex(), 1);
    ASSERT_NE(it.next(), nullptr);
    EXPECT_EQ(it.next(), nullptr);
}

TEST_F(LayerFieldsTest, StandardRenumbersSubFieldsAndRefusesToLoseItsLastFields)
{
    KoOxaUkLayerStandard s(db());
    EXPECT_EQ(s.numComponentFields(), 1);
    EXPECT_EQ(s.numDescriptiveFields(), 1);
    EXPECT_EQ(text(s.componentField(0)->name()), text(oxalayer::moduleString(11715)));
    KoOxaUkLayerStandard::ComponentArray all;
    EXPECT_EQ(s.buildComponentFieldArray(all), 0);

    EXPECT_FALSE(s.deleteComponentField(0));
    EXPECT_FALSE(s.deleteDescriptiveField(0));
    EXPECT_NE(log().find(text(oxalayer::moduleString(11750))), std::wstring::npos);

    s.newComponentFieldAt(1);
    KoOxaUkLayerDescriptiveField* d = s.descriptiveField(0);
    d->setName(L"Major");
    d->insertSubFieldAt(0, 0, nullptr);
    d->insertSubFieldAt(1, 1, nullptr);
    s.newComponentFieldAt(0);
    EXPECT_EQ(d->subField(0), 1);
    EXPECT_EQ(d->subField(1), 2);
    EXPECT_EQ(s.find(L"MAJOR"), 0);
    EXPECT_EQ(s.find(L"Minor"), -1);

    // A component used twice is listed twice; one used by no field is not listed.
    KoOxaUkLayerDescriptiveField* e = s.newDescriptiveFieldAt(1);
    e->insertSubFieldAt(0, 1, nullptr);
    EXPECT_EQ(s.buildComponentFieldArray(all), 3);
    EXPECT_EQ(all[0], s.componentField(1));
    EXPECT_EQ(all[2], s.componentField(1));

    KoOxaUkLayerStandard* copy = new KoOxaUkLayerStandard(s);
    KoOxaUkLayerStandard second(db());
    second = *copy;
    delete copy;
    EXPECT_EQ(second.numComponentFields(), 3);
    EXPECT_EQ(second.descriptiveField(0)->subField(1), 2);
    EXPECT_NE(second.componentField(0), s.componentField(0));
}

TEST_F(LayerFieldsTest, InputValidationRekeysTheFirstLevel)
{
    KoOxaUkLayerStandard s(db());
    s.componentField(0)->setDelimiter(L'-');
    KoOxaUkLayerDescriptiveField* d = s.descriptiveField(0);
    d->insertSubFieldAt(0, 0, nullptr);
    d->descriptionMap().setDescription(L"A", L"Walls");
    d->descriptionMap().setDescription(L"B", L"");
    d->descriptionMap().setDescription(L"-C", L"kept");
    s.postInputValidate();
    const LayerFieldDescription& root = d->descriptionMap();
    ASSERT_NE(root.lookup(L"-A"), nullptr);
    EXPECT_EQ(text(root.lookup(L"-A")->description()), L"Walls");
    EXPECT_EQ(root.lookup(L"A"), nullptr);
    EXPECT_EQ(root.lookup(L"B"), nullptr);
    EXPECT_EQ(root.lookup(L"-B"), nullptr);
    EXPECT_NE(root.lookup(L"-C"), nullptr);
}

TEST_F(LayerFieldsTest, OlderStandardsMoveEachDelimiterToTheNextComponent)
{
    KoOxaUkLayerStandard s(db());
    s.newComponentFieldAt(1);
    s.componentField(0)->setDelimiter(L'-');
    ASSERT_EQ(s.componentField(0)->maxWidth(), 2u);
    s.update14to15();
    const KoOxaUkLayerComponentField* first = s.componentField(0);
    const KoOxaUkLayerComponentField* second = s.componentField(1);
    EXPECT_EQ(first->delimiter(), 0);
    EXPECT_EQ(first->maxWidth(), 2u);
    EXPECT_EQ(second->delimiter(), L'-');
    EXPECT_EQ(text(second->wildMatchText()), L"-*");
    EXPECT_EQ(text(second->defaultValue()), L"-A");
    EXPECT_EQ(second->maxWidth(), 1u);
}

TEST_F(LayerFieldsTest, DamagedArchiveLeavesTheNameAndNoFields)
{
    KoOxaUkLayerStandard s(db());
    s.setName(L"Office");
    s.newComponentFieldAt(1);
    CMemFile memory;
    {
        CArchive out(&memory, CArchive::store);
        s.Serialize(out);
    }
    const auto length = static_cast<UINT>(memory.GetLength());
    memory.SetLength(length - 3);
    memory.SeekToBegin();
    KoOxaUkLayerStandard loaded(db());
    CArchive in(&memory, CArchive::load);
    loaded.Serialize(in);
    EXPECT_TRUE(loaded.lastLoadFailed());
    EXPECT_EQ(text(loaded.name()), L"Office");
    EXPECT_EQ(loaded.numComponentFields(), 0);
    EXPECT_EQ(loaded.numDescriptiveFields(), 0);
    EXPECT_NE(log().find(text(oxalayer::moduleString(11743))), std::wstring::npos);
}
