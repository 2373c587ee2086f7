#include "App/OxaCoreRxClass.h"

#include "rx/KoRxSystem.h"

namespace OxaCore {

KoRxClass* rxDesc(RxClassCache& cache, const wchar_t* name)
{
    const unsigned long generation = kohost::KoRxClassSpec::currentGeneration();
    if (cache.cls && cache.generation == generation)
        return cache.cls;
    KoRxDictionary* classes = korxClassDictionary();
    cache.cls = classes ? KoRxClass::cast(classes->at(name)) : nullptr;
    cache.generation = generation;
    return cache.cls;
}

void rxInit(RxClassCache& cache, const wchar_t* name, const wchar_t* parentName, KoRxCreateFn create,
            int proxyFlags)
{
    const unsigned long generation = kohost::KoRxClassSpec::currentGeneration();
    KoRxDictionary* classes = korxClassDictionary();
    KoRxClass* held = classes ? KoRxClass::cast(classes->at(name)) : nullptr;
    const bool cached = cache.cls && cache.generation == generation;
    if (held && cached && held != cache.cls)
        korxAbort(L"Class mismatch");
    cache.cls = held ? held : newKoRxClass(name, parentName, proxyFlags, create);
    cache.generation = generation;
}

} // namespace OxaCore
