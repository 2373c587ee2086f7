#pragma once

namespace kohost {
void cmdMspace();
void cmdPspace();
void cmdRegen();
void cmdZoom();
// VPOINT: the direction the current viewport (the model, or a floating viewport) looks from.
void cmdVpoint();
// -VIEW: the current viewport seen from a side (Orthographic), then the whole drawing.
void cmdView();
} // namespace kohost
