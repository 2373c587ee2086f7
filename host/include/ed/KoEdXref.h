// External references from the editor's side: the current drawing is the host's working database
// unless a database is given.
#pragma once

#include "KoStatus.h"
#include "db/KoDbObjectId.h"
#include "db/KoDbXrefGraph.h"
#include "ge/KoGePoint3d.h"

class KoDbDatabase;

// Attaches the drawing file at `path` as the reference block `name` and places a reference to it at
// `at` in model space. The ids of the block and the reference come back when asked for.
Kova::ErrorStatus koedXrefAttach(const wchar_t* path, const wchar_t* name, KoDbObjectId* blockId = nullptr,
                                 KoDbObjectId* referenceId = nullptr, const KoGePoint3d& at = KoGePoint3d::kOrigin,
                                 KoDbDatabase* db = nullptr);
// Loads the drawings of the references (kodbResolveXrefs); quiet prints nothing, else each
// reference that could not be resolved is named on the command line.
Kova::ErrorStatus koedXrefResolve(KoDbDatabase* db = nullptr, bool quiet = false);
// Binds (insert false) or inserts the reference block `name` (kodbBindXref). The drawing of the
// reference stays loaded for other references to it.
Kova::ErrorStatus koedXrefBind(const wchar_t* name, bool insert = false, bool quiet = false, KoDbDatabase* db = nullptr);
// koedGetCurDwgXrefGraph (declared with the graph): the reference graph of the current drawing; a
// graph that already has a root node with a database is filled for that database. Unresolved
// references too when includeGhosts.
