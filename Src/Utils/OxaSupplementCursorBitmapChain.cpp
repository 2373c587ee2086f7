/*
 * Loads a list of bitmaps and shows one of them at a time as a supplementary cursor bitmap.
 * setbyIndex, setNext and setPrevious choose an index and leave the change to show, which is
 * skipped when that index is already current.
 */
#include "Utils/OxaSupplementCursorBitmapChain.h"

#include "Grips/OxaSupplementCursorBitmap.h"
#include "osx/OxaRmResource.h"
#include "win/CBitmap.h"

#include <stdexcept>

OxaSupplementCursorBitmapChain::OxaSupplementCursorBitmapChain(const KoArray<std::uint32_t>& bitmapIds,
                                                               const OxaRmCString& resourceModule)
    : m_count(bitmapIds.length())
{
    {
        OxaRmResource scope(resourceModule.GetString());
        for (std::uint32_t id : bitmapIds) {
            auto bitmap = std::make_unique<CBitmap>();
            if (bitmap->LoadBitmap(id))
                m_bitmaps.push_back(std::move(bitmap));
        }
    }
    // Indexes count loaded bitmaps, not ids: if the second of three ids fails, the count is 2 and
    // index 1 is the third id.
    m_count = static_cast<std::int32_t>(m_bitmaps.size());
    if (m_count == 0)
        throw std::runtime_error("no cursor badge could be loaded");
}

OxaSupplementCursorBitmapChain::~OxaSupplementCursorBitmapChain()
{
    // The badge goes before its bitmap.
    m_active.reset();
}

CBitmap* OxaSupplementCursorBitmapChain::bitmapAt(int index) const
{
    return index >= 0 && index < m_count ? m_bitmaps[static_cast<size_t>(index)].get() : nullptr;
}

void OxaSupplementCursorBitmapChain::show(int index)
{
    // Assigning alone would build the new badge before destroying the old one, so the old one's
    // restore would come last.
    m_active.reset(); // puts back what was shown before it
    m_current = index;
    m_active = std::make_unique<OxaSupplementCursorBitmap>(bitmapAt(index));
}

bool OxaSupplementCursorBitmapChain::setbyIndex(unsigned int index)
{
    if (index >= static_cast<unsigned int>(m_count))
        return false;
    if (static_cast<int>(index) != m_current)
        show(static_cast<int>(index));
    return true;
}

bool OxaSupplementCursorBitmapChain::setNext()
{
    int next = m_current + 1;
    if (next >= m_count)
        next = 0;
    if (next != m_current)
        show(next);
    return true;
}

bool OxaSupplementCursorBitmapChain::setPrevious()
{
    // From -1, before anything is shown, this goes to the last badge, whereas setNext goes to
    // index 0.
    const int previous = m_current <= 0 ? m_count - 1 : m_current - 1;
    if (previous != m_current)
        show(previous);
    return true;
}
