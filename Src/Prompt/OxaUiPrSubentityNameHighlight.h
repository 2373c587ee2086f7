// The subentity prompt for commands that work on parts of several kinds of objects: per class a
// filter decides what the rollover highlights and whether a pick is a valid part, and per class
// a name tells the user which objects are valid. By default every object can be picked, and a
// wrong one is refused with a message naming the valid classes.
#pragma once

#include "OxaRmCString.h"
#include "Prompt/OxaUiPrSubentity.h"
#include "ed/select/KoEdInputContextReactor.h"

#include <map>
#include <memory>

class OxaUiSubentitySSGetFilter;

class OXACORE_EXPORT OxaUiPrSubentityNameHighlight : public OxaUiPrSubentity, public KoEdSSGetFilter2 {
public:
    OxaUiPrSubentityNameHighlight(const wchar_t* message, const wchar_t* keywords);
    ~OxaUiPrSubentityNameHighlight() override;

    OxaUiPr::Status go() override;
    resbuf* buildSelSetFilter() override;
    void showWrongObjectTypeMessage() override;
    bool isValidSelectionAt(long index) override;
    Kova::ErrorStatus ssgetRolloverFilter(const KoDbFullSubentPath& subEntityPath,
                                          KoDbFullSubentPath& highlightPath) override;

    bool isNotifyValidNames() const { return m_notifyValidNames; }
    void setNotifyValidNames(bool on) { m_notifyValidNames = on; }
    // 506 for null. On eOk the prompt owns the filter (one that serves no class is deleted at
    // once); eDuplicateKey (23) when the class has a filter already: the caller keeps the one
    // passed.
    Kova::ErrorStatus registerFilter(const OxaUiSubentitySSGetFilter* filter);
    void insertDispName(KoRxClass* cls, const OxaRmCString& name);
    void removeDispName(KoRxClass* cls);
    void dispName(KoRxClass* cls, OxaRmCString& name) const;
    bool isAllowedObject(const KoDbObjectId& id) const;

    const KoArray<std::int64_t>& rolloverMarkers() const { return m_rolloverMarkers; }
    const KoDbObjectId& rolloverObject() const { return m_rolloverObject; }

private:
    // Takes the rollover highlight off and forgets it.
    void clearRollover();
    const OxaUiSubentitySSGetFilter* filterFor(const KoDbObjectId& id) const;

    std::map<KoRxClass*, OxaRmCString> m_dispNames;
    bool m_notifyValidNames = true;
    std::map<KoRxClass*, std::unique_ptr<const OxaUiSubentitySSGetFilter>> m_filters;
    KoArray<std::int64_t> m_rolloverMarkers = KoArray<std::int64_t>(0, 8);
    KoDbObjectId m_rolloverObject;
    OxaRmCString m_wrongObjectNames;
};
