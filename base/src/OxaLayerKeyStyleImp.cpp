#include "OxaLayerKeyStyleImp.h"

#include "KoHost.h"

namespace {

struct KeyingHooksArea : kohost::KoHostArea {
    OxaLayerKeyStyleImp::InitKeyingFn initKeying = nullptr;
    OxaLayerKeyStyleImp::ApplyModifiersFn applyModifiers = nullptr;
};

KeyingHooksArea& hooks()
{
    return kohost::KoHost::instance().area<KeyingHooksArea>();
}

} // namespace

void OxaLayerKeyStyleImp::setKeyingHooks(InitKeyingFn initKeying, ApplyModifiersFn applyModifiers)
{
    hooks().initKeying = initKeying;
    hooks().applyModifiers = applyModifiers;
}

OxaLayerKeyStyleImp::InitKeyingFn OxaLayerKeyStyleImp::initKeyingHook()
{
    return hooks().initKeying;
}

OxaLayerKeyStyleImp::ApplyModifiersFn OxaLayerKeyStyleImp::applyModifiersHook()
{
    return hooks().applyModifiers;
}
