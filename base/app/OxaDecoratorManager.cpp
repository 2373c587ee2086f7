#include "OxaDecoratorManager.h"

OxaRxClassDecorator* OxaDecoratorManager::find(const wchar_t* className)
{
    return className ? OxaRxClassDecorator::find(className) : nullptr;
}

HICON OxaDecoratorManager::classIcon(const KoRxClass*) { return nullptr; }
