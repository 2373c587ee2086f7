#pragma once

namespace kohost {
void cmdLayer();
} // namespace kohost
