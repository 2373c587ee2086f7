#pragma once

namespace kohost {
// COMMANDGROUP: lists the commands of one command-stack group.
void cmdCommandGroup();
} // namespace kohost
