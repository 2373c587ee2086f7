// The fields of the plainest objects carried across without the bytes of their filing: a
// whole-drawing copy fills a million lines, and filing each out and reading it back took twice the
// work of making it.
#include "entities/KoDbPlainCopy.h"
#include "db/entities/KoDbLine.h"

#include <typeinfo>

extern template bool kohost::KoDbPlainCopy::fill<KoDbLine>(const KoDbLine&, KoDbLine&, kohost::KoDbPlainCopier&);

namespace kohost {

using Mem = KoDbMemoryFiler;

bool KoDbPlainCopy::entityHead(const KoDbEntity& s, KoDbEntity& c, KoDbPlainCopier& copier)
{
    const KoDbObjectExtras* x = KoDbOpenAccess::findExtras(&s);
    if ((x && (!x->extDict.isNull() || x->xdata || !x->persistentReactors.empty() || !x->plotStyleName.empty())) ||
        KoDbOpenAccess::findExtras(&c))
        return false;
    c.m_ownerId = copier.across(s.m_ownerId, Mem::kSoftPointer, 0);
    // The empty extension dictionary is filed and read as any id is.
    copier.across(KoDbObjectId(), Mem::kHardOwner, 0);
    c.m_layerId = copier.across(s.m_layerId, Mem::kHardPointer, 1);
    c.m_linetypeId = copier.across(s.m_linetypeId, Mem::kHardPointer, 2);
    c.m_color = static_cast<std::uint32_t>(s.m_color);
    c.m_linetypeScale = s.m_linetypeScale;
    c.m_lineWeight = static_cast<KoDb::LineWeight>(static_cast<std::int16_t>(s.m_lineWeight));
    c.m_visibility = static_cast<std::uint8_t>(s.m_visibility) ? KoDb::kInvisible : KoDb::kVisible;
    return true;
}

KoDbPlainCopier::KoDbPlainCopier(KoDbMemoryFiler& out, KoDbMemoryFiler& in)
    : out(out), in(in), m_remember(!out.usesIdHooks() && !in.usesIdHooks() && !out.filesStubs() && !in.filesStubs())
{
}

bool KoDbPlainCopier::fill(const KoDbObject* source, KoDbObject* copy)
{
    // Exactly the class, so that no override of its filing is passed by.
    if (typeid(*source) == typeid(KoDbLine) && typeid(*copy) == typeid(KoDbLine))
        return KoDbPlainCopy::fill(static_cast<const KoDbLine&>(*source), static_cast<KoDbLine&>(*copy), *this);
    return false;
}

} // namespace kohost
