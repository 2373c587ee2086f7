#pragma once

namespace kohost {
void cmdNew();
void cmdOpen();
void cmdSave();
void cmdSaveAs();
void cmdDxfOut();
void cmdQuit();
} // namespace kohost
