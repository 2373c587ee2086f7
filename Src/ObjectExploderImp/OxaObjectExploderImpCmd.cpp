// The command dialogue of the export and the entry other modules call without it.
#include "OxaBasePreferences.h"
#include "ObjectExploderImp/OxaObjectExploderImp.h"

#include "App/OxaCoreApp.h"
#include "OxaBaseUtils.h"
#include "Prompt/OxaKeywordArray.h"
#include "Prompt/OxaUiPrKeyWord.h"
#include "Prompt/OxaUiPrString.h"
#include "Utils/OxauDialogs.h"
#include "Utils/OxauVariables.h"
#include "ap/KoApDocManager.h"
#include "ap/KoApDocument.h"
#include "ap/KoApLongTransactionManager.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbHostApplicationServices.h"

namespace {

// The position of a word here is the index that the switch in exportToMorvikOE tests, from Format
// as 0 to the question mark as 6. A word added or moved needs its case changed with it.
const wchar_t* kMainGlobals = L"Format/Bind/Type/Maintain/Prefix/Suffix/?";
// The order has to match the version table in exportFormatOption: r14 is index 0, 2010 is index 4,
// and 2013 is index 5, which that table leaves to its fallback.
const wchar_t* kFormatGlobals = L"r14/2000/2004/2007/2010/2013";
const wchar_t* kBindGlobals = L"Bind/Insert";

OxaRmCString moduleString(unsigned int number)
{
    OxaRmCString s;
    s.LoadString(GetOxaCoreAppName(), number);
    return s;
}

// Gives one entry of a slash-separated resource string, counted from 0. The callers pass the same
// index they use for the global keywords, so a translated string must keep its entries in that
// order.
OxaRmCString entryOf(unsigned int number, int index)
{
    OxaRmCString item;
    moduleString(number).extract(item, index, L"/");
    return item;
}

OxaRmCString promptWithOptions(unsigned int number, const OxaRmCString& options)
{
    OxaRmCString message;
    message.FormatMessage(GetOxaCoreAppName(), number, options.GetString());
    return message;
}

// "." stands for an empty value, since an empty reply keeps the one shown.
void askText(unsigned int number, OxaRmCString& value)
{
    // The value changes only on an accepted reply. A cancelled prompt leaves the prefix or suffix
    // as it was.
    OxaUiPrStringDef prompt(moduleString(number).GetString(), value.GetString(), true);
    if (prompt.go() != OxaUiPr::eOk)
        return;
    value = prompt.value() == L"." ? OxaRmCString() : prompt.value();
}

// Loads just the four options that both entries share. The command also reads the format and the
// property switch, while exportToMorvik gets its version from the caller.
void loadCommonOptions(OxaObjectExploderData& d)
{
    d.bindXrefs = OxaBasePreferences::exportExplodedToKovaBindXrefs(true);
    d.bindType = OxaBasePreferences::exportExplodedToKovaInsertWhenBinding(true) ? 1 : 0;
    d.filePrefix = OxaBasePreferences::exportExplodedToKovaFilePrefix(true);
    d.fileSuffix = OxaBasePreferences::exportExplodedToKovaFileSuffix(true);
}

} // namespace

// Works in both directions on the same two arguments, and an index of -1 selects the direction.
// With index -1 and kDwgVersion25 the index becomes 2; with index 2 the version becomes
// kDwgVersion25.
void OxaObjectExploderImp::exportFormatOption(int& index, KoDb::KoDbDwgVersion& version)
{
    static const KoDb::KoDbDwgVersion versions[] = {KoDb::kDwgVersion21, KoDb::kDwgVersion23, KoDb::kDwgVersion25,
                                                    KoDb::kDwgVersion27, KoDb::kDwgVersion29};
    if (index == -1) {
        // Set before the search, so a version that the table lacks is reported as the last format
        // entry instead of leaving -1 behind for entryOf.
        index = 5;
        for (int i = 0; i < 5; ++i)
            if (versions[i] == version)
                index = i;
        return;
    }
    // Index 5 and every index outside the table give kDwgVersion31, so a caller always gets a
    // version that can be written.
    version = index >= 0 && index < 5 ? versions[index] : KoDb::kDwgVersion31;
}

