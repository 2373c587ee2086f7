#include "db/KoDbFileHooks.h"

// Stand-ins the file reader and writers replace with their own definitions.
namespace kohost {

__attribute__((weak)) Kova::ErrorStatus dwgWriteFile(KoDbDatabase*, const wchar_t*, KoDb::KoDbDwgVersion, bool)
{
    return Kova::eNotImplementedYet;
}

__attribute__((weak)) Kova::ErrorStatus dwgReadFile(KoDbDatabase*, const wchar_t*)
{
    return Kova::eNotImplementedYet;
}

__attribute__((weak)) Kova::ErrorStatus dxfWriteFile(KoDbDatabase*, const wchar_t*, int, KoDb::KoDbDwgVersion)
{
    return Kova::eNotImplementedYet;
}

} // namespace kohost
