#include "db/entities/KoDbAttribute.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityList.h"
#include "db/entities/KoDbAttributeDefinition.h"

KORX_DEFINE_CREATABLE(KoDbAttribute, KoDbText, L"ATTRIB", L"Morvik")

namespace kohost::ent {
bool validTag(const wchar_t* tag, std::wstring& out);
}

KoDbAttribute::KoDbAttribute(const KoGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                             double height)
    : KoDbText(position, text, height)
{
    kohost::ent::validTag(tag, m_tag);
}

std::wstring KoDbAttribute::tag() const
{
    assertReadEnabled();
    return m_tag;
}

Kova::ErrorStatus KoDbAttribute::setTag(const wchar_t* tag)
{
    std::wstring t;
    if (!kohost::ent::validTag(tag, t))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_tag = t;
    return Kova::eOk;
}

bool KoDbAttribute::isInvisible() const
{
    assertReadEnabled();
    return m_flags & 1;
}

Kova::ErrorStatus KoDbAttribute::setInvisible(bool on)
{
    assertWriteEnabled();
    m_flags = static_cast<std::int16_t>(on ? (m_flags | 1) : (m_flags & ~1));
    return Kova::eOk;
}

bool KoDbAttribute::isConstant() const
{
    assertReadEnabled();
    return m_flags & 2;
}

bool KoDbAttribute::isVerifiable() const
{
    assertReadEnabled();
    return m_flags & 4;
}

bool KoDbAttribute::isPreset() const
{
    assertReadEnabled();
    return m_flags & 8;
}

bool KoDbAttribute::lockPositionInBlock() const
{
    assertReadEnabled();
    return m_lockPosition;
}

std::int16_t KoDbAttribute::fieldLength() const
{
    assertReadEnabled();
    return m_fieldLength;
}

Kova::ErrorStatus KoDbAttribute::setFieldLength(std::int16_t n)
{
    if (n < 0)
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_fieldLength = n;
    return Kova::eOk;
}

Kova::ErrorStatus KoDbAttribute::setAttributeFromBlock(const KoDbAttributeDefinition* def,
                                                       const KoGeMatrix3d& blockTransform)
{
    if (!def)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    copyTextFrom(*def);
    m_tag = def->m_tag;
    m_flags = def->m_flags;
    m_lockPosition = def->m_lockPosition;
    m_fieldLength = def->m_fieldLength;
    return transformBy(blockTransform);
}

template <class Io> void KoDbAttribute::fileFields(Io& io)
{
    io(m_tag);
    io.fields(m_flags, m_lockPosition, m_fieldLength);
}

KOHOST_DWG_FILING(KoDbAttribute, KoDbText)

Kova::ErrorStatus KoDbAttribute::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    dxfOutTextFields(f, 74);
    kohost::ent::dxfText(f, 2, m_tag);
    kohost::ent::dxfInt16(f, 70, m_flags);
    if (m_fieldLength)
        kohost::ent::dxfInt16(f, 73, m_fieldLength);
    return Kova::eOk;
}

bool KoDbAttribute::worldDraw(KoGiWorldDraw* wd)
{
    if (m_flags & 1)
        return true;
    return KoDbText::worldDraw(wd);
}

void KoDbAttribute::list() const
{
    KoDbText::list();
    kohost::ent::listf(L"   tag %ls%ls\n", m_tag.c_str(), (m_flags & 1) ? L" (invisible)" : L"");
}
