/*
 * Applies KORX_DEFINE to KoGiDrawable with KoRxObject and defines its defaulted destructor.
 */
#include "gi/KoGiDrawable.h"

#include "rx/KoRxClass.h"

KORX_DEFINE(KoGiDrawable, KoRxObject)

KoGiDrawable::~KoGiDrawable() = default;
