// A non-entity object of a class whose module is not loaded; it keeps the class's data and writes
// it back unchanged.
#pragma once

#include "db/KoDbObject.h"
#include "db/file/KoDbProxyData.h"

class KoDbProxyObject : public kohost::KoDbProxyOf<KoDbObject> {
public:
    KORX_DECLARE(KoDbProxyObject);
    KoDbProxyObject();
    ~KoDbProxyObject() override;
};
