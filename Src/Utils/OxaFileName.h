// A file path split into drive, folder, name and extension, made from a path (a relative one
// is looked for in the host's search folders) or from a built-in place.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"
#include "win/KoWinTypes.h"

class OXACORE_EXPORT OxaFileName {
public:
    enum FS_BUILTINS : int {
        kNone = 0,
        kModuleFile = 1,
        kModuleFolder = 2,
        kWindowsFolder = 3, // no source here: nothing is set
        kSystemFolder = 4,  // no source here: nothing is set
        kTempFolder = 5,
        kDesktopFolder = 6,
        kFavoritesFolder = 7,
        kTempFile = 8,
    };

    explicit OxaFileName(FS_BUILTINS place = kNone);
    explicit OxaFileName(const wchar_t* path);
    virtual ~OxaFileName();
    OxaFileName(const OxaFileName& other);
    OxaFileName& operator=(const OxaFileName& other);

    void setFullSpec(const wchar_t* path);
    void setFullSpec(FS_BUILTINS place);
    // Replaces the name and the extension only.
    void setFileNameEx(const wchar_t* nameWithExtension);

    OxaRmCString getFullSpec() const;
    OxaRmCString fullPathNoExtension() const;
    OxaRmCString getFileNameEx() const;
    const OxaRmCString& drive() const { return m_drive; }
    const OxaRmCString& folder() const { return m_folder; }
    const OxaRmCString& name() const { return m_name; }
    const OxaRmCString& extension() const { return m_ext; }

    // "" removes the extension; "dwg" and ".dwg" both give ".dwg".
    void changeExtension(const wchar_t* ext);
    bool exists() const;

    // The file type's description, its program and its icon, worked out once.
    const OxaRmCString& associatedType();
    const OxaRmCString& associatedAppExe();
    HICON associatedIcon();

    // The folder of a value under the user's shell folders; the registry's status.
    LONG getShellFolder(const wchar_t* valueName);

private:
    void loadAssociatedInfo();

    OxaRmCString m_drive;
    OxaRmCString m_folder;
    OxaRmCString m_name;
    OxaRmCString m_ext;
    OxaRmCString m_typeText;
    OxaRmCString m_appExe;
    HICON m_icon = nullptr;
    bool m_infoLoaded = false;

    static OxaRmCString ms_cacheInput;
    static OxaRmCString ms_cacheFullSpec;
};
