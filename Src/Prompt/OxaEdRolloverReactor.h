// Scope of an entity prompt's pick loop: the prompt filters the host's rollover highlight
// of the document, and PREVIEWFILTER's bit 1 is forced for as long as the scope lives.
#pragma once

#include <cstdint>

class KoApDocument;
class KoEdSSGetFilter2;

class OxaEdRolloverReactor {
public:
    // lockedLayerFilter true sets the bit (objects on locked layers get no preview), false
    // clears it.
    OxaEdRolloverReactor(KoEdSSGetFilter2* filter, bool lockedLayerFilter);
    virtual ~OxaEdRolloverReactor();

    OxaEdRolloverReactor(const OxaEdRolloverReactor&) = delete;
    OxaEdRolloverReactor& operator=(const OxaEdRolloverReactor&) = delete;

private:
    KoEdSSGetFilter2* m_filter;
    std::uint16_t m_savedPreviewFilter;
    // The filter leaves the document it was given to, even when another one became
    // current meanwhile: left behind, it would point at a prompt that no longer exists.
    KoApDocument* m_document;
};
