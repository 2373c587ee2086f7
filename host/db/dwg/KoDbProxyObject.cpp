/*
 * Registers the proxy for objects that are not entities, with defaulted construction.
 */
#include "db/file/KoDbProxyObject.h"

KORX_DEFINE_CREATABLE(KoDbProxyObject, KoDbObject, nullptr, nullptr)

KoDbProxyObject::KoDbProxyObject() = default;
KoDbProxyObject::~KoDbProxyObject() = default;
