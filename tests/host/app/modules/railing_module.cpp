// A sibling module with an object of its own: a railing, a rail carried by posts that are the
// product's columns, made with RAILING.
//
// EXPLODE turns a railing into its rail, a line, and the plain graphics of each post as the
// drawing shows a column: a column takes its display configuration from its drawing, so each
// post is made in the drawing and exploded there. Erasing is disabled while EXPLODE runs, so
// those columns are handed to OxaCore's editor services, which erase them when EXPLODE ends.
// Any other explode (a DXF file's graphics) adds nothing to the drawing: the posts come out as
// columns of no drawing.
#include "OxaAppEditorServices.h"
#include "OxaBaseServices.h"
#include "OxaDbColumn.h"
#include "OxaDbEntity.h"
#include "OxaStreamKova.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbFiler.h"
#include "db/KoDbHostApplicationServices.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdIo.h"
#include "ed/KoutPrintf.h"
#include "korx.h"
#include "kodb.h"

#include <cmath>
#include <memory>
#include <vector>

#define APP_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constexpr const wchar_t* kGroup = L"OXARAILINGS";
// Written ahead of the railing's own fields. dwgInFields refuses any other number, so a change to
// the stored fields needs a new value here and a reader for the old one.
constexpr std::int16_t kRailingVersion = 1;
// Both plan dimensions of a post, and also the length a railing has to exceed.
constexpr double kPostSize = 60;
// The limit also holds for counts read from a file, so a damaged one cannot make posts() build a
// huge number of columns.
constexpr int kMaxPosts = 1000;

// The one test behind set(), transformBy() and dwgInFields(). At least two posts keep the divisor
// in posts() above zero, and the length test rules out a railing without a direction: 60 units is
// refused, 61 passes. An infinite height would pass the comparison with zero, hence the separate
// finite check.
bool validRailing(const KoGePoint3d& start, const KoGePoint3d& end, int posts, double height)
{
    return posts >= 2 && posts <= kMaxPosts && height > 0 && std::isfinite(height) &&
           std::isfinite(start.x) && std::isfinite(start.y) && std::isfinite(start.z) && std::isfinite(end.x) &&
           std::isfinite(end.y) && std::isfinite(end.z) && start.distanceTo(end) > kPostSize;
}

} // namespace

// Stores only the base line, the number of posts and the height. The posts are not kept: posts()
// makes them afresh for each drawing and each explode. The fields satisfy validRailing at all
// times, starting with their defaults, and every method that changes them checks the new values
// first.
class OxaDbRailing : public OxaDbEntity {
    KORX_DECLARE(OxaDbRailing);

    OxaDbRailing() = default;

    // The values are checked before the object is marked as modified, so a refused call leaves the
    // railing untouched.
    Kova::ErrorStatus set(const KoGePoint3d& start, const KoGePoint3d& end, int posts, double height)
    {
        if (!validRailing(start, end, posts, height))
            return Kova::eInvalidInput;
        assertWriteEnabled();
        m_start = start;
        m_end = end;
        m_posts = posts;
        m_height = height;
        return Kova::eOk;
    }

    void drawRepresentation(OxaStreamKova* stream, OxaDispRepKind rep) override
    {
        assertReadEnabled();
        const KoGeVector3d up = KoGeVector3d::kZAxis * m_height;
        stream->line(m_start + up, m_end + up);
        // The temporary vector lives until the loop ends and then deletes its columns, so drawing
        // leaves no posts behind.
        for (std::unique_ptr<OxaDbColumn>& post : posts())
            post->drawRepresentation(stream, rep);
    }

