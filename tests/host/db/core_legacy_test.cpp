/*
 * Runs the C-style calls on entity names, result-buffer lists, symbol names and summary
 * information against a drawing built through the object model, and compares what the two sides
 * report. The Legacy fixture sets up a small entity chain whose middle entity owns sub-entities,
 * and its tests reach the same objects by name and by id. The resbuf filer, name validity, repair
 * and summary tests need no such chain and stand on their own. Lists, buffers, info objects and
 * copies that the calls hand out are released by the test that asked for them.
 */
#include "core_fixture.h"

#include "db/KoDbEntityChain.h"

#include <limits>
#include <string>
#include <vector>

namespace {

// An entity that owns sub-entities, as polylines own vertices and references own attributes.
class CoreTestParent : public KoDbEntity {
public:
    KORX_DECLARE(CoreTestParent);
    KoDbObjectIdArray children;
    // Files the base fields, then a count, then that many hard ownership ids. dwgInFields must
    // read in just this order, since nothing in the stream marks where one field ends.
    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* f) const override
    {
        KoDbEntity::dwgOutFields(f);
        f->writeUInt32(static_cast<std::uint32_t>(children.length()));
        for (const KoDbObjectId& id : children)
            f->writeHardOwnershipId(id);
        return f->filerStatus();
    }
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* f) override
    {
        KoDbEntity::dwgInFields(f);
        std::uint32_t n = 0;
        f->readCount(&n);
        // Empties the array first, so that reading into an object that already has children
        // replaces them instead of adding to them.
        children.setLogicalLength(0);
        for (std::uint32_t i = 0; i < n; ++i) {
            KoDbObjectId id;
            f->readHardOwnershipId(&id);
            children.append(id);
        }
        return f->filerStatus();
    }
};

// Holds the ids of a chain in model space, first, parent and last, where the parent's two children
// hang on the parent and not on the block.
class Legacy : public DbCore {
protected:
    // A dot, a parent with two children, another dot.
    void SetUp() override
    {
        DbCore::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a drawing that may not be there.
        if (HasFatalFailure())
            return;
        first = addDot(1);
        KoDbObjectPointer<KoDbBlockTableRecord> ms(db->modelSpaceId(), KoDb::kForWrite);
        auto* p = new CoreTestParent();
        ASSERT_EQ(ms->appendKoDbEntity(parent, p), Kova::eOk);
        for (int i = 0; i < 2; ++i) {
            auto* c = new CoreTestDot();
            c->setDatabaseDefaults(db);
            KoDbObjectId cid;
            ASSERT_EQ(db->addKoDbObject(cid, c), Kova::eOk);
            // The child enters the database without being appended to model space. Its owner and
            // the parent's array are what tie it to the chain.
            c->setOwnerId(parent);
            c->setValue(10 + i);
            c->close();
            p->children.append(cid);
        }
        p->close();
        ms.close();
        last = addDot(2);
    }
    // Starts from the name {0, 0}, which asks for the first entity, and feeds each name found back
    // in until the call no longer returns kNorm. The ids come back in the order met.
    std::vector<KoDbObjectId> walk()
    {
        std::vector<KoDbObjectId> seen;
        kods_name cur = {0, 0}, next;
        while (kodbEntNext(cur, next) == KoRes::kNorm) {
            KoDbObjectId id;
            kodbGetObjectId(id, next);
            seen.push_back(id);
            cur[0] = next[0];
            cur[1] = next[1];
            // A chain that runs in a circle ends here after 11 ids, so the comparison fails
            // instead of the test hanging.
            if (seen.size() > 10)
                break;
        }
        return seen;
    }
    KoDbObjectId first, parent, last;
};

TEST_F(Legacy, EntityChainLeadsThroughSubEntitiesAndOnBehindTheirOwner)
{
    // This refers to the live object's own array. Erasing a child leaves its id in there, so
    // kids[1] still means the second child further down.
    const auto& kids = static_cast<CoreTestParent*>(parent.stub()->object)->children;
    EXPECT_EQ(walk(), (std::vector<KoDbObjectId>{first, parent, kids[0], kids[1], last}));
    {
        KoDbObjectPointer<CoreTestDot> d(kids[0], KoDb::kForWrite);
        d->erase();
    }
    EXPECT_EQ(walk(), (std::vector<KoDbObjectId>{first, parent, kids[1], last}));

    kods_name bad = {0x7fff, 99}, out;
    EXPECT_EQ(kodbEntNext(bad, out), KoRes::kError);
}

