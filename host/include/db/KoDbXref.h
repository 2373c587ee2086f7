// External references: a block of one drawing whose entities live in another drawing file. The
// referencing drawing resolves them by loading those files (and theirs in turn), and binds one to
// make its drawing a part of its own.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"

#include <string>

class KoDbDatabase;

// Adds a reference block named `name` for the drawing file at `path` (kept as given; a relative
// path is taken from the folder of db's own file) and resolves it.
// eDuplicateRecordName when the block name is taken; the block stays when only resolving it failed,
// which the status then tells (eFileNotFound, or why its file could not be read).
Kova::ErrorStatus kodbAttachXref(KoDbDatabase* db, const wchar_t* path, const wchar_t* name, KoDbObjectId& blockId);

// Loads the drawings of db's reference blocks that are not loaded yet, and theirs, each file once.
// A path is tried as given, then relative to the folder of the drawing that names it, then by its
// file name alone in that folder. A reference back to a drawing on the way (a cycle) leads to that
// drawing. The first failure is returned (eFileNotFound, or the read's status); every other
// reference is still resolved.
Kova::ErrorStatus kodbResolveXrefs(KoDbDatabase* db);

// Makes the reference block `name` of db an ordinary block holding the referenced drawing's model
// space; the drawing's symbols come along, renamed "<name>$<n>$<symbol>" when binding, under their
// own names when inserting (db's own records win), and its references are bound in turn. A
// reference back to a drawing being bound stays a reference.
// eKeyNotFound for no such block, eInvalidInput for a block that is no reference, eFileNotFound for
// a reference that cannot be resolved.
Kova::ErrorStatus kodbBindXref(KoDbDatabase* db, const wchar_t* name, bool insert);

// Takes the drawing of the reference block away (status 2, unloaded) until it is reloaded; the
// references stay. eKeyNotFound / eInvalidInput as for binding.
Kova::ErrorStatus kodbUnloadXref(KoDbDatabase* db, const KoDbObjectId& blockId);
// Reads the reference block's drawing file again (an unloaded reference too) and resolves it;
// the drawing read before stays alive for ids that lead into it. The resolve's status.
Kova::ErrorStatus kodbReloadXref(KoDbDatabase* db, const KoDbObjectId& blockId);
// Gives the reference block another file path and reloads it from there.
Kova::ErrorStatus kodbSetXrefPath(KoDbDatabase* db, const KoDbObjectId& blockId, const wchar_t* newPath);
// Erases the references to the reference block and then the block itself.
Kova::ErrorStatus kodbDetachXref(KoDbDatabase* db, const KoDbObjectId& blockId);

// The full path of the file a reference drawing was loaded from; empty for a drawing that was
// not loaded as a reference.
std::wstring kodbOriginalXrefFullPathFor(const KoDbDatabase* xrefDb);
