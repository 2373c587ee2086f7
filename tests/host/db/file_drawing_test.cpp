// Saving and reading drawing files: contents, handles, versions, replacing and safe saving.
#include "file_sample.h"

#include <algorithm>

#include "db/file/KoDbProxyEntity.h"

namespace {

using namespace filetest;

// Saves drawings, reads the files into other databases and compares the two sides, mostly as maps
// from a handle to a name and the filed bytes. Handles link the sides: an id belongs to its own
// database, so a test takes the handle of a saved object and looks that up in the database read.
// The same path covers handles far apart, erased objects and blocks, and reading into a drawing
// that already holds something. The last tests turn to the file itself: its version, and what is
// on disk after a save that fails.
TEST_F(FileTest, EveryObjectComesBackAsItWasFiled)
{
    Sample s = buildSample(db);
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);

    auto* back = new KoDbDatabase(false, true);
    ASSERT_EQ(back->readDwgFile(path("a.dwg").c_str()), Kova::eOk);
    const auto want = filedContents(db);
    const auto got = filedContents(back);
    // Two empty maps would compare equal, so the sample has to show it filed a fair number of
    // objects.
    EXPECT_GT(want.size(), 40u);
    // With equal sizes, finding each wanted handle below also proves that nothing extra was read.
    EXPECT_EQ(got.size(), want.size());
    for (const auto& [h, obj] : want) {
        auto it = got.find(h);
        ASSERT_NE(it, got.end()) << "handle " << h << " (" << kohost::toUtf8(obj.first) << ") missing";
        EXPECT_EQ(it->second.first, obj.first) << "handle " << h;
        EXPECT_TRUE(it->second.second == obj.second) << "handle " << h << " " << kohost::toUtf8(obj.first);
    }
    // The seed may come back higher but not lower, or a new object could be given a handle already
    // in use.
    EXPECT_GE(back->handseed().value(), db->handseed().value());
    EXPECT_EQ(back->blockTableId().handle(), db->blockTableId().handle());
    EXPECT_EQ(back->namedObjectsDictionaryId().handle(), db->namedObjectsDictionaryId().handle());
    EXPECT_EQ(back->modelSpaceId().handle(), db->modelSpaceId().handle());
    EXPECT_EQ(back->headerVars().all().size(), db->headerVars().all().size());
    EXPECT_EQ(back->clayer().handle(), db->clayer().handle());
    EXPECT_EQ(back->filename(), path("a.dwg"));

    // The copy works as a drawing: names resolve and links lead where they did.
    KoDbObjectId line;
    // The false asks for a lookup only: an unknown handle is an error here and makes no stub.
    ASSERT_EQ(back->getObjectId(line, false, s.line.handle()), Kova::eOk);
    {
        KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
        ASSERT_EQ(l.openStatus(), Kova::eOk);
        EXPECT_EQ(l->layer(), L"Walls");
        EXPECT_EQ(l->endPoint(), KoGePoint3d(10, 5, 0));
        resbuf* xd = l->xData(L"FILETEST");
        ASSERT_NE(xd, nullptr);
        // The value sits in the second link of the chain; its letter outside ASCII shows that such
        // text survives the file.
        EXPECT_EQ(std::wstring(xd->rbnext->resval.rstring), L"W\u00e4nde");
        koutRelRb(xd);
    }
    KoDbLayerTable* layers = nullptr;
    ASSERT_EQ(back->getLayerTable(layers, KoDb::kForRead), Kova::eOk);
    EXPECT_TRUE(layers->has(L"LOCKED"));
    layers->close();
    delete back;
}

