// Drawing interfaces: drawables, draw contexts, traits, viewports, and the
// host's recording of what is drawn.
#pragma once

#include "gi/KoGi.h"
#include "gi/KoGiDrawable.h"
#include "gi/KoGiGeometry.h"
#include "gi/KoGiRecorder.h"
#include "gi/KoGiSubEntityTraits.h"
#include "gi/KoGiViewFrame.h"
#include "gi/KoGiViewport.h"
#include "gi/KoGiWorldDraw.h"
