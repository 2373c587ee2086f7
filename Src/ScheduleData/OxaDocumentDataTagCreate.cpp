/*
 * Holds the tag defaults as plain values that init resets together and the setters replace one by
 * one.
 */
#include "ScheduleData/OxaDocumentDataTagCreate.h"

OxaDocumentDataTagCreate::OxaDocumentDataTagCreate()
{
    // Called from a constructor, this runs the init of this class even when a derived class
    // overrides it.
    init();
}

void OxaDocumentDataTagCreate::init()
{
    m_propertySetDwg = OxaRmCString();
    m_mvBlockName = OxaRmCString();
    m_leaderType = kStraight;
    m_dimStyleName = OxaRmCString(L"CURRENT");
    m_propertySetNames.RemoveAll();
}

void OxaDocumentDataTagCreate::setPropertySetNames(const OxaRmCStringArray& names)
{
    // Passing back the list from getPropertySetNames would otherwise clear the source before it is
    // copied.
    if (&names == &m_propertySetNames)
        return;
    m_propertySetNames.RemoveAll();
    for (const OxaRmCString& name : names)
        m_propertySetNames.Add(name);
}
