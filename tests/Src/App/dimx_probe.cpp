// Stands in for the host's dimension library: remembers which class each entry was called with.
class KoRxClass;

namespace {
struct Calls {
    const KoRxClass* enabled = nullptr;
    const KoRxClass* disabled = nullptr;
} gCalls;
} // namespace

extern "C" {
__attribute__((visibility("default"))) void kodbEnableDimAssocForEntity(KoRxClass* cls)
{
    gCalls.enabled = cls;
}
__attribute__((visibility("default"))) void kodbDisableDimAssocForEntity(KoRxClass* cls)
{
    gCalls.disabled = cls;
}
__attribute__((visibility("default"))) const void* probeDimXCalls()
{
    return &gCalls;
}
}
