#pragma once

namespace kohost {
void cmdNew();
void cmdOpen();
void cmdSave();
void cmdSaveAs();
void cmdDxfOut();
void cmdQuit();
// CLOSE: the current drawing, asking to save its changes; DRAWINGS: lists the open drawings and
// makes one current.
void cmdClose();
void cmdDrawings();
} // namespace kohost
