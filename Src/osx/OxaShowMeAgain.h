// "Do not show again" records of task dialogs. This platform keeps no such settings: no
// dialog is ever silenced and nothing is previewed.
#pragma once

#include "App/OxaCoreExport.h"
#include "OxaRmCString.h"

class OXACORE_EXPORT OxaShowMeAgain {
public:
    OxaShowMeAgain();
    OxaShowMeAgain(const OxaRmCString& key, const OxaRmCString& title, const OxaRmCString& text);
    ~OxaShowMeAgain();

    bool dialogsSilenced() const;
    void setDialogPreview(const OxaRmCString& templateFile, const OxaRmCString& dialogId);

    const OxaRmCString& key() const { return m_key; }
    const OxaRmCString& title() const { return m_title; }
    const OxaRmCString& text() const { return m_text; }

private:
    OxaRmCString m_key;
    OxaRmCString m_title;
    OxaRmCString m_text;
};
