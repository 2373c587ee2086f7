#include "App/OxaBaseLongTransactionReactor.h"

#include "App/OxaHostAlive.h"
#include "App/OxaCoreApp.h"
#include "OxaRxClassDecorator.h"

OXACORE_RX_DEFINE(OxaBaseLongTransactionReactor, KoApLongTransactionReactor, nullptr)
OxaRxClassDecorator gOxaDecoratorOxaBaseLongTransactionReactor(L"OxaBaseLongTransactionReactor", L"KoApLongTransactionReactor", &OxaBaseLongTransactionReactor::rxInit, &OxaBaseLongTransactionReactor::desc,
                                       &_hdllInstance, -1, -1);

OxaBaseLongTransactionReactor::OxaBaseLongTransactionReactor()
{
    koapLongTransactionManagerPtr()->addReactor(this);
}

OxaBaseLongTransactionReactor::~OxaBaseLongTransactionReactor()
{
    if (OxaCore::hostAlive())
        koapLongTransactionManagerPtr()->removeReactor(this);
}
