/*
 * Turns each streamed world segment into one koedGrDraw call in user coordinates. The
 * world-to-user matrix is read when a drawing is given to the constructor or to setDatabase and
 * then reused, so a later change of the user coordinate system shows only after another
 * setDatabase.
 */
#include "Graphics/OxaStreamGrDraw.h"

#include "App/OxaCoreApp.h"
#include "KoResbuf.h"
#include "OxaBaseUcs.h"
#include "OxaRxClassDecorator.h"
#include "ed/jig/KoGiTransientManager.h"

namespace {

KoRxObject* makeOxaStreamGrDraw()
{
    return new OxaStreamGrDraw();
}

} // namespace

OXACORE_RX_DEFINE_PROXY(OxaStreamGrDraw, OxaStreamKova, &makeOxaStreamGrDraw, 70)

OxaRxClassDecorator gOxaDecoratorOxaStreamGrDraw(L"OxaStreamGrDraw", L"OxaStreamKova", &OxaStreamGrDraw::rxInit,
                                                 &OxaStreamGrDraw::desc, &_hdllInstance, -1, -1);

OxaStreamGrDraw::OxaStreamGrDraw() = default;

OxaStreamGrDraw::OxaStreamGrDraw(const KoDbDatabase* db) : OxaStreamKova(const_cast<KoDbDatabase*>(db))
{
    updateMatrix();
}

OxaStreamGrDraw::OxaStreamGrDraw(const KoDbDatabase* db, KoDbBlockTableRecord*) : OxaStreamGrDraw(db) {}

OxaStreamGrDraw::~OxaStreamGrDraw() = default;

void OxaStreamGrDraw::updateMatrix()
{
    m_wcsToUcs = Oxa::getWcsToUcsMatrix(database());
}

void OxaStreamGrDraw::setDatabase(KoDbDatabase* db)
{
    // The base class must take the drawing first, because updateMatrix reads it back through
    // database().
    OxaStreamKova::setDatabase(db);
    updateMatrix();
}

void OxaStreamGrDraw::popXor()
{
    // The bottom entry stays even after an unmatched pop, since streamWcs calls back() on the
    // stack, which must not be empty.
    if (m_xor.size() > 1)
        m_xor.pop_back();
}

void OxaStreamGrDraw::popHighlight()
{
    if (m_highlight.size() > 1)
        m_highlight.pop_back();
}

Kova::ErrorStatus OxaStreamGrDraw::streamWcs(const KoGePoint3d& from, const KoGePoint3d& to)
{
    // The host takes temporary vectors in user coordinates.
    const KoGePoint3d a = m_wcsToUcs * from;
    const KoGePoint3d b = m_wcsToUcs * to;
    const kods_point p = {a.x, a.y, a.z};
    const kods_point q = {b.x, b.y, b.z};
    // A colour of -1 asks the host for exclusive-or ink, so the stream's own colour is then
    // ignored.
    const int color = m_xor.back() ? -1 : colorIndex();
    const int highlight = m_highlight.back() ? -1 : 0;
    return koedGrDraw(p, q, color, highlight) == KoRes::kNorm ? Kova::eOk : Kova::eInvalidInput;
}
