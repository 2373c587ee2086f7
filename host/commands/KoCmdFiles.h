#pragma once

namespace kohost {
void cmdNew();
void cmdOpen();
void cmdSave();
void cmdSaveAs();
void cmdQuit();
} // namespace kohost
