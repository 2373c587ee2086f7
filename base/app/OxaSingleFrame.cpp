/*
 * Supplies empty application and drawing event handlers, so these notifications have no effect
 * here.
 */
#include "OxaSingleFrame.h"

OxaSingleFrame::OxaSingleFrame() = default;
OxaSingleFrame::~OxaSingleFrame() = default;

void OxaSingleFrame::onAppExit() {}
void OxaSingleFrame::onInitData() {}
void OxaSingleFrame::onExitDwg(KoDbDatabase*) {}
void OxaSingleFrame::onNewDwg(KoDbDatabase*) {}
