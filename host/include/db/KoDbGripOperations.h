// What the host passes to and expects from the grips of an entity.
#pragma once

namespace KoDbGripOperations {

// The answers of a grip's actions.
enum ReturnValue { eOk = 0, eFailure = 1, eNoRedrawGrip = 2, eGripHotToRed = 3, eGetNewGripPoints = 4 };

// Why a grip is drawn: at rest, under the cursor, clicked, or as the image of a drag.
enum DrawType { kWarmGrip = 0, kHoverGrip = 1, kHotGrip = 2, kDragImageGrip = 3 };

// The stages of a grip operation.
enum GripStatus { kGripStart = 0, kGripEnd = 1, kGripAbort = 2, kStretch = 3, kMove = 4, kRotate = 5,
                  kScale = 6, kMirror = 7, kDimFocusChanged = 8 };

} // namespace KoDbGripOperations
