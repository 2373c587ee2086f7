// Task-dialog templates. The input's first line is the dialog's id, the second the answer the
// dialog gets when shown (a "~dialog ID" event or a typed line); the rest is the template file.
#include "FuzzSupport.h"

#include "KoText.h"
#include "vu/VuHostTaskDialog.h"

#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oxafuzz::startHost(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t idEnd = bytes.find('\n');
    if (idEnd == std::string::npos)
        return 0;
    const std::size_t answerEnd = bytes.find('\n', idEnd + 1);
    if (answerEnd == std::string::npos)
        return 0;
    const std::wstring id = kohost::fromUtf8(bytes.substr(0, idEnd));
    const std::wstring answer = kohost::fromUtf8(bytes.substr(idEnd + 1, answerEnd - idEnd - 1));

    oxafuzz::Drawing session;
    const std::wstring path = oxafuzz::writeScratch("dialogs.xaml", std::string_view(bytes).substr(answerEnd + 1));
    // One value holds its own key and the other one: a substitution never substitutes again.
    const VuHostTaskDialogKeyValue pairs[] = {{L"name", L"first"}, {L"size", L"$(size) of $(name)"}};
    VuHostTaskDialog dialog;
    if (!dialog.loadFromFile(path.c_str(), id.c_str(), pairs, 2))
        return 0;
    session.input().push(answer);
    bool checked = false;
    int index = -1;
    dialog.showDialog(nullptr, &checked, &index);
    return 0;
}
