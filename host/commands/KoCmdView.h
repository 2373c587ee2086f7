#pragma once

namespace kohost {
void cmdMspace();
void cmdPspace();
void cmdRegen();
} // namespace kohost
