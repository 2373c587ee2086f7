// The Windows-interface layer.
#pragma once

#include "win/CArchive.h"
#include "win/CBitmap.h"
#include "win/CException.h"
#include "win/CFile.h"
#include "win/CObject.h"
#include "win/CStdStr.h"
#include "win/CWnd.h"
#include "win/KoRegistry.h"
#include "win/KoWinFile.h"
#include "win/KoWinGuid.h"
#include "win/KoWinMenu.h"
#include "win/KoWinModule.h"
#include "win/KoWinSystem.h"
#include "win/KoWinTimer.h"
#include "win/KoWinTypes.h"