TEST_F(Legacy, DataListsComeFromTheDxfFiling)
{
    {
        KoDbObjectPointer<CoreTestDot> d(first, KoDb::kForWrite);
        d->setColorIndex(5);
        kodbRegApp(L"OXA");
        // The arguments are pairs of group code and value, ended by a 0 in place of a code: the
        // application name under 1001, then the integer 42 under 1070.
        resbuf* xd = koutBuildList(1001, L"OXA", 1070, 42, 0);
        d->setXData(xd);
        koutRelRb(xd);
    }
    kods_name name;
    kodbGetKodsName(name, first);
    resbuf* list = kodbEntGet(name);
    ASSERT_NE(list, nullptr);
    std::vector<int> codes;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
        codes.push_back(rb->restype);
    // In order: entity name, type, owner, handle, layer, colour, then the extended data. The steps
    // along rbnext below rely on these positions.
    EXPECT_EQ(codes, (std::vector<int>{-1, 0, 330, 5, 8, 62, 1001, 1070}));
    EXPECT_EQ(std::wstring(list->rbnext->resval.rstring), L"KOTESTDOT");
    KoDbObjectId owner;
    kodbGetObjectId(owner, list->rbnext->rbnext->resval.rlname);
    EXPECT_EQ(owner, db->modelSpaceId());
    EXPECT_EQ(std::wstring(list->rbnext->rbnext->rbnext->resval.rstring), first.handle().ascii());
    resbuf* rb = list;
    while (rb && rb->restype != 62)
        rb = rb->rbnext;
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->resval.rint, 5);
    koutRelRb(list);
    EXPECT_EQ(kodbEntUpd(name), KoRes::kNorm);
    kods_name bad = {0, 12345};
    EXPECT_EQ(kodbEntGet(bad), nullptr);
    EXPECT_EQ(kodbEntUpd(bad), KoRes::kError);
}

TEST_F(Legacy, TableSearchFindsRecordsOfTheWorkingDatabase)
{
    addLayer(L"A-WALL|xref");
    // Table and record are asked for in another case than they are stored in, yet the list gives
    // the layer's name as it was added.
    resbuf* found = kodbTblSearch(L"layer", L"a-wall|XREF");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->restype, 0);
    EXPECT_EQ(std::wstring(found->resval.rstring), L"LAYER");
    bool named = false;
    for (resbuf* rb = found; rb; rb = rb->rbnext)
        named = named || (rb->restype == 2 && std::wstring(rb->resval.rstring) == L"A-WALL|xref");
    EXPECT_TRUE(named);
    koutRelRb(found);
    EXPECT_EQ(kodbTblSearch(L"LAYER", L"missing"), nullptr);
    EXPECT_EQ(kodbTblSearch(L"NOTATABLE", L"0"), nullptr);
    resbuf* ms = kodbTblSearch(L"BLOCK", L"*MODEL_SPACE");
    EXPECT_NE(ms, nullptr);
    koutRelRb(ms);
}

// A real filed under an integer group code (a module's object may write one) is held at the bounds of
// the code's kind instead of converted past them.
TEST(DbResbufFiler, RealsUnderIntegerCodesStayWithinTheirKind)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Code 70 holds 16 bits, 90 holds 32 and 160 holds 64. So 12.7 loses its fraction, 1e10 under
    // 70 stops at 32767, and not-a-number becomes 0, while 4e18 fits under 160 and comes through
    // exactly.
    const struct {
        int code;
        double v;
        long long want;
    } cases[] = {
        {70, 12.7, 12},       {70, -12.7, -12},       {70, 1e10, 32767},         {70, -1e300, -32768},
        {70, nan, 0},         {90, 3e9, 2147483647},  {90, -3e9, -2147483648LL}, {90, nan, 0},
        {160, 1e300, std::numeric_limits<long long>::max()}, {160, -1e19, std::numeric_limits<long long>::min()},
        {160, 4e18, 4000000000000000000LL},
    };
    for (const auto& c : cases) {
        kohost::KoDbResbufDxfFiler f(nullptr);
        ASSERT_EQ(f.writeDouble(c.code, c.v), Kova::eOk);
        // The same value goes in again as text, 12.7 as "12.700000", and must end at the same
        // number. Each case thus yields two buffers.
        f.writeString(c.code, std::to_wstring(c.v));
        resbuf* list = f.release();
        int n = 0;
        for (const resbuf* rb = list; rb; rb = rb->rbnext, ++n) {
            // Each kind of code has its own member of the value, so the one read has to match the
            // code.
            const long long got = c.code == 70 ? rb->resval.rint
                                  : c.code == 90 ? rb->resval.rlong
                                                 : rb->resval.mnLong64;
            EXPECT_EQ(got, c.want) << c.code << " " << c.v << (n ? " as text" : "");
        }
        // Without this count an empty list would pass, as the loop would compare nothing.
        EXPECT_EQ(n, 2);
        koutRelRb(list);
    }
}

