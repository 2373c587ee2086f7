// Routes object requests to command objects: which command objects serve which class, the
// object context menu built from their menus (items renumbered, each remembered with the
// object that gave it), the chosen item sent back, and object edits passed up the class
// hierarchy to the first command object that takes them.
#pragma once

#include "App/OxaCoreExport.h"
#include "Cmd/OxaUiCmd.h"
#include "Cmd/OxaUiCmdMenuImages.h"
#include "KoStatus.h"

#include <cstdint>
#include <map>
#include <vector>

class CMenu;
class OxaAppHul;

// A context-menu item's weight, kept in its item data: the low four bits its section (1 to
// 15, 0 none), the high four bits its order within the section.
using OxaMenuWeight = std::uint8_t;

namespace OxaMenuWeightEx {
inline int section(OxaMenuWeight w) { return w & 0x0F; }
inline int order(OxaMenuWeight w) { return (w >> 4) & 0x0F; }
inline OxaMenuWeight make(int section, int order)
{
    return static_cast<OxaMenuWeight>((section & 0x0F) | ((order & 0x0F) << 4));
}
// 0 when the item's data cannot be read.
OXACORE_EXPORT OxaMenuWeight getWeight(CMenu* menu, unsigned int item, bool byPosition);
OXACORE_EXPORT bool setWeight(CMenu* menu, unsigned int item, bool byPosition, OxaMenuWeight weight);
} // namespace OxaMenuWeightEx

class OXACORE_EXPORT OxaUiCmdMgr {
public:
    // The first identifier of a built context menu's items.
    static constexpr std::uint16_t kFirstItemId = 12000;

    // Who owns one item of the built menu: the identifier it gave the item and the command
    // object (or, for an application's own items, the application).
    struct idCmd {
        unsigned int id;
        OxaUiCmd* cmd;
        OxaAppHul* app;
    };

    OxaUiCmdMgr();
    virtual ~OxaUiCmdMgr();
    OxaUiCmdMgr(const OxaUiCmdMgr&) = delete;
    OxaUiCmdMgr& operator=(const OxaUiCmdMgr&) = delete;

    // ---- class map ----
    void addCommandToSystem(OxaUiCmd* cmd);
    void removeCommandFromSystem(OxaUiCmd* cmd);
    // Appends the command objects of exactly that class; eInvalidInput when it has none.
    Kova::ErrorStatus getCommandClasses(const KoRxClass* cls, std::vector<OxaUiCmd*>& cmds) const;

    // ---- context menu ----
    // The caller owns the menu; null when no command object added anything.
    CMenu* buildPopUpMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    CMenu* buildPopUpMenu(const KoRxClass* cls, const KoDbObjectIdArray& ids, const OxaSubentPathArrays& paths);
    // Sends a chosen item of the last built menu to the object that gave it.
    bool onCommand(unsigned int itemId);
    void resetCommandMapping();
    // The record of an item of the last built menu, or null.
    const idCmd* itemRecord(unsigned int itemId) const;
    const OxaUiCmdMenuImages& menuImages() const { return m_images; }

    void appendMenu(CMenu* dst, CMenu* src, OxaUiCmd* cmd, OxaAppHul* app = nullptr);
    void appendMenuItem(CMenu* dst, CMenu* src, int position, OxaUiCmd* cmd, OxaAppHul* app = nullptr);
    static void appendSeparator(CMenu* menu);
    static bool isSeparatorItem(CMenu* menu, int position);
    // By position (MF_BYPOSITION) or by the identifier a command object gave the item; with
    // owner, only that object's item, as command objects number their items independently.
    bool removeMenuItem(CMenu* menu, unsigned int item, unsigned int flags, const OxaUiCmd* owner = nullptr);
    // False when the item could not be moved (no identifier left, or the menu refused it).
    bool moveMenuItem(CMenu* dst, CMenu* src, int position);
    void reorganizeMenu(CMenu* menu);
    void inplaceSortSection(CMenu* menu, int section);
    void inplaceSortWeight(CMenu* menu, int section);
    static void cleanupDuplicates(CMenu* menu);
    int addImagesToObjectMenu(CMenu* menu);

    // ---- object requests ----
    bool editObject(KoDbObject* obj, CWnd* parent, bool& flag);
    bool editObjects(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag,
                     bool activateDocument);
    bool editObjectsModeless(const KoRxClass* cls, const KoDbObjectIdArray& ids, CWnd* parent, bool& flag);
    bool endModelessObjectEdit(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    bool modelessEditCanceled(const KoRxClass* cls, const KoDbObjectIdArray& ids);
    bool setByPicking(KoDbObject* obj, bool flag);
    // eOk when a command object took it; else the last status, or 1 when none was asked.
    Kova::ErrorStatus setToSample(KoDbObject* obj, KoDbDatabase* db);

    virtual bool onInplaceEditingCommand(const KoRxClass* cls, const KoRxClass* cls2, int cmdId, KoDbObjectId id1,
                                         KoDbObjectId id2, KoDbObjectId id3);
    virtual bool addInplaceEditMenuItem(const KoRxClass* cls, const KoRxClass* cls2, int menuId, bool& flag);
    virtual bool onDraftingToolsCommand(OxaUiDraftingToolCmdParams& params);
    virtual bool addDraftingToolsMenuItem(OxaUiDraftingToolMenuParams& params, bool& flag);
    virtual bool onDraftingToolsCommandPrompt(int type, const KoDbObjectIdArray& ids, bool& flag);

private:
    template <class Fn> bool walkClasses(const KoRxClass* start, Fn&& ask) const;
    template <class MenuFn, class ImagesFn>
    bool buildRecursive(const KoRxClass* cls, CMenu* menu, const MenuFn& menuOf, const ImagesFn& imagesOf);
    template <class MenuFn, class ImagesFn>
    CMenu* build(const KoRxClass* cls, const MenuFn& menuOf, const ImagesFn& imagesOf);
    // Asks the command objects of the selection's classes, each once.
    template <class Fn> bool askSelectionClasses(const KoDbObjectIdArray& ids, const Fn& ask) const;
    const std::vector<OxaUiCmd*>* commandsOf(const KoRxClass* cls) const;

    std::map<const KoRxClass*, std::vector<OxaUiCmd*>> m_classMap;
    std::uint16_t m_nextId = kFirstItemId;
    // Once the identifiers would pass the largest 16-bit value no further item is taken.
    bool m_idsExhausted = false;
    std::map<std::uint16_t, idCmd> m_items;
    OxaUiCmdMenuImages m_images;
};

// Maps a style class to the command that works on its styles.
class OXACORE_EXPORT COxaUiMapStyleToCmdMgr {
public:
    static COxaUiMapStyleToCmdMgr& instance();

    // eDuplicateClassEntry when the class is mapped already; the first function stays.
    Kova::ErrorStatus addCommand(const KoRxClass* cls, KoRxFunctionPtr function);
    Kova::ErrorStatus removeCommand(const KoRxClass* cls);
    // eKeyNotFound when the class is not mapped.
    Kova::ErrorStatus runCommand(const KoRxClass* cls) const;

private:
    COxaUiMapStyleToCmdMgr() = default;
    std::map<const KoRxClass*, KoRxFunctionPtr> m_map;
};