bool OxaObjectExploderImp::isLongTransactionHappening()
{
    // Having no transaction manager counts as having no transaction, so the export may go on.
    KoApLongTransactionManager* manager = koapLongTransactionManagerPtr();
    if (!manager)
        return false;
    KoApDocManager* docs = kodocManager();
    if (manager->currentLongTransactionFor(docs ? docs->curDocument() : nullptr).isNull())
        return false;
    // The message is printed here, so both entries just return their status when this gives true.
    Oxa::koutPrintf(GetOxaCoreAppName(), 11961);
    return true;
}

void OxaObjectExploderImp::showCurrentSettings(KoDb::KoDbDwgVersion version)
{
    // The -1 asks exportFormatOption for the index; version is a by-value copy, so the caller's
    // choice cannot change.
    int index = -1;
    exportFormatOption(index, version);
    printSettingsLine(index);
}

void OxaObjectExploderImp::printSettingsLine(int formatEntry)
{
    const OxaRmCString format = entryOf(11965, formatEntry);
    const OxaRmCString bind = moduleString(bindXrefs ? 12041 : 12040);
    const OxaRmCString type = entryOf(12042, bindType == 1 ? 1 : 0);
    Oxa::koutPrintf(GetOxaCoreAppName(), 12019, format.GetString(), bind.GetString(), type.GetString(),
                    filePrefix.GetString(), fileSuffix.GetString());
}

// Asks for bind or insert, with the current type as default. A cancelled prompt or a word that is
// not in the list leaves bindType alone.
void OxaObjectExploderImp::getBindType()
{
    OxaKeywordArray types(GetOxaCoreAppName());
    types.setKeywordList(11963, kBindGlobals, 11964);
    OxaRmCString keywords, options;
    types.makeKeywordList(keywords);
    types.makeOptionsList(options);
    const OxaRmCString def = entryOf(11964, bindType == 1 ? 1 : 0);
    OxaUiPrKeyWordDef prompt(promptWithOptions(12026, options).GetString(), keywords.GetString(), def.GetString(),
                             def.GetString());
    int index = -1;
    if (prompt.go() == OxaUiPr::eOk && types.find(prompt.keyWordPicked(), index))
        bindType = index == 1 ? 1 : 0;
}

