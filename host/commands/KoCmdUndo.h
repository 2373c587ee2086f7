#pragma once

namespace kohost {
void cmdUndo();
void cmdU();
void cmdRedo();
} // namespace kohost
