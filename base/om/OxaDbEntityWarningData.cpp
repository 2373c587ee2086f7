/*
 * Keeps warnings about objects in memory, in a map held by the host and keyed by the object's id
 * value. warningArray finds or makes the entry of an object, the array in it owns its warnings,
 * and forgetDatabase drops the entries of one drawing. A warning can carry a source that fills in
 * its messages when updateMessages first asks for them.
 */
#include "OxaDbEntityWarningData.h"

#include "KoHost.h"

#include <algorithm>
#include <map>

namespace {

struct Entry {
    // Noted when the entry is made, so forgetDatabase can compare pointers without asking the id.
    const KoDbDatabase* db = nullptr;
    OxaDbEntityWarningDataArray warnings;
};

// Keyed by the id's value: an id of a drawing gone may not be looked into.
struct WarningArea : kohost::KoHostArea {
    std::map<std::int64_t, Entry> objects;
};

} // namespace

const std::wstring& OxaWarningProblemSolutionsPair::solutionMessageAt(int index) const
{
    static const std::wstring none;
    // A wrong index gives a static empty string, so the returned reference stays valid.
    return index >= 0 && index < solutionMessageCount() ? m_solutions[static_cast<size_t>(index)] : none;
}

OxaDbEntityWarningData* OxaDbEntityWarningDataArray::append(std::unique_ptr<OxaDbEntityWarningData> warning)
{
    if (!warning)
        return nullptr;
    m_warnings.push_back(std::move(warning));
    // The array keeps ownership. Growth moves the unique_ptrs but not the warnings, so the
    // returned pointer holds until its warning is removed.
    return m_warnings.back().get();
}

OxaDbEntityWarningData* OxaDbEntityWarningDataArray::at(int index) const
{
    return index >= 0 && index < length() ? m_warnings[static_cast<size_t>(index)].get() : nullptr;
}

bool OxaDbEntityWarningDataArray::contains(const OxaDbEntityWarningData* warning) const
{
    return warning && std::any_of(m_warnings.begin(), m_warnings.end(),
                                  [warning](const auto& w) { return w.get() == warning; });
}

OxaDbEntityWarningData::~OxaDbEntityWarningData() = default;

const OxaWarningProblemSolutionsPair* OxaDbEntityWarningData::problemSolutionPairAt(int index) const
{
    return index >= 0 && index < problemSolutionPairCount() ? &m_pairs[static_cast<size_t>(index)] : nullptr;
}

bool OxaDbEntityWarningData::updateMessages()
{
    if (m_source) {
        // Moved out first: the source may not run twice, nor outlive a warning it replaces.
        MessageSource source = std::move(m_source);
        m_source = nullptr;
        source(*this);
    }
    return !m_pairs.empty();
}

OxaDbEntityWarningDataArray* OxaDbEntityWarningData::warningArray(const KoDbObjectId& object, bool create)
{
    if (object.isNull() || !kohost::KoHost::exists())
        return nullptr;
    std::map<std::int64_t, Entry>& objects = kohost::KoHost::instance().area<WarningArea>().objects;
    auto it = objects.find(object.asOldId());
    if (it != objects.end())
        return &it->second.warnings;
    if (!create)
        return nullptr;
    // Map entries stay where they are when others are added, so the returned array pointer lasts
    // until this entry is erased.
    Entry& made = objects[object.asOldId()];
    made.db = object.database();
    return &made.warnings;
}

void OxaDbEntityWarningData::forgetDatabase(const KoDbDatabase* db)
{
    if (!kohost::KoHost::exists() || kohost::KoHost::shuttingDown())
        return;
    if (WarningArea* a = kohost::KoHost::instance().findArea<WarningArea>())
        std::erase_if(a->objects, [db](const auto& entry) { return entry.second.db == db; });
}
