// A ring of cursor badges loaded from a resource module, one shown at a time: a command with
// several modes shows the current one beside the cursor and steps through them.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "ge/KoArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CBitmap;
class OxaSupplementCursorBitmap;

class OXACORE_EXPORT OxaSupplementCursorBitmapChain {
public:
    // Bitmaps that do not load are left out; std::runtime_error when none loads.
    OxaSupplementCursorBitmapChain(const KoArray<std::uint32_t>& bitmapIds, const OxaRmCString& resourceModule);
    // Takes the badge shown away (the one shown before the chain returns).
    ~OxaSupplementCursorBitmapChain();
    OxaSupplementCursorBitmapChain(const OxaSupplementCursorBitmapChain&) = delete;
    OxaSupplementCursorBitmapChain& operator=(const OxaSupplementCursorBitmapChain&) = delete;

    // False for an index past the end.
    bool setbyIndex(unsigned int index);
    // Round the ring, forward or back.
    bool setNext();
    bool setPrevious();

    int count() const { return m_count; }
    // -1 before the first badge is shown.
    int currentIndex() const { return m_current; }
    CBitmap* bitmapAt(int index) const;

private:
    void show(int index);

    std::vector<std::unique_ptr<CBitmap>> m_bitmaps;
    std::int32_t m_count = 0;
    std::int32_t m_current = -1;
    std::unique_ptr<OxaSupplementCursorBitmap> m_active;
    [[maybe_unused]] bool m_flag = true; // kept for its place; nothing reads it
};
