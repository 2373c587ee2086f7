#include "db/entities/KoDbAttributeDefinition.h"

#include "KoDbEntityFiling.h"
#include "KoDbEntityList.h"
#include "KoText.h"

KORX_DEFINE_CREATABLE(KoDbAttributeDefinition, KoDbText, L"ATTDEF", L"Morvik")

namespace kohost::ent {
// A tag: no spaces, not empty, kept in capitals.
bool validTag(const wchar_t* tag, std::wstring& out)
{
    if (!tag || !*tag)
        return false;
    for (const wchar_t* p = tag; *p; ++p)
        if (*p == L' ' || *p == L'\t' || *p == L'\n' || *p == L'\r')
            return false;
    out = toUpper(tag);
    return true;
}
} // namespace kohost::ent

KoDbAttributeDefinition::KoDbAttributeDefinition(const KoGePoint3d& position, const wchar_t* text,
                                                 const wchar_t* tag, const wchar_t* prompt, double height)
    : KoDbText(position, text, height), m_prompt(prompt ? prompt : L"")
{
    kohost::ent::validTag(tag, m_tag);
}

std::wstring KoDbAttributeDefinition::tag() const
{
    assertReadEnabled();
    return m_tag;
}

Kova::ErrorStatus KoDbAttributeDefinition::setTag(const wchar_t* tag)
{
    std::wstring t;
    if (!kohost::ent::validTag(tag, t))
        return Kova::eInvalidInput;
    assertWriteEnabled();
    m_tag = t;
    return Kova::eOk;
}

std::wstring KoDbAttributeDefinition::prompt() const
{
    assertReadEnabled();
    return m_prompt;
}

Kova::ErrorStatus KoDbAttributeDefinition::setPrompt(const wchar_t* prompt)
{
    if (!prompt)
        return Kova::eNullObjectPointer;
    assertWriteEnabled();
    m_prompt = prompt;
    return Kova::eOk;
}

namespace {
Kova::ErrorStatus setFlag(std::int16_t& flags, std::int16_t bit, bool on)
{
    flags = static_cast<std::int16_t>(on ? (flags | bit) : (flags & ~bit));
    return Kova::eOk;
}
} // namespace

bool KoDbAttributeDefinition::isInvisible() const
{
    assertReadEnabled();
    return m_flags & 1;
}

Kova::ErrorStatus KoDbAttributeDefinition::setInvisible(bool on)
{
    assertWriteEnabled();
    return setFlag(m_flags, 1, on);
}

bool KoDbAttributeDefinition::isConstant() const
{
    assertReadEnabled();
    return m_flags & 2;
}

Kova::ErrorStatus KoDbAttributeDefinition::setConstant(bool on)
{
    assertWriteEnabled();
    return setFlag(m_flags, 2, on);
}

bool KoDbAttributeDefinition::isVerifiable() const
{
    assertReadEnabled();
    return m_flags & 4;
}

Kova::ErrorStatus KoDbAttributeDefinition::setVerifiable(bool on)
{
    assertWriteEnabled();
    return setFlag(m_flags, 4, on);
}

bool KoDbAttributeDefinition::isPreset() const
{
    assertReadEnabled();
    return m_flags & 8;
}

Kova::ErrorStatus KoDbAttributeDefinition::setPreset(bool on)
{
    assertWriteEnabled();
    return setFlag(m_flags, 8, on);
}

bool KoDbAttributeDefinition::lockPositionInBlock() const
{
    assertReadEnabled();
    return m_lockPosition;
}

Kova::ErrorStatus KoDbAttributeDefinition::setLockPositionInBlock(bool on)
{
    assertWriteEnabled();
    m_lockPosition = on;
    return Kova::eOk;
}

std::int16_t KoDbAttributeDefinition::fieldLength() const
{
    assertReadEnabled();
    return m_fieldLength;
}

Kova::ErrorStatus KoDbAttributeDefinition::setFieldLength(std::int16_t n)
{
    if (n < 0)
        return Kova::eNegativeValueNotAllowed;
    assertWriteEnabled();
    m_fieldLength = n;
    return Kova::eOk;
}

template <class Io> void KoDbAttributeDefinition::fileFields(Io& io)
{
    io(m_tag);
    io(m_prompt);
    io(m_flags);
    io(m_lockPosition);
    io(m_fieldLength);
}

KOHOST_DWG_FILING(KoDbAttributeDefinition, KoDbText)

Kova::ErrorStatus KoDbAttributeDefinition::dxfOutFields(KoDbDxfFiler* f) const
{
    if (Kova::ErrorStatus es = KoDbEntity::dxfOutFields(f); es != Kova::eOk)
        return es;
    dxfOutTextFields(f, 74);
    kohost::ent::dxfText(f, 3, m_prompt);
    kohost::ent::dxfText(f, 2, m_tag);
    kohost::ent::dxfInt16(f, 70, m_flags);
    if (m_fieldLength)
        kohost::ent::dxfInt16(f, 73, m_fieldLength);
    return Kova::eOk;
}

std::wstring KoDbAttributeDefinition::drawnText() const
{
    // A definition shows its tag, a constant one its value.
    return (m_flags & 2) ? textString() : m_tag;
}

void KoDbAttributeDefinition::list() const
{
    KoDbText::list();
    kohost::ent::listf(L"   tag %ls\n   prompt %ls\n", m_tag.c_str(), m_prompt.c_str());
}
