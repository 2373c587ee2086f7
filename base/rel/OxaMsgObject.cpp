/*
 * Gives message objects a do-nothing default; the overload with an object forwards to the plain
 * one.
 */
#include "OxaMsgObject.h"

KORX_DEFINE(OxaMsgObject, KoRxObject)

OxaMsgObject::~OxaMsgObject() = default;

void OxaMsgObject::message(int, const KoDbObjectId&) {}

void OxaMsgObject::message(int code, const KoDbObjectId& watchedId, const KoDbObject*) { message(code, watchedId); }