// Handles a drawing brings from elsewhere can lie far apart; they keep their objects, their order
// and their links, and new objects go past the highest.
TEST_F(FileTest, HandlesFarApartKeepObjectsOrderAndLinks)
{
    // Out of order on purpose: the second is the lowest, so the order of adding differs from the
    // order by handle that the walk is checked for.
    const std::uint64_t far[] = {0x123456789ull, 0x1000000ull, 0x4000000000000000ull};
    std::vector<KoDbObjectId> ids;
    for (std::uint64_t h : far) {
        auto* line = new KoDbLine(KoGePoint3d(double(h % 97), 0, 0), KoGePoint3d(1, 1, 0));
        line->setDatabaseDefaults(db);
        ASSERT_EQ(db->kohostAddObjectAt(line, KoDbHandle(h)), Kova::eOk);
        ids.push_back(line->objectId());
        line->close();
    }
    KoDbObjectId again;
    ASSERT_EQ(db->getObjectId(again, false, KoDbHandle(far[0])), Kova::eOk);
    EXPECT_EQ(again, ids[0]);
    // The neighbour of a used handle is still unknown, so a near match does not count as a hit.
    EXPECT_EQ(db->getObjectId(again, false, KoDbHandle(far[0] + 1)), Kova::eUnknownHandle);
    // A reference to a handle not seen yet makes a stub without an object.
    ASSERT_EQ(db->getObjectId(again, true, KoDbHandle(0x7000000000000000ull)), Kova::eOk);
    EXPECT_FALSE(again.isValid());
    // Even a stub pushes the seed past its handle, which here lies above the highest handle of an
    // object.
    EXPECT_GT(db->handseed().value(), 0x7000000000000000ull);

    std::vector<std::uint64_t> walked;
    db->kohostForEachObject([&](KoDbObject* o) { walked.push_back(o->handle().value()); });
    EXPECT_TRUE(std::is_sorted(walked.begin(), walked.end()));
    // The walk ends at the highest line, not at the stub above it, since a stub has no object to
    // visit.
    EXPECT_EQ(walked.back(), far[2]);

    ASSERT_EQ(db->saveAs(path("far.dwg").c_str()), Kova::eOk);
    auto* back = new KoDbDatabase(false, true);
    ASSERT_EQ(back->readDwgFile(path("far.dwg").c_str()), Kova::eOk);
    EXPECT_EQ(filedContents(back), filedContents(db));
    auto* added = new KoDbLine();
    KoDbObjectId addedId;
    ASSERT_EQ(back->addKoDbObject(addedId, added), Kova::eOk);
    added->close();
    EXPECT_GT(addedId.handle().value(), far[2]);
    delete back;
}

TEST_F(FileTest, ErasedObjectsAreLeftOutAndLinksToThemReadAsErased)
{
    Sample s = buildSample(db);
    {
        // The line is made to point at the circle before the circle is erased, so the file holds a
        // link whose target is left out.
        KoDbObjectPointer<KoDbLine> l(s.line, KoDb::kForWrite);
        l->addPersistentReactor(s.circle);
        KoDbObjectPointer<KoDbCircle> c(s.circle, KoDb::kForWrite);
        ASSERT_EQ(c->erase(), Kova::eOk);
    }
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    KoDbDatabase back(false, true);
    ASSERT_EQ(back.readDwgFile(path("a.dwg").c_str()), Kova::eOk);
    EXPECT_EQ(back.numObjects(), db->numObjects());
    KoDbObjectId line;
    ASSERT_EQ(back.getObjectId(line, false, s.line.handle()), Kova::eOk);
    KoDbObjectPointer<KoDbLine> l(line, KoDb::kForRead);
    ASSERT_EQ(l.openStatus(), Kova::eOk);
    const KoDbObjectIdArray reactors = l->getPersistentReactors();
    // The link is not dropped on reading: its id keeps the circle's handle, has no object behind
    // it and says it is erased.
    ASSERT_EQ(reactors.length(), 1);
    EXPECT_EQ(reactors[0].handle(), s.circle.handle());
    EXPECT_FALSE(reactors[0].isValid());
    EXPECT_TRUE(reactors[0].isErased());
}

// The entities of an erased block count as gone with it, in a small drawing and in one large enough
// to be saved on several threads.
TEST_F(FileTest, TheEntitiesOfAnErasedBlockAreLeftOutWithIt)
{
    for (int lines : {0, 5000}) {
        SCOPED_TRACE(lines);
        // Each size starts from a new drawing, so nothing of the pass before can be found by its
        // handle.
        delete db;
        db = new KoDbDatabase();
        const KoDbObjectId gone = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Gone");
        const KoDbObjectId inGone = append(gone, new KoDbLine(KoGePoint3d(0, 0, 0), KoGePoint3d(1, 0, 0)), db);
        const KoDbObjectId kept = addRecord<KoDbBlockTable>(db, new KoDbBlockTableRecord(), L"Kept");
        const KoDbObjectId inKept = append(kept, new KoDbCircle(KoGePoint3d(), KoGeVector3d::kZAxis, 1), db);
        for (int i = 0; i < lines; ++i)
            append(db->modelSpaceId(), new KoDbLine(KoGePoint3d(i, 0, 0), KoGePoint3d(i, 1, 0)), db);
        // Appended after the lines, so that finding it shows the large file was read through past
        // all of them.
        const KoDbObjectId last = append(db->modelSpaceId(), new KoDbPoint(KoGePoint3d(2, 2, 0)), db);
        {
            // Only the block record is erased, never its line directly; the scope closes the
            // record before the save.
            KoDbObjectPointer<KoDbBlockTableRecord> b(gone, KoDb::kForWrite);
            ASSERT_EQ(b->erase(), Kova::eOk);
        }
        ASSERT_EQ(db->saveAs(path("gone.dwg").c_str()), Kova::eOk);
        KoDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(path("gone.dwg").c_str()), Kova::eOk);
        // The first element spells out std::pair, which fixes the type and lets the others be
        // plain braces.
        for (const auto& [id, there] : {std::pair{inGone, false}, {inKept, true}, {last, true}}) {
            KoDbObjectId read;
            // An entity counts as gone either when its handle is unknown or when the id found has
            // no object behind it.
            const bool found = back.getObjectId(read, false, id.handle()) == Kova::eOk && read.isValid();
            EXPECT_EQ(found, there) << id.handle().value();
        }
    }
}

