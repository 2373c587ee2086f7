#pragma once

namespace kohost {
// XREF: attaches, overlays, reloads, unloads, binds, detaches and re-paths external references,
// reporting each subcommand's activities to the editor reactors.
void cmdXref();
} // namespace kohost
