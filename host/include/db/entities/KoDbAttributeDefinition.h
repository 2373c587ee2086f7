#pragma once

#include "db/entities/KoDbText.h"

// A block's template for the attributes of its references. Its text string
// is the default value.
class KoDbAttributeDefinition : public KoDbText {
public:
    KORX_DECLARE(KoDbAttributeDefinition);
    KODB_DECLARE_FILING()

    KoDbAttributeDefinition() = default;
    KoDbAttributeDefinition(const KoGePoint3d& position, const wchar_t* text, const wchar_t* tag,
                            const wchar_t* prompt, double height = 1.0);

    std::wstring tag() const;
    // Tags are kept in capitals; spaces are not allowed.
    Kova::ErrorStatus setTag(const wchar_t* tag);
    std::wstring prompt() const;
    Kova::ErrorStatus setPrompt(const wchar_t* prompt);
    bool isInvisible() const;
    Kova::ErrorStatus setInvisible(bool on);
    bool isConstant() const;
    Kova::ErrorStatus setConstant(bool on);
    bool isVerifiable() const;
    Kova::ErrorStatus setVerifiable(bool on);
    bool isPreset() const;
    Kova::ErrorStatus setPreset(bool on);
    bool lockPositionInBlock() const;
    Kova::ErrorStatus setLockPositionInBlock(bool on);
    std::int16_t fieldLength() const;
    Kova::ErrorStatus setFieldLength(std::int16_t n);

    void list() const override;

protected:
    std::wstring drawnText() const override;

private:
    friend class KoDbAttribute;
    std::int16_t flags() const { return m_flags; }

    std::wstring m_tag;
    std::wstring m_prompt;
    std::int16_t m_flags = 0; // 1 invisible, 2 constant, 4 verifiable, 8 preset
    bool m_lockPosition = false;
    std::int16_t m_fieldLength = 0;
};