Kova::ErrorStatus OxaObjectExploderImp::exportToMorvikOE()
{
    // Tested before any option is read or prompt shown, so a refused export leaves this object's
    // options as they were.
    if (isLongTransactionHappening())
        return Kova::eInvalidInput;
    fromCommandLine = true;

    auto version = static_cast<KoDb::KoDbDwgVersion>(OxaBasePreferences::exportExplodedToKovaExportFormat(true));
    loadCommonOptions(*this);
    maintainProps = OxaBasePreferences::maintainExplodedObjectBlockProps(true);
    showCurrentSettings(version);

    OxaKeywordArray main(GetOxaCoreAppName());
    main.setKeywordList(12021, kMainGlobals, 12022);
    OxaRmCString keywords, options;
    main.makeOptionsList(options);
    main.makeKeywordList(keywords);
    OxaUiPrKeyWord prompt(promptWithOptions(12020, options).GetString(), keywords.GetString());
    // Lets an empty reply come back as eNone, which is how the user leaves the options and goes on
    // to the file name.
    prompt.setAllowNone(true);

    for (bool asking = true; asking;) {
        const OxaUiPr::Status status = prompt.go();
        if (status == OxaUiPr::eNone)
            break;
        // Any other status, a cancel for instance, ends the command as a success with nothing
        // written and no preference stored. Options changed so far live only in this object.
        if (status != OxaUiPr::eOk)
            return Kova::eOk;
        int index = -1;
        if (!main.find(prompt.keyWordPicked(), index))
            return Kova::eOk;
        switch (index) {
        case 0: {
            OxaKeywordArray formats(GetOxaCoreAppName());
            formats.setKeywordList(11965, kFormatGlobals, 11966);
            OxaRmCString formatKeywords, formatOptions;
            formats.makeOptionsList(formatOptions);
            formats.makeKeywordList(formatKeywords);
            int current = -1;
            // Found again on each pass, so the default offered follows a format picked earlier in
            // the same dialogue.
            exportFormatOption(current, version);
            const OxaRmCString def = entryOf(11965, current);
            OxaUiPrKeyWordDef ask(promptWithOptions(12024, formatOptions).GetString(), formatKeywords.GetString(),
                                  def.GetString(), def.GetString());
            int picked = -1;
            if (ask.go() == OxaUiPr::eOk && formats.find(ask.keyWordPicked(), picked))
                exportFormatOption(picked, version);
            break;
        }
        case 1:
        case 3: {
            // Both yes/no options share this branch through a reference to the member concerned.
            // The answer goes into a copy first and reaches the member only when the prompt
            // returns 3.
            bool& value = index == 1 ? bindXrefs : maintainProps;
            bool answer = value;
            // A cancelled yes/no goes on to the file name rather than back to the options.
            if (Oxau::yesNoPromptDef(moduleString(index == 1 ? 12025 : 12034).GetString(), answer, value) != 3)
                asking = false;
            else
                value = answer;
            break;
        }
        case 2:
            getBindType();
            break;
        case 4:
            askText(12027, filePrefix);
            break;
        case 5:
            askText(12028, fileSuffix);
            break;
        case 6:
            showCurrentSettings(version);
            break;
        default:
            return Kova::eOk;
        }
    }

    OxaRmCString fileName;
    // Asked before the preferences are stored, so cancelling the file name keeps the stored
    // settings of the previous run.
    if (Kova::ErrorStatus es = getFilenameFromUser(fileName, true, true); es != Kova::eOk)
        return es;

    // Kept in the user's registry area, so that the next export starts from them.
    OxaBasePreferences::setExportExplodedToKovaBindXrefs(bindXrefs, true, false);
    OxaBasePreferences::setExportExplodedToKovaInsertWhenBinding(bindType == 1, true, false);
    OxaBasePreferences::setExportExplodedToKovaFilePrefix(filePrefix.GetString(), true, false);
    OxaBasePreferences::setExportExplodedToKovaFileSuffix(fileSuffix.GetString(), true, false);
    OxaBasePreferences::setMaintainExplodedObjectBlockProps(maintainProps, true, false);
    OxaBasePreferences::setExportExplodedToKovaExportFormat(version, true, false);

    return exportToMorvik_Guts(fileName, version, true);
}

// The entry without option prompts: the options come from the preferences and are not written
// back, and an existing file is not asked about, unlike in the command.
Kova::ErrorStatus OxaObjectExploderImp::exportToMorvik(KoDb::KoDbDwgVersion version, bool dwg,
                                                      bool useFileDialogSetting)
{
    if (isLongTransactionHappening())
        return Kova::eInvalidInput;
    bool useDialog = false;
    if (useFileDialogSetting) {
        int filedia = 0;
        KoDbDatabase* working = kodbHostApplicationServices()->workingDatabase();
        // FILEDIA is the host's switch for file dialogs, and 0 turns them off. If it cannot be
        // read the export ends here, before options are loaded.
        if (Kova::ErrorStatus es = Oxau::getSysVar(L"FILEDIA", filedia, working); es != Kova::eOk) {
            Oxa::rxErrorMsg(es);
            return es;
        }
        useDialog = filedia != 0;
    }
    // When the caller does not ask for the FILEDIA setting, useDialog stays false and the export
    // counts as run from the command line.
    fromCommandLine = !useDialog;
    loadCommonOptions(*this);

    OxaRmCString fileName;
    if (Kova::ErrorStatus es = getFilenameFromUser(fileName, dwg, false); es != Kova::eOk)
        return es;
    return exportToMorvik_Guts(fileName, version, dwg);
}
