/*
 * Chains model-to-world with world-to-eye at each call, and inverts it on request.
 */
#include "gi/KoGiViewport.h"

void KoGiViewport::getModelToEyeTransform(KoGeMatrix3d& xfm) const
{
    xfm = m_frame.worldToEye() * m_modelToWorld;
}

void KoGiViewport::getEyeToModelTransform(KoGeMatrix3d& xfm) const
{
    KoGeMatrix3d m;
    getModelToEyeTransform(m);
    xfm = m.inverse();
}