    // Puts the rail into pieces and then treats each post in one of two ways. With three posts, an
    // explode in the drawing gives one line and the pieces of three columns; otherwise it gives
    // the line and three whole columns. The caller receives ownership of what is in pieces.
    Kova::ErrorStatus explode(KoRxObjectArray& pieces) const override
    {
        assertReadEnabled();
        const KoGeVector3d up = KoGeVector3d::kZAxis * m_height;
        auto* rail = new KoDbLine(m_start + up, m_end + up);
        rail->setPropertiesFrom(this);
        pieces.append(rail);
        KoDbDatabase* db = database();
        OxaBaseServices* base = OxaBaseServices::service();
        OxaAppEditorServices* editor = base ? base->editorServices() : nullptr;
        // The tests run from left to right, so a railing of no drawing or a missing service never
        // reaches the call. If the services do not accept the explode, the posts are handed out as
        // columns.
        const bool exploding = db && editor && editor->disableEraseForExplode(db);
        for (std::unique_ptr<OxaDbColumn>& post : posts()) {
            post->setPropertiesFrom(this);
            if (!exploding) {
                // Ownership passes from the vector to pieces; without the release the column would
                // be deleted twice.
                pieces.append(post.release());
                continue;
            }
            KoDbObjectId id;
            {
                // The post joins the block that holds the railing, which need not be the current
                // space. The scope closes that block before the post is exploded.
                KoDbObjectPointer<KoDbBlockTableRecord> space(ownerId(), KoDb::kForWrite);
                if (Kova::ErrorStatus es = space.openStatus())
                    return es;
                // The post has not been released yet, so on failure it is still deleted with the
                // vector.
                if (Kova::ErrorStatus es = space->appendKoDbEntity(id, post.get()))
                    return es;
            }
            // The drawing owns the column from here on, so the smart pointer must let go of it.
            OxaDbColumn* resident = post.release();
            // Handed over before the explode, so the column is due for erasing even when the
            // explode fails.
            editor->addExplodedEntity(id);
            const Kova::ErrorStatus es = resident->explode(pieces);
            // Closed before the status is looked at, so that an error does not leave the column
            // open.
            resident->close();
            if (es != Kova::eOk)
                return es;
        }
        return Kova::eOk;
    }

    Kova::ErrorStatus transformBy(const KoGeMatrix3d& m) override
    {
        const KoGePoint3d start = m * m_start, end = m * m_end;
        // The height follows the scale along the world's Z axis: scaling by 2 turns 1000 into
        // 2000, while a plain move leaves it at 1000 because a vector ignores translation.
        const double height = (m * KoGeVector3d::kZAxis).length() * m_height;
        // The post size is a constant and does not scale, so a shrunken railing can become too
        // short. At a factor of 0.05 a length of 1000 becomes 50, below the 60 required, and
        // nothing is changed.
        if (!validRailing(start, end, m_posts, height))
            return Kova::eCannotScaleNonUniformly;
        assertWriteEnabled();
        m_start = start;
        m_end = end;
        m_height = height;
        return Kova::eOk;
    }

    void list() const override
    {
        assertReadEnabled();
        OxaDbEntity::list();
        koutPrintf(L"          from X=%.4f  Y=%.4f  to X=%.4f  Y=%.4f, %d posts, height %.4f\n", m_start.x,
                   m_start.y, m_end.x, m_end.y, m_posts, m_height);
    }

    // Reads into locals and assigns the members only after the filer status, the version and the
    // values have all passed, so a failed read does not leave the railing half filled.
    Kova::ErrorStatus dwgInFields(KoDbDwgFiler* filer) override
    {
        if (Kova::ErrorStatus es = OxaDbEntity::dwgInFields(filer))
            return es;
        std::int16_t version = 0;
        KoGePoint3d start, end;
        std::int32_t posts = 0;
        double height = 0;
        // The order and the types of these reads must match the writes in dwgOutFields one for
        // one, after the base class's own fields in both.
        filer->readInt16(&version);
        filer->readPoint3d(&start);
        filer->readPoint3d(&end);
        filer->readInt32(&posts);
        filer->readDouble(&height);
        if (Kova::ErrorStatus es = filer->filerStatus())
            return es;
        if (version != kRailingVersion || !validRailing(start, end, posts, height))
            return Kova::eInvalidInput;
        m_start = start;
        m_end = end;
        m_posts = posts;
        m_height = height;
        return Kova::eOk;
    }

