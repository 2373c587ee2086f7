#include "OxaGuiBase/Src/DocView/OxaSingleFrameManager.h"

#include "OxaSingleFrame.h"

#include <utility>
#include <vector>

OxaSingleFrameManager OxaSingleFrameManager::m_singleton;

OxaSingleFrameManager::OxaSingleFrameManager() = default;
OxaSingleFrameManager::~OxaSingleFrameManager() = default;

OxaSingleFrameManager& OxaSingleFrameManager::instance()
{
    return m_singleton;
}

void OxaSingleFrameManager::addFrame(UINT_PTR key, OxaSingleFrame* frame)
{
    if (frame)
        m_frames[key] = frame;
    else
        m_frames.erase(key);
}

OxaSingleFrame* OxaSingleFrameManager::frame(UINT_PTR key) const
{
    auto it = m_frames.find(key);
    return it == m_frames.end() ? nullptr : it->second;
}

template <class F> void OxaSingleFrameManager::forEachOpenFrame(F f)
{
    // A handler may close frames or list new ones: visit a copy, and only the entries that
    // are still listed with the same frame when their turn comes.
    const std::vector<std::pair<UINT_PTR, OxaSingleFrame*>> entries(m_frames.begin(), m_frames.end());
    for (const auto& [key, frame] : entries) {
        if (!key || !frame)
            continue;
        auto it = m_frames.find(key);
        if (it == m_frames.end() || it->second != frame || !frame->GetSafeHwnd())
            continue;
        f(frame);
    }
}

void OxaSingleFrameManager::exitApp()
{
    forEachOpenFrame([](OxaSingleFrame* f) { f->onAppExit(); });
}

void OxaSingleFrameManager::initData()
{
    forEachOpenFrame([](OxaSingleFrame* f) { f->onInitData(); });
}

void OxaSingleFrameManager::exitDwg(KoDbDatabase* db)
{
    forEachOpenFrame([db](OxaSingleFrame* f) { f->onExitDwg(db); });
}

void OxaSingleFrameManager::newDwg(KoDbDatabase* db)
{
    forEachOpenFrame([db](OxaSingleFrame* f) {
        if (!(f->GetStyle() & kNoNewDwgStyle))
            f->onNewDwg(db);
    });
}

void OxaSingleFrameManager::destroyFrame(OxaSingleFrame* frame)
{
    for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
        if (it->second != frame)
            continue;
        // Forgotten first: a frame that deletes itself with its window is never reached again.
        m_frames.erase(it);
        if (frame && frame->GetSafeHwnd())
            frame->DestroyWindow();
        return;
    }
}
