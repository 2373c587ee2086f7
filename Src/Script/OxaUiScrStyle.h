// The command-line manager of one kind of style: sibling modules derive a class per style kind,
// hand it the dictionary of that kind and run styleEditor() from a command. It creates, copies,
// renames, lists and purges the records and leaves the editing of one style to the derived class.
//
// In alternate-name mode the user sees and types the styles' alternate names; the record names
// are made from them.
#pragma once

#include "App/OxaCoreExport.h"
#include "KoStatus.h"
#include "OxaRmCString.h"
#include "db/KoDbObjectId.h"

class KoDbDictionary;
class OxaDbDictRecord;
class OxaDict;
class OxaStrObjIdList;

class OXACORE_EXPORT OxaUiScrStyle {
public:
    // Owns the dictionary. A null style type takes the module's default text.
    OxaUiScrStyle(OxaDict* dictionary, bool alternateNameMode, const wchar_t* styleType);
    virtual ~OxaUiScrStyle();
    OxaUiScrStyle(const OxaUiScrStyle&) = delete;
    OxaUiScrStyle& operator=(const OxaUiScrStyle&) = delete;

    // Edits the properties of the style with this id (after it was made, or when asked to).
    virtual void editStyleObject(KoDbObjectId& id) = 0;
    // Shows the properties of the style with this id; for the derived classes' own commands.
    virtual void showStyleObject(const KoDbObjectId& id) = 0;

    // Asks New, Copy, Edit, Purge or ? until the user answers something else.
    void styleEditor();
    // The id of the style made, or null.
    KoDbObjectId newStyle();
    void copyStyle();
    void editStyle();
    void purgeStyle();
    void listStyle();
    void importStyle() {}
    void exportStyle() {}

    // Asks for the record's new name and renames it: 0 when renamed, 3 when not.
    Kova::ErrorStatus editName(OxaDbDictRecord* record);
    // Asks for the record's description, its current one as default: 3 when the user gave none.
    Kova::ErrorStatus editDescription(OxaDbDictRecord* record);

    // Asks until the reply names a style as wanted (existing or new); false on cancel. An empty
    // reply or "?" lists the styles and asks again.
    bool getStyleName(const wchar_t* message, OxaRmCString& name, OxaRmCString& alternateName, bool existing);
    bool getStyleName(const wchar_t* message, OxaRmCString& name, bool existing);
    // Whether a record has this alternate name (ignoring case).
    bool styleWithAlternateNameExists(const OxaRmCString& alternateName) const;
    // The style known by that alternate name; among several the user chooses by number. 0 with
    // the id, 3 when there is none, 16 when the user gave no number.
    Kova::ErrorStatus getStyleBasedOnAlternateName(const OxaRmCString& alternateName, KoDbObjectId& id);
    // Repairs the name as a symbol name; the host's status.
    Kova::ErrorStatus makeValidSymbolName(OxaRmCString& name);
    // Removes the candidates whose names match the pattern from the dictionary (open for write),
    // asking for each one when verify is set.
    void doPurge(const KoDbObjectIdArray& ids, const OxaStrObjIdList& names, const wchar_t* pattern,
                 bool verify, KoDbDictionary* dictionary);

    OxaDict* dictionary() const { return m_dictionary; }
    bool alternateNameMode() const { return m_alternateNameMode; }
    const OxaRmCString& styleType() const { return m_styleType; }

private:
    // The names the list shows, sorted; false after printing a failure.
    bool listedNames(OxaStrObjIdList& names) const;

    OxaDict* m_dictionary;
    bool m_alternateNameMode;
    OxaRmCString m_styleType;
    OxaDbDictRecord* m_editedRecord = nullptr;
    OxaRmCString m_editedRecordName;
};
