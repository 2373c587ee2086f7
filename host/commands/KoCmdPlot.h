#pragma once

namespace kohost {
void cmdPlot();
} // namespace kohost
