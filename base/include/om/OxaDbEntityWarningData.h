// The problems a product object reports about itself (a wall that cannot be cleaned up, a door
// without its wall): each warning lists problems with their solutions, and may name an image and
// a help topic. The object draws a warning symbol for them; the warnings of each object are kept
// for the host's lifetime, or until the drawing goes.
#pragma once

#include "OxaBaseExport.h"
#include "db/KoDbObjectId.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class KoDbDatabase;

class OXABASE_EXPORT OxaWarningProblemSolutionsPair {
public:
    explicit OxaWarningProblemSolutionsPair(const wchar_t* problem, std::vector<std::wstring> solutions = {})
        : m_problem(problem ? problem : L""), m_solutions(std::move(solutions))
    {
    }
    const std::wstring& problemMessage() const { return m_problem; }
    int solutionMessageCount() const { return static_cast<int>(m_solutions.size()); }
    // Empty outside 0 to count - 1.
    const std::wstring& solutionMessageAt(int index) const;
    void addSolutionMessage(const wchar_t* solution) { m_solutions.emplace_back(solution ? solution : L""); }

private:
    std::wstring m_problem;
    std::vector<std::wstring> m_solutions;
};

class OxaDbEntityWarningData;

// The warnings of one object; it owns them.
class OXABASE_EXPORT OxaDbEntityWarningDataArray {
public:
    // Takes the warning; returns it.
    OxaDbEntityWarningData* append(std::unique_ptr<OxaDbEntityWarningData> warning);
    int length() const { return static_cast<int>(m_warnings.size()); }
    // Null outside 0 to length - 1.
    OxaDbEntityWarningData* at(int index) const;
    bool contains(const OxaDbEntityWarningData* warning) const;
    void removeAll() { m_warnings.clear(); }

private:
    std::vector<std::unique_ptr<OxaDbEntityWarningData>> m_warnings;
};

class OXABASE_EXPORT OxaDbEntityWarningData {
public:
    // Fills in the texts of a warning when they are first needed.
    using MessageSource = std::function<void(OxaDbEntityWarningData&)>;

    explicit OxaDbEntityWarningData(const KoDbObjectId& object) : m_object(object) {}
    virtual ~OxaDbEntityWarningData();

    const KoDbObjectId& objectId() const { return m_object; }
    const std::wstring& helpTopic() const { return m_helpTopic; }
    void setHelpTopic(const wchar_t* topic) { m_helpTopic = topic ? topic : L""; }
    const std::wstring& imageSource() const { return m_imageSource; }
    void setImageSource(const wchar_t* source) { m_imageSource = source ? source : L""; }
    int problemSolutionPairCount() const { return static_cast<int>(m_pairs.size()); }
    // Null outside 0 to count - 1.
    const OxaWarningProblemSolutionsPair* problemSolutionPairAt(int index) const;
    void addProblemSolutionPair(const OxaWarningProblemSolutionsPair& pair) { m_pairs.push_back(pair); }

    // Objects whose texts cost work to make give a source; updateMessages runs it once, before
    // the texts are read. True when the warning has problems to show.
    void setMessageSource(MessageSource source) { m_source = std::move(source); }
    bool updateMessages();

    // The object's warnings; null when it has none, unless create makes the (empty) list.
    static OxaDbEntityWarningDataArray* warningArray(const KoDbObjectId& object, bool create);
    // The drawing's objects lose their warnings.
    static void forgetDatabase(const KoDbDatabase* db);

private:
    KoDbObjectId m_object;
    std::wstring m_helpTopic;
    std::wstring m_imageSource;
    std::vector<OxaWarningProblemSolutionsPair> m_pairs;
    MessageSource m_source;
};
