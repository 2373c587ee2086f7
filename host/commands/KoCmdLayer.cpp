// LAYER at the command line: list, make, set, create layers and change their states,
// colours and linetypes. Name lists take the host's wildcards and commas.
#include "KoCmdLayer.h"

#include "KoCmdSupport.h"
#include "KoText.h"
#include "db/KoCmColor.h"
#include "db/KoDbDatabase.h"
#include "db/KoDbLayerTable.h"
#include "db/KoDbLinetypeTable.h"
#include "db/KoDbObjectPointer.h"
#include "ed/KoEdIo.h"
#include "ed/KoutWcMatch.h"

#include <cwctype>
#include <functional>
#include <memory>
#include <vector>

namespace kohost {

namespace {

// Position matters: parseColor returns the place in this list plus one as the colour index, so red
// gives 1 and white gives 7. Reordering or inserting a name changes the colour that the later
// names set.
const wchar_t* const kColorNames[] = {L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};

// Falls back to "0" when the current layer cannot be opened, so the prompts still have a default
// to show.
std::wstring currentLayerName(KoDbDatabase* db)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(db->clayer(), KoDb::kForRead);
    return layer.openStatus() == Kova::eOk ? layer->name() : L"0";
}

// Opens the record through the symbol table base class, so the same helper serves layer ids and
// linetype ids. An id that cannot be opened yields "?" and the caller's listing or message carries
// on.
std::wstring nameOf(KoDbObjectId id)
{
    KoDbObjectPointer<KoDbSymbolTableRecord> rec(id, KoDb::kForRead);
    return rec.openStatus() == Kova::eOk ? rec->name() : L"?";
}

// The layers whose names match the pattern list, in table order.
std::vector<KoDbObjectId> matchingLayers(KoDbDatabase* db, const std::wstring& patterns)
{
    // Stays empty both when the layer table cannot be opened and when nothing matches; callers
    // answer the two cases with the same message.
    std::vector<KoDbObjectId> ids;
    KoDbObjectPointer<KoDbLayerTable> table(db->layerTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return ids;
    for (KoDbObjectId id : table->recordIds()) {
        if (id.isErased())
            continue;
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForRead);
        // The whole comma list goes to the matcher at once, so a layer that fits several patterns
        // is tested once and added once.
        if (layer.openStatus() == Kova::eOk && koutWcMatchEx(layer->name().c_str(), patterns.c_str(), true) == 5100)
            ids.push_back(id);
    }
    return ids;
}

// Creates the layer (colour 7, continuous) unless it exists; its id, or null after a message.
KoDbObjectId makeLayer(KoDbDatabase* db, const std::wstring& name)
{
    KoDbObjectPointer<KoDbLayerTable> table(db->layerTableId(), KoDb::kForRead);
    if (table.openStatus() != Kova::eOk)
        return KoDbObjectId();
    KoDbObjectId id;
    // An existing layer is returned as it stands: its colour and linetype are not reset to the
    // defaults below.
    if (table->getAt(name.c_str(), id) == Kova::eOk)
        return id;
    // The smart pointer owns the new record until the table has accepted it, so each early return
    // below frees it.
    auto layer = std::make_unique<KoDbLayerTableRecord>();
    Kova::ErrorStatus es = layer->setName(name.c_str());
    if (es != Kova::eOk) {
        hostWrite(L"\nInvalid layer name \"" + name + L"\".\n");
        return KoDbObjectId();
    }
    KoCmColor white;
    white.setColorIndex(7);
    layer->setColor(white);
    layer->setLinetypeObjectId(db->continuousLinetype());
    // The table was opened for reading and is raised to write access only now, when there is
    // something to add. The check after the add covers a failure of either step.
    es = table->upgradeOpen();
    if (es == Kova::eOk)
        es = table->add(id, layer.get());
    if (es != Kova::eOk) {
        reportFailure(L"Cannot create layer \"" + name + L"\"", es);
        return KoDbObjectId();
    }
    // Once added, the record belongs to the database. Ownership is given up without deleting the
    // object, and closing it ends the open state so that others can open it.
    layer.release()->close();
    return id;
}

// Cuts the list at commas, trims each piece and drops the blank ones. For example " A, ,B " is cut
// into " A", " " and "B ", and the result is "A" and "B".
std::vector<std::wstring> splitNames(const std::wstring& list)
{
    std::vector<std::wstring> names;
    size_t start = 0;
    // The test admits start equal to the size, which happens after a trailing comma. With "A," the
    // second pass starts at 2, takes an empty piece, drops it and leaves through the break.
    while (start <= list.size()) {
        size_t comma = list.find(L',', start);
        std::wstring n = list.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        while (!n.empty() && std::iswspace(n.back()))
            n.pop_back();
        size_t lead = n.find_first_not_of(L" \t");
        if (lead != std::wstring::npos)
            names.push_back(n.substr(lead));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    return names;
}

void listLayers(KoDbDatabase* db)
{
    std::wstring patterns;
    KoAsk a = askText(L"\nEnter layer name(s) to list <*>: ", patterns);
    if (a == KoAsk::kStop)
        return;
    if (a == KoAsk::kNone)
        patterns = L"*";
    std::vector<KoDbObjectId> ids = matchingLayers(db, patterns);
    if (ids.empty()) {
        hostWrite(L"\nNo matching layer names found.\n");
        return;
    }
    KoDbObjectId current = db->clayer();
    std::wstring text = L"\nLayer name                       State               Color  Linetype\n";
    for (KoDbObjectId id : ids) {
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForRead);
        if (layer.openStatus() != Kova::eOk)
            continue;
        std::wstring name = layer->name() + (id == current ? L" (current)" : L"");
        // Pads to 33 characters but keeps at least one blank after the name. A 40-character name
        // becomes 41 wide and pushes its row to the right; a plain resize to 33 would cut it.
        name.resize(std::max<size_t>(name.size() + 1, 33), L' ');
        std::wstring state = std::wstring(layer->isOff() ? L"Off" : L"On") + (layer->isFrozen() ? L" Frozen" : L"") +
                             (layer->isLocked() ? L" Locked" : L"");
        // The longest state, "Off Frozen Locked", has 17 characters, so this column comes out at
        // 20.
        state.resize(std::max<size_t>(state.size() + 1, 20), L' ');
        std::wstring color = std::to_wstring(layer->color().colorIndex());
        color.resize(std::max<size_t>(color.size() + 1, 7), L' ');
        text += name + state + color + nameOf(layer->linetypeObjectId()) + L"\n";
    }
    hostWrite(text);
}

// Asks for a name list (the current layer on Enter) and applies `change` to each match.
void changeLayers(KoDbDatabase* db, const std::wstring& what,
                  const std::function<void(KoDbLayerTableRecord*, bool current)>& change)
{
    std::wstring patterns;
    std::wstring current = currentLayerName(db);
    KoAsk a = askText(L"\nEnter name list of layer(s) " + what + L" <" + current + L">: ", patterns);
    if (a == KoAsk::kStop)
        return;
    // Enter stands for the current layer's name, which then goes through the same matching as
    // typed text.
    if (a == KoAsk::kNone)
        patterns = current;
    std::vector<KoDbObjectId> ids = matchingLayers(db, patterns);
    if (ids.empty()) {
        hostWrite(L"\nNo matching layer names found.\n");
        return;
    }
    for (KoDbObjectId id : ids) {
        // Layers are opened for writing one at a time. One that fails is reported and the loop
        // goes on, so changes already made to the others stay.
        KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForWrite);
        if (layer.openStatus() != Kova::eOk)
            reportFailure(L"Cannot change layer \"" + nameOf(id) + L"\"", layer.openStatus());
        else
            change(layer.object(), id == db->clayer());
    }
}

