/*
 * The constructor puts a selection filter into the current document's input context, then adjusts
 * one bit of a system variable, and the destructor undoes whichever of the two took effect. The
 * halves are independent, so a failed registration does not stop the variable change.
 */
#include "Prompt/OxaEdRolloverReactor.h"

#include "KoResbuf.h"
#include "ap/KoApDocManager.h"
#include "ed/KoEdSysVars.h"
#include "ed/select/KoEdInputPointManager.h"

namespace {

// Marks that the variable was left alone, so the destructor writes nothing back.
constexpr std::uint16_t kNothingSaved = 0xFFFF;
constexpr const wchar_t* kPreviewFilter = L"PREVIEWFILTER";

} // namespace

OxaEdRolloverReactor::OxaEdRolloverReactor(KoEdSSGetFilter2* filter, bool lockedLayerFilter)
    : m_filter(filter), m_savedPreviewFilter(kNothingSaved), m_document(nullptr)
{
    // Only a registration of our own is undone at the end.
    KoApDocument* doc = curDoc();
    if (doc && m_filter && addSSgetFilterInputContextReactor(doc, m_filter) == Kova::eOk)
        m_document = doc;

    resbuf rb{};
    if (koedGetVar(kPreviewFilter, &rb) != KoRes::kNorm || rb.restype != KoRt::kShort)
        return;
    const std::uint16_t old = static_cast<std::uint16_t>(rb.resval.rint);
    // Other bits are kept: an old value of 6 becomes 7 for true, and stays 6 for false, which
    // returns without a write.
    const std::uint16_t wanted = lockedLayerFilter ? (old | 1u) : (old & ~1u);
    if (wanted == old)
        return;
    m_savedPreviewFilter = old;
    rb.rbnext = nullptr;
    rb.restype = KoRt::kShort;
    rb.resval.rint = static_cast<short>(wanted);
    koedSetVar(kPreviewFilter, &rb);
}

OxaEdRolloverReactor::~OxaEdRolloverReactor()
{
    if (m_savedPreviewFilter != kNothingSaved) {
        resbuf rb{};
        rb.restype = KoRt::kShort;
        rb.resval.rint = static_cast<short>(m_savedPreviewFilter);
        koedSetVar(kPreviewFilter, &rb);
    }
    // The document may have closed during the scope, so its pointer is first looked up among the
    // open ones.
    if (m_document && kodocManager() && kodocManager()->isOpen(m_document))
        removeSSgetFilterInputContextReactor(m_document, m_filter);
}
