#include "vu/CVuUiPathname.h"

#include "KoText.h"
#include "win/KoWinFile.h"

#include <filesystem>

CVuUiPathname::PathType CVuUiPathname::Parse(const wchar_t* path)
{
    m_full.clear();
    if (!path || !*path)
        return kNoPath;
    std::error_code ec;
    std::filesystem::path p(kohost::nativePathUtf8(path));
    if (p.is_relative())
        p = std::filesystem::current_path(ec) / p;
    m_full = kohost::fromUtf8(p.lexically_normal().string());
    return kFilePath;
}

bool CVuUiPathname::PathMatch(const CVuUiPathname* other) const
{
    if (!other || m_full.empty() || other->m_full.empty())
        return false;
    if (m_full == other->m_full)
        return true;
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(kohost::toUtf8(m_full), ec);
    if (ec)
        return false;
    const auto b = std::filesystem::weakly_canonical(kohost::toUtf8(other->m_full), ec);
    return !ec && a == b;
}
