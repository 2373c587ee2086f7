// Hostable UI: popup menus and task dialogs on the command line.
#pragma once

#include "vu/VuHostMenu.h"
#include "vu/VuHostTaskDialog.h"
