#pragma once

namespace kohost {
void cmdLine();
void cmdCircle();
void cmdArc();
void cmdPline();
void cmdText();
void cmdInsert();
} // namespace kohost
