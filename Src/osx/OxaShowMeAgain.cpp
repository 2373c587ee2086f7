/*
 * Drops the constructor's arguments, so key(), title() and text() stay empty whichever constructor
 * was used.
 */
#include "osx/OxaShowMeAgain.h"

OxaShowMeAgain::OxaShowMeAgain() = default;
OxaShowMeAgain::OxaShowMeAgain(const OxaRmCString&, const OxaRmCString&, const OxaRmCString&) {}
OxaShowMeAgain::~OxaShowMeAgain() = default;

bool OxaShowMeAgain::dialogsSilenced() const
{
    return false;
}

void OxaShowMeAgain::setDialogPreview(const OxaRmCString&, const OxaRmCString&) {}
