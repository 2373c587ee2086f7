#pragma once

namespace kohost {
void cmdMspace();
void cmdPspace();
void cmdRegen();
void cmdZoom();
} // namespace kohost
