/*
 * Owns a chain of resbufs: callers hand in and receive copies, and the destructor releases the
 * object's own. Drawing filers take the chain through shared helpers, DXF filers one resbuf at a
 * time.
 */
#include "db/KoDbXrecord.h"

#include "KoDbInternal.h"
#include "db/KoDbFiler.h"

KORX_DEFINE_CREATABLE(KoDbXrecord, KoDbObject, L"XRECORD", nullptr)

KoDbXrecord::KoDbXrecord() = default;
KoDbXrecord::~KoDbXrecord() { koutRelRb(m_data); }

Kova::ErrorStatus KoDbXrecord::rbChain(resbuf** chain, KoDbDatabase*) const
{
    if (!chain)
        return Kova::eNullObjectPointer;
    *chain = koutCopyRb(m_data);
    return Kova::eOk;
}

Kova::ErrorStatus KoDbXrecord::setFromRbChain(const resbuf* chain, KoDbDatabase*)
{
    if (!isWriteEnabled())
        return Kova::eNotOpenForWrite;
    // Codes 0 to 4999 pass except 1000 to 1071, so 999 and 1072 are taken, 1071 and 5000 refused.
    // One bad code refuses the whole chain before anything changes.
    for (const resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype < 0 || rb->restype >= 5000 || (rb->restype >= 1000 && rb->restype <= 1071))
            return Kova::eInvalidResBuf;
    assertWriteEnabled();
    resbuf* copy = koutCopyRb(chain);
    koutRelRb(m_data);
    m_data = copy;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbXrecord::dwgOutFields(KoDbDwgFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbObject::dwgOutFields(f))
        return es;
    return kohost::fileOutChain(f, m_data);
}

Kova::ErrorStatus KoDbXrecord::dwgInFields(KoDbDwgFiler* f)
{
    if (Kova::ErrorStatus es = KoDbObject::dwgInFields(f))
        return es;
    // The old chain is released only once the new one is in, so a failed read leaves it in place.
    resbuf* chain = nullptr;
    if (Kova::ErrorStatus es = kohost::fileInChain(f, chain))
        return es;
    koutRelRb(m_data);
    m_data = chain;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbXrecord::dxfOutFields(KoDbDxfFiler* f) const
{
    KoDbObject::dxfOutFields(f);
    for (const resbuf* rb = m_data; rb; rb = rb->rbnext)
        if (Kova::ErrorStatus es = f->writeResBuf(*rb))
            return es;
    return f->filerStatus();
}
