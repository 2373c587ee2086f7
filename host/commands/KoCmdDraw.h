/*
 * Declares the host's drawing commands, each a function without arguments or result.
 */
#pragma once

namespace kohost {
void cmdLine();
void cmdCircle();
void cmdArc();
void cmdPline();
void cmdText();
void cmdInsert();
void cmdAttdef();
void cmdBlock();
} // namespace kohost
