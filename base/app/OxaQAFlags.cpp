#include "OxaQAFlags.h"

#include <map>

namespace {

struct Flag {
    std::wstring description;
    OxaQAFlagsFactory::ChangeCallback onChange = nullptr;
    bool visible = false;
    bool on = false;
};

// Built on first use: factories are file-level objects of other libraries, made at load.
std::map<std::wstring, Flag>& flags()
{
    static std::map<std::wstring, Flag> all;
    return all;
}

} // namespace

OxaQAFlagsFactory::OxaQAFlagsFactory(const wchar_t* name, const wchar_t* description, ChangeCallback onChange,
                                     bool visible, bool initiallyOn)
{
    if (!name || !*name)
        return;
    flags().try_emplace(name, Flag{description ? description : L"", onChange, visible, initiallyOn});
}

bool OxaQAFlagsFactory::isRegistered(const wchar_t* name)
{
    return name && flags().count(name) > 0;
}

bool OxaQAFlagsFactory::isSet(const wchar_t* name)
{
    if (!name)
        return false;
    auto it = flags().find(name);
    return it != flags().end() && it->second.on;
}

bool OxaQAFlagsFactory::set(const wchar_t* name, bool on)
{
    if (!name)
        return false;
    auto it = flags().find(name);
    if (it == flags().end())
        return false;
    bool changed = it->second.on != on;
    it->second.on = on;
    if (changed && it->second.onChange)
        it->second.onChange(name, on);
    return true;
}

std::wstring OxaQAFlagsFactory::description(const wchar_t* name)
{
    auto it = name ? flags().find(name) : flags().end();
    return it == flags().end() ? std::wstring() : it->second.description;
}
