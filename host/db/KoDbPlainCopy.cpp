// The fields of the plainest objects carried across without the bytes of their filing: a
// whole-drawing copy fills a million lines, and filing each out and reading it back took twice the
// work of making it.
#include "entities/KoDbPlainCopy.h"
#include "db/entities/KoDbLine.h"

#include <typeinfo>

extern template bool kohost::KoDbPlainCopy::fill<KoDbLine>(const KoDbLine&, KoDbLine&, kohost::KoDbMemoryFiler&,
                                                           kohost::KoDbMemoryFiler&);

namespace kohost {

using plaincopy::across;
using Mem = KoDbMemoryFiler;

bool KoDbPlainCopy::entityHead(const KoDbEntity& s, KoDbEntity& c, KoDbMemoryFiler& out, KoDbMemoryFiler& in)
{
    const KoDbObjectExtras* x = KoDbOpenAccess::findExtras(&s);
    if ((x && (!x->extDict.isNull() || x->xdata || !x->persistentReactors.empty() || !x->plotStyleName.empty())) ||
        KoDbOpenAccess::findExtras(&c))
        return false;
    c.m_ownerId = across(s.m_ownerId, Mem::kSoftPointer, out, in);
    // The empty extension dictionary is filed and read as any id is.
    across(KoDbObjectId(), Mem::kHardOwner, out, in);
    c.m_layerId = across(s.m_layerId, Mem::kHardPointer, out, in);
    c.m_linetypeId = across(s.m_linetypeId, Mem::kHardPointer, out, in);
    c.m_color = static_cast<std::uint32_t>(s.m_color);
    c.m_linetypeScale = s.m_linetypeScale;
    c.m_lineWeight = static_cast<KoDb::LineWeight>(static_cast<std::int16_t>(s.m_lineWeight));
    c.m_visibility = static_cast<std::uint8_t>(s.m_visibility) ? KoDb::kInvisible : KoDb::kVisible;
    return true;
}

bool copyPlainFields(const KoDbObject* source, KoDbObject* copy, KoDbMemoryFiler& out, KoDbMemoryFiler& in)
{
    // Exactly the class, so that no override of its filing is passed by.
    if (typeid(*source) == typeid(KoDbLine) && typeid(*copy) == typeid(KoDbLine))
        return KoDbPlainCopy::fill(static_cast<const KoDbLine&>(*source), static_cast<KoDbLine&>(*copy), out, in);
    return false;
}

} // namespace kohost