TEST(DbSymbolNames, ValidityAndReservedNames)
{
    struct Row {
        const wchar_t* name;
        int pipe;
        int expected;
    };
    // One character more than the 255 to which the repair test below sees a name cut.
    const std::wstring tooLong(256, L'a');
    for (const Row& r : {Row{L"Walls 2", 0, KoRes::kNorm}, Row{L"", 0, KoRes::kError}, Row{L"a<b", 0, KoRes::kError},
                         Row{L"x|y", 0, KoRes::kError}, Row{L"x|y", 1, KoRes::kNorm}, Row{L"a*", 0, KoRes::kError},
                         Row{L"tab\there", 0, KoRes::kError}, Row{tooLong.c_str(), 0, KoRes::kError}})
        EXPECT_EQ(kodbSNValid(r.name, r.pipe), r.expected) << r.name;
    EXPECT_STREQ(kodbGetReservedString(0), L"ByLayer");
    EXPECT_STREQ(kodbGetReservedString(1, true), L"ByBlock");
    EXPECT_EQ(kodbGetReservedString(99), nullptr);
}

TEST_F(DbCore, SymbolServicesRepairWhatNoNameMayHold)
{
    const KoDbSymbolUtilities::Services* services = KoDbSymbolUtilities::servicesPtr106();
    ASSERT_NE(services, nullptr);
    struct Row {
        const wchar_t* name;
        bool pipe;
        Kova::ErrorStatus status;
        const wchar_t* repaired; // null: the name is valid as it is
    };
    // The star stands at position 301, so cutting to 255 characters removes it and no underscore
    // appears in the result.
    const std::wstring tooLong = std::wstring(300, L'a') + L"*";
    for (const Row& r : {Row{L"Brick Wall", false, Kova::eOk, nullptr}, Row{L"a<b>c", false, Kova::eOk, L"a_b_c"},
                         Row{L"x|y", false, Kova::eOk, L"x_y"}, Row{L"x|y", true, Kova::eOk, nullptr},
                         Row{L"tab\there", false, Kova::eOk, L"tab_here"},
                         Row{tooLong.c_str(), false, Kova::eOk, nullptr}, Row{L"", false, Kova::eInvalidInput, nullptr},
                         Row{nullptr, false, Kova::eInvalidInput, nullptr}}) {
        // A pointer that is neither null nor usable shows that the call sets it in every case,
        // also when it refuses the name.
        wchar_t* out = reinterpret_cast<wchar_t*>(1);
        EXPECT_EQ(services->repairSymbolName(out, r.name, r.pipe), r.status);
        // Compares the pointers, not the text: the row holds this very buffer.
        if (r.name == tooLong.c_str()) {
            ASSERT_NE(out, nullptr);
            EXPECT_EQ(std::wstring(out), std::wstring(255, L'a'));
        } else if (r.repaired) {
            ASSERT_NE(out, nullptr) << r.name;
            EXPECT_STREQ(out, r.repaired);
            EXPECT_EQ(kodbSNValid(out, r.pipe), KoRes::kNorm);
        } else {
            EXPECT_EQ(out, nullptr) << (r.name ? r.name : L"(null)");
        }
        koutDelBuffer(out);
    }
}

TEST_F(DbCore, SummaryInformationIsKeptInTheDrawingAndCopiedWithIt)
{
    KoDbDatabaseSummaryInfo* info = nullptr;
    ASSERT_EQ(kodbGetSummaryInfo(db, info), Kova::eOk);
    std::wstring title;
    info->getTitle(title);
    EXPECT_EQ(title, L"");
    info->setTitle(L"Ground floor");
    info->setAuthor(L"Office");
    ASSERT_EQ(info->addCustomSummaryInfo(L"Project", L"P-17"), Kova::eOk);
    // Keys are compared without regard to case, so this is the key just added. The first value
    // stays, as the copy shows below.
    EXPECT_EQ(info->addCustomSummaryInfo(L"PROJECT", L"again"), Kova::eDuplicateKey);
    // The info object is worked on apart from the drawing, and this call stores it there.
    ASSERT_EQ(kodbPutSummaryInfo(info), Kova::eOk);
    delete info;

    KoDbDatabase* copy = nullptr;
    ASSERT_EQ(db->wblock(copy), Kova::eOk);
    ASSERT_EQ(kodbGetSummaryInfo(copy, info), Kova::eOk);
    info->getTitle(title);
    EXPECT_EQ(title, L"Ground floor");
    std::wstring value;
    EXPECT_EQ(info->getCustomSummaryInfo(L"project", value), Kova::eOk);
    EXPECT_EQ(value, L"P-17");
    delete info;
    delete copy;
}

} // namespace

// Stands outside the unnamed namespace, whose class can still be named here without a qualifier.
KORX_DEFINE_CREATABLE(CoreTestParent, KoDbEntity, L"KOTESTPARENT", L"CoreTests")