// Tries the names first, ignoring case, then a number: "Yellow" is found at position 1 and gives
// 2. On failure index is left untouched.
bool parseColor(const std::wstring& text, std::int16_t& index)
{
    for (size_t i = 0; i < std::size(kColorNames); ++i)
        if (equalsNoCase(text, kColorNames[i])) {
            index = static_cast<std::int16_t>(i + 1);
            return true;
        }
    // std::stoi throws when the text has no leading number or the number does not fit an int; both
    // simply mean that this is not a colour.
    try {
        size_t used = 0;
        int n = std::stoi(text, &used);
        // Comparing the used length rejects trailing text: "7x" converts to 7 but uses only one of
        // its two characters.
        if (used == text.size() && n >= 1 && n <= 255) {
            index = static_cast<std::int16_t>(n);
            return true;
        }
    } catch (const std::exception&) {
    }
    return false;
}

void setCurrent(KoDbDatabase* db, KoDbObjectId id)
{
    KoDbObjectPointer<KoDbLayerTableRecord> layer(id, KoDb::kForRead);
    if (layer.openStatus() != Kova::eOk)
        return;
    // Together with the refusal in the Freeze option, this keeps this command from leaving the
    // current layer frozen.
    if (layer->isFrozen()) {
        hostWrite(L"\nCannot set frozen layer \"" + layer->name() + L"\" current.\n");
        return;
    }
    Kova::ErrorStatus es = db->setClayer(id);
    if (es != Kova::eOk)
        reportFailure(L"Cannot set layer \"" + layer->name() + L"\" current", es);
}

} // namespace

