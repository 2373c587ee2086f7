#include "OxaRegDefsUi.h"

OxaRegDefsUi::OxaRegDefsUi(KoDbDatabase* db, OxaAppNol* app, const wchar_t* name) : m_db(db), m_app(app), m_name(name)
{
}

OxaRegDefsUi::~OxaRegDefsUi() = default;
