// Keeps the product family's single-instance frames and passes application and drawing
// notifications on to those whose window is open. Frames are not owned.
#pragma once

#include "App/OxaCoreExport.h"
#include "win/CStdStr.h"

class KoDbDatabase;
class OxaSingleFrame;

class OXACORE_EXPORT OxaSingleFrameManager {
public:
    OxaSingleFrameManager();
    virtual ~OxaSingleFrameManager();
    OxaSingleFrameManager(const OxaSingleFrameManager&) = delete;
    OxaSingleFrameManager& operator=(const OxaSingleFrameManager&) = delete;

    static OxaSingleFrameManager& instance();

    // Lists a frame under a key (a frame of the same key is replaced); a null frame removes
    // the key.
    void addFrame(UINT_PTR key, OxaSingleFrame* frame);
    OxaSingleFrame* frame(UINT_PTR key) const;

    void exitApp();
    void initData();
    void exitDwg(KoDbDatabase* db);
    // Frames whose window style has this bit keep to the drawing they were opened for.
    static constexpr DWORD kNoNewDwgStyle = 0x2;
    void newDwg(KoDbDatabase* db);
    // Destroys the frame's window when it is open and forgets the frame; a frame that is not
    // listed changes nothing.
    void destroyFrame(OxaSingleFrame* frame);

    static OxaSingleFrameManager m_singleton;

private:
    template <class F> void forEachOpenFrame(F f);

    CStdMap<UINT_PTR, OxaSingleFrame*> m_frames;
};