// Each option takes effect as soon as it is answered, and the loop then asks for the next one.
// Stopping at a later prompt ends the command but undoes nothing done before. An unknown layer or
// linetype name leads back to the option prompt.
void cmdLayer()
{
    KoDbDatabase* db = currentDrawing();
    if (!db)
        return;
    for (;;) {
        std::wstring option;
        // The branches below compare with the exact spelling in this keyword list, such as "LOck",
        // so a keyword changed here must be changed there too.
        KoAsk a = askKeyword(L"\nEnter an option [?/Make/Set/New/ON/OFF/Color/Ltype/Freeze/Thaw/LOck/Unlock]: ",
                             L"? Make Set New ON OFF Color Ltype Freeze Thaw LOck Unlock", option);
        if (a != KoAsk::kValue)
            return;
        std::wstring name;
        if (option == L"?") {
            listLayers(db);
        } else if (option == L"Make") {
            KoAsk n = askText(L"\nEnter name for new layer (becomes the current layer) <" + currentLayerName(db) +
                                  L">: ",
                              name);
            if (n == KoAsk::kStop)
                return;
            if (n == KoAsk::kValue) {
                // makeLayer also returns the id of a layer that already exists, so Make with a
                // known name just makes that layer current.
                KoDbObjectId id = makeLayer(db, name);
                if (!id.isNull())
                    setCurrent(db, id);
            }
        } else if (option == L"Set") {
            KoAsk n = askText(L"\nEnter layer name to make current <" + currentLayerName(db) + L">: ", name);
            if (n == KoAsk::kStop)
                return;
            if (n == KoAsk::kValue) {
                KoDbObjectPointer<KoDbLayerTable> table(db->layerTableId(), KoDb::kForRead);
                KoDbObjectId id;
                if (table.openStatus() != Kova::eOk || table->getAt(name.c_str(), id) != Kova::eOk) {
                    hostWrite(L"\nCannot find layer \"" + name + L"\".\n");
                    continue;
                }
                // Only the id is needed from here on, so the table is closed before setCurrent
                // opens the layer and changes the database.
                table.close();
                setCurrent(db, id);
            }
        } else if (option == L"New") {
            KoAsk n = askText(L"\nEnter name list for new layer(s): ", name);
            if (n == KoAsk::kStop)
                return;
            // Names are handled independently: one that is refused does not keep the rest from
            // being created.
            for (const std::wstring& each : splitNames(name))
                makeLayer(db, each);
        } else if (option == L"ON" || option == L"OFF") {
            bool off = option == L"OFF";
            // The lambda captures locals by reference, which works because changeLayers calls it
            // before returning and does not keep it.
            changeLayers(db, off ? L"to turn off" : L"to turn on", [&](KoDbLayerTableRecord* l, bool current) {
                // Turning off the current layer is allowed and only announced; the change is still
                // made below.
                if (off && current)
                    hostWrite(L"\nThe current layer \"" + l->name() + L"\" is turned off.\n");
                l->setIsOff(off);
            });
        } else if (option == L"Freeze" || option == L"Thaw") {
            bool freeze = option == L"Freeze";
            changeLayers(db, freeze ? L"to freeze" : L"to thaw", [&](KoDbLayerTableRecord* l, bool current) {
                // Only the current layer is refused. With "*" the other matching layers are still
                // frozen.
                if (freeze && current)
                    hostWrite(L"\nCannot freeze layer \"" + l->name() + L"\": it is the current layer.\n");
                else
                    l->setIsFrozen(freeze);
            });
        } else if (option == L"LOck" || option == L"Unlock") {
            bool lock = option == L"LOck";
            changeLayers(db, lock ? L"to lock" : L"to unlock", [&](KoDbLayerTableRecord* l, bool) { l->setIsLocked(lock); });
        } else if (option == L"Color") {
            std::wstring text;
            std::int16_t index = 0;
            // The colour is settled before the layers are asked for. Text that is no colour brings
            // the prompt back, while Enter or a cancel ends the whole command.
            for (;;) {
                KoAsk n = askText(L"\nEnter color number (1-255) or name: ", text, false);
                if (n != KoAsk::kValue)
                    return;
                if (parseColor(text, index))
                    break;
                hostWrite(L"\nA color is a number from 1 to 255 or one of red, yellow, green, cyan, blue, magenta, white.\n");
            }
            KoCmColor color;
            color.setColorIndex(index);
            changeLayers(db, L"for color " + std::to_wstring(index),
                         [&](KoDbLayerTableRecord* l, bool) { l->setColor(color); });
        } else if (option == L"Ltype") {
            KoAsk n = askText(L"\nEnter a loaded linetype name <Continuous>: ", name, false);
            if (n == KoAsk::kStop)
                return;
            // The default is looked up in the table just like a typed name.
            if (n == KoAsk::kNone)
                name = L"Continuous";
            KoDbObjectPointer<KoDbLinetypeTable> table(db->linetypeTableId(), KoDb::kForRead);
            KoDbObjectId lt;
            if (table.openStatus() != Kova::eOk || table->getAt(name.c_str(), lt) != Kova::eOk) {
                hostWrite(L"\nLinetype \"" + name + L"\" is not loaded.\n");
                continue;
            }
            table.close();
            // Shows the name stored in the linetype record rather than the text as typed. The id
            // remains usable after the table is closed.
            changeLayers(db, L"for linetype \"" + nameOf(lt) + L"\"",
                         [&](KoDbLayerTableRecord* l, bool) { l->setLinetypeObjectId(lt); });
        }
    }
}

} // namespace kohost