TEST_F(FileTest, ReadingReplacesWhatTheDrawingHeld)
{
    buildSample(db);
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);

    auto* other = new KoDbDatabase();
    KoDbObjectId mine = append(other->modelSpaceId(), new KoDbCircle(KoGePoint3d(), KoGeVector3d::kZAxis, 1), other);
    ASSERT_EQ(other->readDwgFile(path("a.dwg").c_str()), Kova::eOk);
    // The circle lived in the contents that were replaced, so an id kept from before the read must
    // turn invalid.
    EXPECT_FALSE(mine.isValid());
    EXPECT_EQ(filedContents(other), filedContents(db));
    // New objects do not take the handles of those read.
    KoDbObjectId added = append(other->modelSpaceId(), new KoDbPoint(KoGePoint3d()), other);
    EXPECT_GE(added.handle().value(), db->handseed().value());
    delete other;
}

TEST_F(FileTest, TheFileKeepsItsVersion)
{
    for (KoDb::KoDbDwgVersion v : {KoDb::kDwgVersion16, KoDb::kDwgVersion21, KoDb::kDwgVersion23, KoDb::kDwgVersion25,
                                   KoDb::kDwgVersion27, KoDb::kDwgVersion29, KoDb::kDwgVersion31}) {
        ASSERT_EQ(db->saveAs(path("v.dwg").c_str(), false, v), Kova::eOk) << v;
        KoDbDatabase back(false, true);
        ASSERT_EQ(back.readDwgFile(path("v.dwg").c_str()), Kova::eOk) << v;
        EXPECT_EQ(back.originalFileVersion(), v);
    }
    // The cast passes a number that is none of the versions saved above; the save must refuse it
    // and, as the next check shows, leave no file under that name.
    EXPECT_EQ(db->saveAs(path("x.dwg").c_str(), false, static_cast<KoDb::KoDbDwgVersion>(30)),
              Kova::eInvalidDwgVersion);
    EXPECT_FALSE(fs::exists(dir / "x.dwg"));
}

TEST_F(FileTest, AFailedSaveLeavesTheEarlierFile)
{
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eOk);
    // Taken before the sample is built, so the drawing in memory differs from the file and a save
    // that wrongly went through would change these bytes.
    const std::string before = slurp(dir / "a.dwg");
    buildSample(db);
    // Replaces the whole mode with read bits, so the file is read-only while its folder is left as
    // it was.
    fs::permissions(dir / "a.dwg", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(db->saveAs(path("a.dwg").c_str()), Kova::eFileAccessErr);
    EXPECT_EQ(slurp(dir / "a.dwg"), before);
    EXPECT_EQ(db->saveAs((dir / "missing" / "a.dwg").wstring().c_str()), Kova::eFileNotFound);
    EXPECT_EQ(db->saveAs(dir.wstring().c_str()), Kova::eFileAccessErr);
    // The one entry is a.dwg itself: none of the three failed saves may leave a partly written
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), {}), 1);

    // With a backup the earlier file stays beside the new one.
    fs::permissions(dir / "a.dwg", fs::perms::owner_write, fs::perm_options::add);
    ASSERT_EQ(db->saveAs(path("a.dwg").c_str(), true, KoDb::kDwgVersionCurrent), Kova::eOk);
    EXPECT_EQ(slurp(dir / "a.bak"), before);
    KoDbDatabase back(false, true);
    EXPECT_EQ(back.readDwgFile(path("a.dwg").c_str()), Kova::eOk);
    // The new file holds the sample that the refused save could not write, while the backup keeps
    // the bytes from before it.
    EXPECT_EQ(filedContents(&back), filedContents(db));
}

} // namespace
