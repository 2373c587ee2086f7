#include "Utils/OxaWarningSymbolMonitor.h"

#include "App/OxaCoreApp.h"
#include "KoText.h"
#include "OxaDbEntity.h"
#include "OxaDbEntityWarningData.h"
#include "OxaGsMarkerInfoMap.h"
#include "OxaObjectId.h"
#include "db/KoDbBlockTable.h"
#include "db/KoDbObjectPointer.h"
#include "db/entities/KoDbBlockReference.h"

#include <string>

namespace {

enum Message : unsigned int {
    kMsgXrefHeader = 24233,
    kMsgBlockHeader = 24248,
    kMsgProblem = 24249,
    kMsgSolution = 24250,
    kMsgHelpLine = 24296,
};

// The presentation namespace of the host's tooltip markup.
constexpr const wchar_t* kPresentationNamespace = L"http://schemas.velmor.com/presentation";

constexpr const wchar_t* kRootTemplate =
    L"<StackPanel xmlns=\"%s\" xmlns:src=\"clr-namespace:Velmor.Windows;assembly=VuWindows\" "
    L"TextElement.FontFamily=\"Arial\" TextElement.FontSize=\"12\" "
    L"xmlns:kow=\"clr-namespace:Velmor.Morvik.Internal.Windows;assembly=KoWindows\" "
    L"kow:ToolTipHelpService.HelpSource=\"%s\" kow:ToolTipHelpService.HelpTopic=\"%s\">";
constexpr const wchar_t* kHeaderTemplate =
    L" <StackPanel TextElement.FontFamily=\"Arial\" TextElement.FontSize=\"12\" Margin=\"5,5,5,5\">"
    L" <TextBlock FontWeight=\"Bold\" TextWrapping=\"Wrap\" Foreground=\"Black\" Text=\"%s\"/> </StackPanel>";
constexpr const wchar_t* kSeparator = L" <Rectangle Height=\"1\" Fill=\"Gray\"/>";
constexpr const wchar_t* kProblemTemplate =
    L" <StackPanel TextElement.FontFamily=\"Arial\" TextElement.FontSize=\"12\" Margin=\"5\">"
    L" <TextBlock FontWeight=\"Bold\" TextWrapping=\"Wrap\" Foreground=\"Black\">%s</TextBlock>"
    L" <TextBlock Foreground=\"Black\" TextWrapping=\"Wrap\">%s</TextBlock> </StackPanel>";
constexpr const wchar_t* kSolutionTemplate =
    L" <StackPanel TextElement.FontFamily=\"Arial\" TextElement.FontSize=\"12\" Margin=\"5\">"
    L" <TextBlock FontWeight=\"Bold\" TextWrapping=\"Wrap\" Foreground=\"Black\" Text=\"%s\"/>"
    L" <TextBlock Foreground=\"Black\" TextWrapping=\"Wrap\" Text=\"%s\"/> </StackPanel>";
constexpr const wchar_t* kImageTemplate =
    L" <StackPanel> <Image Source=\"%s\" HorizontalAlignment=\"Center\" Stretch=\"None\"/> </StackPanel>";
constexpr const wchar_t* kHelpTemplate =
    L" <StackPanel Margin=\"5,5,5,5\" Orientation=\"Horizontal\">"
    L" <Image Source=\"/VuWindows;Component/Resources/Images/helpicon_16x16.ico\" "
    L"VerticalAlignment=\"Center\"/>"
    L" <TextBlock FontWeight=\"Bold\" VerticalAlignment=\"Center\"> %s</TextBlock> </StackPanel>";
constexpr const wchar_t* kClosing = L"</StackPanel>";

// Text shown literally inside the markup: the markup's own characters as character references.
std::wstring escaped(const std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (wchar_t c : text)
        if (c == L'&' || c == L'<' || c == L'>' || c == L'"')
            out += L"&#" + std::to_wstring(static_cast<int>(c)) + L";";
        else
            out += c;
    return out;
}

std::wstring escapedMessage(unsigned int number)
{
    return escaped(OxaRmCString(GetOxaCoreAppName(), number, true).str());
}

// The line above the warnings of an object seen inside a block reference: the reference's file
// for an external reference, else its block's name. Empty when the reference cannot be read.
std::wstring headerLine(const KoDbBlockReference& reference)
{
    KoDbObjectPointer<KoDbBlockTableRecord> block(reference.blockTableRecord(), KoDb::kForRead);
    if (block.openStatus() != Kova::eOk)
        return std::wstring();
    OxaRmCString text;
    const std::wstring path = block->pathName();
    if (block->isFromExternalReference() && !path.empty()) {
        text.Format(OxaRmCString(GetOxaCoreAppName(), kMsgXrefHeader, true), path.c_str());
    } else {
        std::wstring name;
        block->getName(name);
        text.Format(OxaRmCString(GetOxaCoreAppName(), kMsgBlockHeader, true), name.c_str());
    }
    OxaRmCString line;
    line.Format(kHeaderTemplate, escaped(text.str()).c_str());
    return line.str();
}

bool endsWithHtm(const std::wstring& topic)
{
    return topic.size() >= 4 &&
           kohost::equalsNoCase(std::wstring_view(topic).substr(topic.size() - 4), L".htm");
}

} // namespace

