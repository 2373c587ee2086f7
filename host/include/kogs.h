// Graphics system: views per viewport, models per drawing, their reactors.
#pragma once

#include "gs/KoGsManager.h"
#include "gs/KoGsModel.h"
#include "gs/KoGsView.h"
