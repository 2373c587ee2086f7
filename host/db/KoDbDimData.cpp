#include "db/KoDbDimData.h"

#include "db/entities/KoDbDimension.h"

KoDbDimData::KoDbDimData(KoDbDimension* dimension, KoDbDimDataSetValueFunc setValueFunc,
                         std::uint32_t bitFlags, void* appData)
    : m_dimension(dimension), m_flags(bitFlags), m_appData(appData), m_setValue(setValueFunc)
{
}

KoDbDimData::~KoDbDimData() { delete m_dimension; }

void KoDbDimData::setDimension(KoDbDimension* dimension)
{
    if (dimension == m_dimension)
        return;
    delete m_dimension;
    m_dimension = dimension;
}

Kova::ErrorStatus KoDbDimData::acceptValue(KoDbEntity* entity, double value, KoGeVector3d& offset)
{
    if (!isEditable() || !m_setValue)
        return Kova::eNotApplicable;
    m_refusal = Kova::eOk;
    const KoGeVector3d answered = m_setValue(this, entity, value, offset);
    const Kova::ErrorStatus refusal = m_refusal;
    m_refusal = Kova::eOk;
    if (refusal != Kova::eOk)
        return refusal;
    offset = answered;
    return Kova::eOk;
}
