#pragma once

namespace kohost {
void cmdLayout();
void cmdMview();
} // namespace kohost
