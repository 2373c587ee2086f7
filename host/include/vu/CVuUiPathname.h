// The host's path class: a path parsed into the full form this system names it by ('\' or
// '/', relative to the working folder, drive letters dropped), compared by that form.
#pragma once

#include <string>

class CVuUiPathname {
public:
    enum PathType { kNoPath = 0, kFilePath = 1 };

    CVuUiPathname() = default;
    // kFilePath for a non-empty path, kNoPath otherwise (the object is then empty).
    PathType Parse(const wchar_t* path);
    PathType type() const { return m_full.empty() ? kNoPath : kFilePath; }
    // The full path: absolute, with "." and ".." resolved and '/' between folders.
    void GetFullPath(std::wstring& out) const { out = m_full; }
    const std::wstring& fullPath() const { return m_full; }
    // Both name the same path (a link and its target also match). Empty paths never match.
    bool PathMatch(const CVuUiPathname* other) const;

private:
    std::wstring m_full;
};
