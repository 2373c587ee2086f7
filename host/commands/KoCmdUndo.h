#pragma once

namespace kohost {
void cmdUndo();
void cmdU();
void cmdRedo();
// MREDO: a number of undone steps, All or the Last, redone.
void cmdMredo();
} // namespace kohost
