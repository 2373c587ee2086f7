#pragma once

#include "db/entities/KoDbText.h"

class KoDbAttributeDefinition;

// The value of one attribute of a block reference, owned by the reference.
class KoDbAttribute : public KoDbText {
public:
    KORX_DECLARE(KoDbAttribute);
    KODB_DECLARE_FILING()

    KoDbAttribute() = default;
    KoDbAttribute(const KoGePoint3d& position, const wchar_t* text, const wchar_t* tag, double height = 1.0);

    std::wstring tag() const;
    Kova::ErrorStatus setTag(const wchar_t* tag);
    bool isInvisible() const;
    Kova::ErrorStatus setInvisible(bool on);
    bool isConstant() const;
    bool isVerifiable() const;
    bool isPreset() const;
    bool lockPositionInBlock() const;
    std::int16_t fieldLength() const;
    Kova::ErrorStatus setFieldLength(std::int16_t n);

    // Takes the definition's text properties, tag, flags and default value,
    // placed by the reference's block transform.
    Kova::ErrorStatus setAttributeFromBlock(const KoDbAttributeDefinition* definition,
                                            const KoGeMatrix3d& blockTransform);

    bool worldDraw(KoGiWorldDraw* wd) override;
    void list() const override;

private:
    std::wstring m_tag;
    std::int16_t m_flags = 0; // as the definition's
    bool m_lockPosition = false;
    std::int16_t m_fieldLength = 0;
};
