#include "Grips/OxaSupplementCursorBitmap.h"

#include "ed/KoEdCursor.h"
#include "win/CBitmap.h"

OxaSupplementCursorBitmap::OxaSupplementCursorBitmap(CBitmap* bitmap)
{
    if (!bitmap)
        return;
    m_previous = koedGetSupplementalCursorBitmap();
    if (m_previous)
        koedSetSupplementalCursorBitmap(nullptr);
    m_installed = koedSetSupplementalCursorBitmap(bitmap);
}

OxaSupplementCursorBitmap::~OxaSupplementCursorBitmap()
{
    if (m_installed)
        koedSetSupplementalCursorBitmap(nullptr);
    if (m_previous)
        koedSetSupplementalCursorBitmap(m_previous);
    delete m_owned;
}
