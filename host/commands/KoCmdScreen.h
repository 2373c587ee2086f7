#pragma once

namespace kohost {
void cmdTransients();
} // namespace kohost
