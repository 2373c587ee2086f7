#include "vu/VuHostTaskDialog.h"

#include "KoText.h"
#include "VuHostChoice.h"
#include "ed/KoEdIo.h"

#include <pugixml.hpp>

#include <cwctype>

namespace {

using kohost::fromUtf8;
using kohost::toUtf8;

struct CommonButtonName {
    int flag;
    int id;
    const wchar_t* name;
};
// In the order the dialog shows them.
const CommonButtonName kCommonButtons[] = {
    {VuHostTaskDialog::kOk, VuHostTaskDialog::kIdOk, L"Ok"},
    {VuHostTaskDialog::kYes, VuHostTaskDialog::kIdYes, L"Yes"},
    {VuHostTaskDialog::kNo, VuHostTaskDialog::kIdNo, L"No"},
    {VuHostTaskDialog::kRetry, VuHostTaskDialog::kIdRetry, L"Retry"},
    {VuHostTaskDialog::kCancel, VuHostTaskDialog::kIdCancel, L"Cancel"},
    {VuHostTaskDialog::kClose, VuHostTaskDialog::kIdClose, L"Close"},
};

// The dialog starts with its check box ticked.
constexpr int kVerificationCheckedFlag = 0x100;

std::wstring str(const wchar_t* s)
{
    return s ? s : L"";
}

bool parseInt(const std::wstring& s, int& out)
{
    if (s.empty() || s.size() > 9)
        return false;
    size_t i = s[0] == L'-' ? 1 : 0;
    if (i == s.size())
        return false;
    int v = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < L'0' || s[i] > L'9')
            return false;
        v = v * 10 + (s[i] - L'0');
    }
    out = s[0] == L'-' ? -v : v;
    return true;
}

