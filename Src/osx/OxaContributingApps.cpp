/*
 * Updates the stamp by reading all of it, changing one field and writing all of it back, so that
 * setting the owner keeps the contributors and the other way round. The getters only read.
 */
#include "osx/OxaContributingApps.h"

#include "OxaAppStamp.h"

#include <algorithm>

Kova::ErrorStatus kodbSetContributingApp(KoDbDatabase* db, const GUID& app)
{
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    OxaAppStamp stamp = OxaAppStamp::of(db);
    // A repeated application counts as success and causes no write.
    if (std::find(stamp.contributors.begin(), stamp.contributors.end(), app) != stamp.contributors.end())
        return Kova::eOk;
    stamp.contributors.push_back(app);
    return OxaAppStamp::write(db, stamp);
}

Kova::ErrorStatus kodbGetContributingApps(KoDbDatabase* db, std::vector<GUID>& apps)
{
    if (!db)
        return Kova::eExplodeBeforeTransform; // no drawing
    apps = OxaAppStamp::of(db).contributors;
    return Kova::eOk;
}

void kodbSetOwnerAppGuid(KoDbDatabase* db, const GUID& app)
{
    if (!db)
        return;
    OxaAppStamp stamp = OxaAppStamp::of(db);
    stamp.owner = app;
    OxaAppStamp::write(db, stamp);
}

void kodbGetOwnerAppGuid(KoDbDatabase* db, GUID& app)
{
    // A drawing without a readable stamp and a stamp whose owner is GUID_NULL are treated alike.
    OxaAppStamp stamp;
    if (OxaAppStamp::read(db, stamp) && stamp.owner != GUID_NULL)
        app = stamp.owner;
}
