#include "App/OxaBaseLongTransactionReactor.h"

#include "App/OxaHostAlive.h"

OxaBaseLongTransactionReactor::OxaBaseLongTransactionReactor()
{
    koapLongTransactionManagerPtr()->addReactor(this);
}

OxaBaseLongTransactionReactor::~OxaBaseLongTransactionReactor()
{
    if (OxaCore::hostAlive())
        koapLongTransactionManagerPtr()->removeReactor(this);
}