std::vector<std::wstring> words(const std::wstring& s)
{
    std::vector<std::wstring> out;
    std::wstring cur;
    for (wchar_t c : s) {
        if (std::iswspace(c) || c == L',' || c == L'|') {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

// A number or common-button names; false for an unknown name.
bool parseCommonButtons(const std::wstring& s, int& flags)
{
    if (parseInt(s, flags))
        return true;
    flags = 0;
    for (const std::wstring& w : words(s)) {
        bool known = false;
        for (const CommonButtonName& b : kCommonButtons)
            if (kohost::equalsNoCase(w, b.name)) {
                flags |= b.flag;
                known = true;
            }
        if (!known)
            return false;
    }
    return true;
}

bool parseButtonId(const std::wstring& s, int& id)
{
    if (parseInt(s, id))
        return true;
    for (const CommonButtonName& b : kCommonButtons)
        if (kohost::equalsNoCase(s, b.name)) {
            id = b.id;
            return true;
        }
    return false;
}

class Substitution {
public:
    Substitution(const VuHostTaskDialogKeyValue* pairs, int count)
    {
        for (int i = 0; pairs && i < count; ++i)
            if (pairs[i].key)
                m_pairs.emplace_back(L"$(" + str(pairs[i].key) + L")", str(pairs[i].value));
    }
    std::wstring apply(std::wstring text) const
    {
        for (const auto& [key, value] : m_pairs) {
            for (size_t at = text.find(key); at != std::wstring::npos; at = text.find(key, at + value.size()))
                text.replace(at, key.size(), value);
        }
        return text;
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_pairs;
};

// A text is an attribute or a child element of that name.
std::wstring textOf(const pugi::xml_node& n, const char* name, const Substitution& sub)
{
    if (pugi::xml_attribute a = n.attribute(name))
        return sub.apply(fromUtf8(a.value()));
    if (pugi::xml_node c = n.child(name))
        return sub.apply(fromUtf8(c.text().get()));
    return {};
}

class ActiveDialog : public IVuHostActiveTaskDialog {
public:
    explicit ActiveDialog(bool checked) : verification(checked) {}
    void clickButton(int id) override { clicked = id; }
    bool isVerificationChecked() const override { return verification; }
    int clicked = 0;
    bool verification;
};

} // namespace

bool VuHostTaskDialog::loadFromFile(const wchar_t* path, const wchar_t* id,
                                    const VuHostTaskDialogKeyValue* pairs, int count)
{
    if (!path || !*path || !id)
        return false;
    pugi::xml_document doc;
    if (!doc.load_file(toUtf8(path).c_str()))
        return false;
    const std::string wanted = toUtf8(id);
    pugi::xml_node dlg;
    for (pugi::xml_node n : doc.document_element().children("TaskDialog"))
        if (wanted == n.attribute("Id").value()) {
            dlg = n;
            break;
        }
    if (!dlg && std::string(doc.document_element().name()) == "TaskDialog" &&
        wanted == doc.document_element().attribute("Id").value())
        dlg = doc.document_element();
    if (!dlg)
        return false;

    Substitution sub(pairs, count);
    State s;
    s.id = str(id);
    s.title = textOf(dlg, "WindowTitle", sub);
    s.instruction = textOf(dlg, "MainInstruction", sub);
    s.content = textOf(dlg, "ContentText", sub);
    s.expanded = textOf(dlg, "ExpandedText", sub);
    s.footer = textOf(dlg, "FooterText", sub);
    s.verification = textOf(dlg, "VerificationText", sub);
    s.category = textOf(dlg, "Category", sub);
    s.application = textOf(dlg, "Application", sub);
    s.mainIcon = textOf(dlg, "MainIcon", sub);
    s.windowIcon = textOf(dlg, "WindowIcon", sub);
    std::wstring v = textOf(dlg, "CommonButtons", sub);
    if (!v.empty() && !parseCommonButtons(v, s.commonButtons))
        return false;
    v = textOf(dlg, "DefaultButton", sub);
    if (!v.empty() && !parseButtonId(v, s.defaultButton))
        return false;
    v = textOf(dlg, "Width", sub);
    if (!v.empty() && !parseInt(v, s.width))
        return false;
    v = textOf(dlg, "Flags", sub);
    if (!v.empty() && !parseInt(v, s.flags))
        return false;
    for (pugi::xml_node b : dlg.children()) {
        const std::string kind = b.name();
        if (kind != "Button" && kind != "CommandLink")
            continue;
        int bid = 0;
        if (!parseButtonId(fromUtf8(b.attribute("Id").value()), bid))
            return false;
        std::wstring text = textOf(b, "Text", sub), note = textOf(b, "Note", sub);
        s.buttons.emplace_back(bid, text.c_str(), note.c_str(), kind == "CommandLink");
    }
    m_s = std::move(s);
    return true;
}

std::vector<VuHostTaskDialogButtonItem> VuHostTaskDialog::allButtons() const
{
    std::vector<VuHostTaskDialogButtonItem> all = m_s.buttons;
    for (const CommonButtonName& b : kCommonButtons)
        if (m_s.commonButtons & b.flag)
            all.emplace_back(b.id, b.name);
    if (all.empty())
        all.emplace_back(kIdOk, L"Ok");
    return all;
}

int VuHostTaskDialog::showDialog(CWnd* parent)
{
    return showDialog(parent, nullptr, nullptr);
}

int VuHostTaskDialog::showDialog(CWnd*, bool* verificationChecked, int* buttonIndex)
{
    const std::vector<VuHostTaskDialogButtonItem> buttons = allButtons();
    ActiveDialog active((m_s.flags & kVerificationCheckedFlag) != 0);
    auto notify = [&](int notification, int button = 0, const wchar_t* link = nullptr) {
        if (!m_callback)
            return false;
        VuHostTaskDialogEventArgs args(notification, button, link, active.verification);
        return m_callback(&active, &args, m_callbackData);
    };

    size_t def = 0;
    bool byId = false;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (m_s.defaultButton != 0 && buttons[i].id() == m_s.defaultButton) {
            def = i;
            byId = true;
            break;
        }
    if (!byId && m_s.defaultIndex >= 0 && static_cast<size_t>(m_s.defaultIndex) < buttons.size())
        def = static_cast<size_t>(m_s.defaultIndex);

    std::wstring text = L"\n";
    if (!m_s.title.empty())
        text += L"[" + m_s.title + L"]\n";
    for (const std::wstring* t : {&m_s.instruction, &m_s.content, &m_s.expanded})
        if (!t->empty())
            text += *t + L"\n";
    for (size_t i = 0; i < buttons.size(); ++i) {
        text += L"  " + std::to_wstring(i + 1) + L". " + (buttons[i].isCommandLink() ? L"> " : L"") +
                buttons[i].text();
        if (!buttons[i].note().empty())
            text += L" - " + buttons[i].note();
        text += L"\n";
    }
    kohost::hostWrite(text);
    auto showCheckBox = [&] {
        if (!m_s.verification.empty())
            kohost::hostWrite(std::wstring(active.verification ? L"[x] " : L"[ ] ") + m_s.verification +
                              L"\n");
    };
    showCheckBox();
    if (!m_s.footer.empty())
        kohost::hostWrite(m_s.footer + L"\n");
    notify(VuHostTaskDialogEventArgs::kCreated);

    const std::wstring prompt = L"Choose a button <" + std::to_wstring(def + 1) + L">: ";
    int result = 0;
    int index = -1;
    while (result == 0) {
        if (active.clicked != 0) {
            result = active.clicked;
            break;
        }
        kohost::KoVuChoice c = kohost::readVuChoice(prompt);
        int pos = -1;
        switch (c.kind) {
        case kohost::KoVuChoice::kCancel:
            result = kIdCancel;
            break;
        case kohost::KoVuChoice::kDefault:
            pos = static_cast<int>(def);
            break;
        case kohost::KoVuChoice::kPosition:
            if (c.value >= 1 && static_cast<size_t>(c.value) <= buttons.size())
                pos = static_cast<int>(c.value - 1);
            break;
        case kohost::KoVuChoice::kId:
            for (size_t i = 0; i < buttons.size() && pos < 0; ++i)
                if (buttons[i].id() == c.value)
                    pos = static_cast<int>(i);
            break;
        case kohost::KoVuChoice::kWord:
            if (c.word == L"verify" && !m_s.verification.empty()) {
                active.verification = !active.verification;
                showCheckBox();
                if (m_verificationHandler)
                    notify(VuHostTaskDialogEventArgs::kVerificationClicked);
                continue;
            }
            if (c.word.compare(0, 5, L"link ") == 0) {
                std::wstring link = c.word.substr(5);
                notify(VuHostTaskDialogEventArgs::kHyperlinkClicked, 0, link.c_str());
                continue;
            }
            break;
        }
        if (result != 0)
            break;
        if (pos < 0) {
            kohost::hostWrite(L"\nNo such button.\n");
            continue;
        }
        // A callback may keep the dialog open, or close it with another button.
        if (notify(VuHostTaskDialogEventArgs::kButtonClicked, buttons[static_cast<size_t>(pos)].id()) &&
            active.clicked == 0)
            continue;
        result = buttons[static_cast<size_t>(pos)].id();
        index = pos;
    }
    if (index < 0)
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i].id() == result) {
                index = static_cast<int>(i);
                break;
            }
    notify(VuHostTaskDialogEventArgs::kDestroyed);
    if (verificationChecked)
        *verificationChecked = active.verification;
    if (buttonIndex)
        *buttonIndex = index;
    return result;
}

void VuHostTaskDialog::setWindowTitle(const wchar_t* text)
{
    m_s.title = str(text);
}
int VuHostTaskDialog::setMainInstruction(const wchar_t* text)
{
    m_s.instruction = str(text);
    return 0;
}
int VuHostTaskDialog::setContentText(const wchar_t* text)
{
    m_s.content = str(text);
    return 0;
}
void VuHostTaskDialog::setCommonButtons(int flags)
{
    m_s.commonButtons = flags;
}
void VuHostTaskDialog::setDefaultButton(int id)
{
    m_s.defaultButton = id;
}
void VuHostTaskDialog::setDefaultIndex(int index)
{
    m_s.defaultIndex = index;
}
void VuHostTaskDialog::setFlags(int flags)
{
    m_s.flags = flags;
}
void VuHostTaskDialog::setCallback(VuHostTaskDialogCallback callback)
{
    m_callback = callback;
}
void VuHostTaskDialog::setCallbackData(std::int64_t data)
{
    m_callbackData = data;
}
void VuHostTaskDialog::enableVerificationHandler(bool on)
{
    m_verificationHandler = on;
}
void VuHostTaskDialog::setButtons(const VuHostTaskDialogButtonItem* buttons, int count)
{
    m_s.buttons.assign(buttons, buttons && count > 0 ? buttons + count : buttons);
}
void VuHostTaskDialog::setCategory(const wchar_t* text)
{
    m_s.category = str(text);
}
void VuHostTaskDialog::setApplication(const wchar_t* text)
{
    m_s.application = str(text);
}
void VuHostTaskDialog::setMainIcon(const wchar_t* icon)
{
    setMainIcon(icon, nullptr);
}
void VuHostTaskDialog::setMainIcon(const wchar_t* icon, const wchar_t* module)
{
    m_s.mainIcon = str(icon);
    m_s.mainIconModule = str(module);
}
void VuHostTaskDialog::setWindowIcon(const wchar_t* icon)
{
    m_s.windowIcon = str(icon);
}
void VuHostTaskDialog::setVerificationText(const wchar_t* text)
{
    m_s.verification = str(text);
}
int VuHostTaskDialog::setExpandedText(const wchar_t* text)
{
    m_s.expanded = str(text);
    return 0;
}
void VuHostTaskDialog::setFooterText(const wchar_t* text)
{
    m_s.footer = str(text);
}
void VuHostTaskDialog::setId(const wchar_t* id)
{
    m_s.id = str(id);
}
void VuHostTaskDialog::setWidth(int width)
{
    m_s.width = width;
}

bool VuHostTaskDialog::save(const wchar_t* path) const
{
    if (!path || !*path)
        return false;
    pugi::xml_document doc;
    pugi::xml_node dlg = doc.append_child("TaskDialogs").append_child("TaskDialog");
    auto put = [&](const char* name, const std::wstring& value) {
        if (!value.empty())
            dlg.append_attribute(name) = toUtf8(value).c_str();
    };
    put("Id", m_s.id);
    put("WindowTitle", m_s.title);
    put("MainInstruction", m_s.instruction);
    put("ContentText", m_s.content);
    put("ExpandedText", m_s.expanded);
    put("FooterText", m_s.footer);
    put("VerificationText", m_s.verification);
    put("Category", m_s.category);
    put("Application", m_s.application);
    put("MainIcon", m_s.mainIcon);
    put("WindowIcon", m_s.windowIcon);
    if (m_s.commonButtons)
        dlg.append_attribute("CommonButtons") = m_s.commonButtons;
    if (m_s.defaultButton)
        dlg.append_attribute("DefaultButton") = m_s.defaultButton;
    if (m_s.width)
        dlg.append_attribute("Width") = m_s.width;
    if (m_s.flags)
        dlg.append_attribute("Flags") = m_s.flags;
    for (const VuHostTaskDialogButtonItem& b : m_s.buttons) {
        pugi::xml_node n = dlg.append_child(b.isCommandLink() ? "CommandLink" : "Button");
        n.append_attribute("Id") = b.id();
        n.append_attribute("Text") = toUtf8(b.text()).c_str();
        if (!b.note().empty())
            n.append_attribute("Note") = toUtf8(b.note()).c_str();
    }
    return doc.save_file(toUtf8(path).c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}
