// A frame window of which the product family keeps one at a time (a palette, a browser). The
// frame hears of the application and of drawings through the single-frame manager.
#pragma once

#include "OxaBaseExport.h"
#include "win/CWnd.h"

class KoDbDatabase;

class OXABASE_EXPORT OxaSingleFrame : public CWnd {
public:
    OxaSingleFrame();
    ~OxaSingleFrame() override;

    // The application is ending.
    virtual void onAppExit();
    // The application's data are ready.
    virtual void onInitData();
    // A drawing is closing.
    virtual void onExitDwg(KoDbDatabase* db);
    // A drawing was started or opened.
    virtual void onNewDwg(KoDbDatabase* db);
};
