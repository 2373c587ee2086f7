// Drives the base library's progressive display update from a window timer on the current
// drawing view: each tick computes one slice and re-arms the timer while work remains.
#pragma once

#include "App/OxaCoreExport.h"
#include "App/OxaCoreRxClass.h"
#include "ed/KoEdCommandStack.h"
#include "win/KoWinTimer.h"

#include <cstdint>

class KoDbFullSubentPath;

class OXACORE_EXPORT OxaProgressiveUpdateEngine {
public:
    OxaProgressiveUpdateEngine() = default;
    ~OxaProgressiveUpdateEngine() = default;
    OxaProgressiveUpdateEngine(const OxaProgressiveUpdateEngine&) = delete;
    OxaProgressiveUpdateEngine& operator=(const OxaProgressiveUpdateEngine&) = delete;

    static std::uint64_t m_timerId;
    static std::uint32_t m_sleepingTime;

    // Arms the timer; what SetTimer answers (0 when no timer could be made, also without a
    // drawing view: a timer without a window could not be told apart from the next one).
    UINT_PTR start();
    static void onTimer(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);
    bool isKeepUpdating() const { return true; }
    // Has the host redraw every object of the path, outermost first.
    void updateEntityInFlit(const KoDbFullSubentPath& path) const;
};

// Tells the base library when a drawing export that needs the complete display runs.
class OXACORE_EXPORT OxaCommandStackReactorProgressiveUpdate : public KoEdCommandStackReactor {
    OXACORE_RX_DECLARE(OxaCommandStackReactorProgressiveUpdate);

    void commandWillStart(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;
    void commandEnded(KoEdCommand* cmd, KoEdCommandEventArgs* args) override;

    static void registerReactor();
    static void unRegisterReactor();
};