OxaWarningSymbolMonitor::OxaWarningSymbolMonitor() = default;

OxaWarningSymbolMonitor::~OxaWarningSymbolMonitor() = default;

Kova::ErrorStatus OxaWarningSymbolMonitor::monitorInputPoint(const KoEdInputPoint& input,
                                                             KoEdInputPointMonitorResult& output)
{
    if (!input.drawContext())
        return Kova::eOk;

    KoDbObjectId object;
    OxaObjectId key;
    std::wstring header;
    const KoArray<KoDbObjectIdArray>& nested = input.nestedPickedEntities();
    if (!nested.isEmpty() && !nested.first().isEmpty()) {
        const KoDbObjectIdArray& path = nested.first();
        object = path.last();
        KoDbObjectIdArray containers = path;
        containers.removeLast();
        key = OxaObjectId(object, containers);
        KoDbObjectPointer<KoDbBlockReference> reference(path.first(), KoDb::kForRead);
        if (reference.openStatus() == Kova::eOk) {
            if (path.length() == 1)
                return Kova::eIllegalEntityType;
            header = headerLine(*reference.object());
        }
    } else {
        if (input.pickedEntities().length() != 1)
            return Kova::eInvalidInput;
        object = input.pickedEntities().first();
        key = OxaObjectId(object);
    }

    m_toolTip.Empty();
    KoDbObjectPointer<OxaDbEntity> entity(object, KoDb::kForRead);
    if (entity.openStatus() != Kova::eOk)
        return Kova::eIllegalEntityType;

    OxaDbEntityWarningDataArray* warnings = OxaDbEntityWarningData::warningArray(object, false);
    OxaGsMarkerInfoTree* tree = OxaGsMarkerInfoMap::gsMarkerInfoTreeForObjectId(key, false);
    const KoArray<std::int64_t>& markers = input.gsSelectionMark();
    auto* node = tree && !markers.isEmpty()
                     ? OxaGsMarkerWarningSymbolInfoNode::cast(tree->infoNodeForGsMarkerAndInfoType(
                           markers.first(), OxaGsMarkerWarningSymbolInfoNode::desc(), true))
                     : nullptr;
    if (!warnings || !tree || !node)
        return Kova::eNullObjectPointer;

    std::wstring body = header;
    std::wstring helpTopic;
    const std::wstring problemLabel = escapedMessage(kMsgProblem);
    const std::wstring solutionLabel = escapedMessage(kMsgSolution);
    for (int i = 0; i < node->warningCount(); ++i) {
        OxaDbEntityWarningData* warning = node->warningData(i);
        if (!warnings->contains(warning))
            continue;
        warning->updateMessages();
        if (i > 0)
            body += kSeparator;
        for (int p = 0; p < warning->problemSolutionPairCount(); ++p) {
            const OxaWarningProblemSolutionsPair* pair = warning->problemSolutionPairAt(p);
            OxaRmCString panel;
            panel.Format(kProblemTemplate, problemLabel.c_str(), escaped(pair->problemMessage()).c_str());
            body += panel.str();
            for (int s = 0; s < pair->solutionMessageCount(); ++s) {
                panel.Format(kSolutionTemplate, solutionLabel.c_str(),
                             escaped(pair->solutionMessageAt(s)).c_str());
                body += panel.str();
            }
        }
        if (!warning->imageSource().empty()) {
            OxaRmCString panel;
            panel.Format(kImageTemplate, escaped(warning->imageSource()).c_str());
            body += panel.str();
        }
        if (!warning->helpTopic().empty()) {
            if (helpTopic.empty())
                helpTopic = warning->helpTopic();
            OxaRmCString panel;
            panel.Format(kHelpTemplate, escapedMessage(kMsgHelpLine).c_str());
            body += kSeparator;
            body += panel.str();
        }
    }
    body += kClosing;
    if (endsWithHtm(helpTopic))
        helpTopic.resize(helpTopic.size() - 4);

    OxaRmCString root;
    root.Format(kRootTemplate, kPresentationNamespace, L"", escaped(helpTopic).c_str());
    m_toolTip = root + body.c_str();
    output.setAdditionalTooltipString(m_toolTip);
    return Kova::eOk;
}
