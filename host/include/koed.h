// The editor: command line output and input, value requests, commands, system variables,
// the script language, file search, number formats and wildcards.
#pragma once

#include "ed/KoEdCommandLine.h"
#include "ed/KoEdCommandStack.h"
#include "ed/KoEdFileDialog.h"
#include "ed/KoEdFindFile.h"
#include "ed/KoEdInput.h"
#include "ed/KoEdInputParser.h"
#include "ed/KoEdMenuCmd.h"
#include "ed/KoEdIo.h"
#include "ed/KoEdScript.h"
#include "ed/KoEdSysVars.h"
#include "ed/KoEdUIContext.h"
#include "ed/KoEdUnits.h"
#include "ed/KoEditor.h"
#include "ed/KoutPrintf.h"
#include "ed/KoutWcMatch.h"