    Kova::ErrorStatus dwgOutFields(KoDbDwgFiler* filer) const override
    {
        if (Kova::ErrorStatus es = OxaDbEntity::dwgOutFields(filer))
            return es;
        filer->writeInt16(kRailingVersion);
        filer->writePoint3d(m_start);
        filer->writePoint3d(m_end);
        filer->writeInt32(m_posts);
        filer->writeDouble(m_height);
        return filer->filerStatus();
    }

private:
    // The posts, evenly spaced from the start to the end, as columns of no drawing.
    std::vector<std::unique_ptr<OxaDbColumn>> posts() const
    {
        std::vector<std::unique_ptr<OxaDbColumn>> out;
        const KoGeVector3d along = m_end - m_start;
        // The posts turn with the railing in plan: one running from (0, 0) to (0, 1000) has them
        // rotated by a quarter turn.
        const double rotation = std::atan2(along.y, along.x);
        // Dividing by one less than the count puts a post on each end: three posts over 1000 units
        // stand at 0, 500 and 1000. The conversion to double is needed, as integer division would
        // give 0 for every post but the last.
        for (int i = 0; i < m_posts; ++i)
            out.push_back(std::make_unique<OxaDbColumn>(m_start + along * (double(i) / (m_posts - 1)), kPostSize,
                                                        kPostSize, m_height, rotation));
        return out;
    }

    KoGePoint3d m_start{0, 0, 0};
    KoGePoint3d m_end{1000, 0, 0};
    std::int32_t m_posts = 2;
    double m_height = 1000;
};

KORX_DEFINE_CREATABLE(OxaDbRailing, OxaDbEntity, L"OXA_DB_RAILING", L"OxaRailings")

namespace {

void railing()
{
    kods_point from{}, to{};
    koedInitGet(KoRsg::kNoNull, nullptr);
    if (koedGetPoint(nullptr, L"\nStart of the railing: ", from) != KoRes::kNorm)
        return;
    // The setting holds for one prompt only, so it is repeated to make Enter invalid for the
    // second point too.
    koedInitGet(KoRsg::kNoNull, nullptr);
    if (koedGetPoint(from, L"\nEnd of the railing: ", to) != KoRes::kNorm)
        return;
    int posts = 3;
    const int rc = koedGetInt(L"\nNumber of posts <3>: ", &posts);
    // Enter returns kNone and stands for the default of three; any other result but a number ends
    // the command.
    if (rc != KoRes::kNorm && rc != KoRes::kNone)
        return;
    if (rc == KoRes::kNone)
        posts = 3;
    KoDbDatabase* db = kodbHostApplicationServices()->workingDatabase();
    if (!db)
        return;
    auto* r = new OxaDbRailing();
    // The railing is checked before it is added, so while it belongs to no drawing it can simply
    // be deleted.
    if (r->set(KoGePoint3d(from[0], from[1], from[2]), KoGePoint3d(to[0], to[1], to[2]), posts, 1000) !=
        Kova::eOk) {
        delete r;
        koutPrintf(L"\nA railing needs 2 to %d posts and room for them.\n", kMaxPosts);
        return;
    }
    r->setDatabaseDefaults(db);
    KoDbObjectPointer<KoDbBlockTableRecord> space(db->currentSpaceId(), KoDb::kForWrite);
    if (space.openStatus() != Kova::eOk || space->appendKoDbEntity(r) != Kova::eOk) {
        delete r;
        koutPrintf(L"\nThe railing could not be added to the drawing.\n");
        return;
    }
    // After the append the drawing owns the railing, so it is closed and not deleted.
    r->close();
}

} // namespace

APP_EXPORT KoRx::AppRetCode korxEntryPoint(KoRx::AppMsgCode msg, void*)
{
    switch (msg) {
    case KoRx::kInitAppMsg:
        if (!OxaBaseServices::service() || !OxaBaseServices::service()->editorServices())
            return KoRx::kRetError; // its explode needs OxaCore's editor services
        // Registered before RAILING is added, since the command creates objects of this class.
        OxaDbRailing::rxInit();
        koedCommandStack()->addCommand(kGroup, L"RAILING", L"RAILING", Kova::kModal, railing);
        return KoRx::kRetOK;
    case KoRx::kUnloadAppMsg:
        koedCommandStack()->removeGroup(kGroup);
        return KoRx::kRetOK;
    default:
        return KoRx::kRetOK;
    }
}
