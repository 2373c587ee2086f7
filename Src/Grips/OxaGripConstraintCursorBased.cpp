#include "Grips/OxaGripConstraintCursorBased.h"

#include "App/OxaCoreApp.h"
#include "Grips/OxaSupplementCursorBitmap.h"
#include "OxaBaseServices.h"
#include "OxaGripManager.h"
#include "OxaRxClassDecorator.h"
#include "ge/KoGeCircArc3d.h"
#include "ge/KoGeInterval.h"
#include "osx/OxaRmResource.h"

#include <array>
#include <cstdint>

OXACORE_RX_DEFINE(OxaGripConstraintCursorBased, OxaGripConstraint, nullptr)

OxaRxClassDecorator gOxaDecoratorOxaGripConstraintCursorBased(L"OxaGripConstraintCursorBased", L"OxaGripConstraint",
                                                              &OxaGripConstraintCursorBased::rxInit,
                                                              &OxaGripConstraintCursorBased::desc,
                                                              &_hdllInstance, -1, -1);

namespace {

constexpr unsigned kLimitBadgeBitmap = 22721;
constexpr int kBadgeSize = 12;

// The limit badge: a red bar with a white border, the "stop" of the locus.
std::array<std::uint32_t, kBadgeSize * kBadgeSize> makeBadge()
{
    std::array<std::uint32_t, kBadgeSize * kBadgeSize> px{};
    for (int y = 0; y < kBadgeSize; ++y) {
        for (int x = 0; x < kBadgeSize; ++x) {
            const bool border = x == 0 || y == 0 || x == kBadgeSize - 1 || y == kBadgeSize - 1;
            const bool bar = x >= 4 && x < 8 && y >= 2 && y < kBadgeSize - 2;
            px[y * kBadgeSize + x] = border ? 0xFFFFFFFFu : bar ? 0xFFD02020u : 0x00000000u;
        }
    }
    return px;
}

const std::array<std::uint32_t, kBadgeSize * kBadgeSize> gBadgePixels = makeBadge();

// The module's bitmap resources are there while the module is loaded.
struct BitmapResources {
    BitmapResources()
    {
        kohost::registerBitmapResource(kLimitBadgeBitmap, kBadgeSize, kBadgeSize, gBadgePixels.data());
    }
    ~BitmapResources() { kohost::unregisterBitmapResource(kLimitBadgeBitmap, gBadgePixels.data()); }
} gBitmapResources;

} // namespace

OxaGripConstraintCursorBased::OxaGripConstraintCursorBased(OxaGrip* grip) : OxaGripConstraint(grip) {}

OxaGripConstraintCursorBased::~OxaGripConstraintCursorBased()
{
    disableCursor();
    m_badge.DeleteObject();
}

void OxaGripConstraintCursorBased::reset() { disableCursor(); }

void OxaGripConstraintCursorBased::enableCursor()
{
    OxaBaseServices* services = OxaBaseServices::service();
    OxaGripManager* grips = services ? services->gripManager() : nullptr;
    if (!grips || !grips->showLimitCursorBadge())
        return;
    if (!m_bitmapLoaded) {
        OxaRmResource scope(GetOxaCoreAppName());
        m_badge.LoadBitmap(kLimitBadgeBitmap);
        m_bitmapLoaded = true;
    }
    if (!m_badgeShown) {
        delete m_installer;
        m_installer = new OxaSupplementCursorBitmap(&m_badge);
    }
    m_badgeShown = true;
}

void OxaGripConstraintCursorBased::disableCursor()
{
    if (m_badgeShown) {
        delete m_installer;
        m_installer = nullptr;
    }
    m_badgeShown = false;
}

void OxaGripConstraintCursorBased::pushLimitGraphics(OxaStreamKova* stream, bool atLimit)
{
    pushGraphics(stream, atLimit ? kAtLimit : kGuide);
    if (atLimit)
        enableCursor();
    else
        disableCursor();
}

void OxaGripConstraintCursorBased::pushCircleGraphics(OxaStreamKova* stream, const KoGeCircArc3d* circle,
                                                      const KoGePoint3d& point)
{
    KoGeInterval range(1e-12);
    if (circle)
        circle->getInterval(range);
    if (circle && range.isBounded())
        pushLimitGraphics(stream, point == circle->startPoint() || point == circle->endPoint());
    else
        pushGraphics(stream, kGuide);
}
