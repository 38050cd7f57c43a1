#include "cadmodel/Grid.h"

#include <cmath>

#include "core/CArchive.h"

IMPLEMENT_SERIAL(CGrid, CObject, 0)

namespace {
constexpr double kDegToRad = 0.017453292519943;
}

CGrid::CGrid() = default;
CGrid::CGrid(const CGrid& other) = default;
CGrid& CGrid::operator=(const CGrid& other) = default;
CGrid::~CGrid() = default;

void CGrid::CopyFrom(const CGrid& other) {
  m_dSpacingX = other.m_dSpacingX;
  m_dSpacingY = other.m_dSpacingY;
  m_dAngleStep = other.m_dAngleStep;
  m_dRadiusStep = other.m_dRadiusStep;
  m_dOriginX = other.m_dOriginX;
  m_dOriginY = other.m_dOriginY;
  m_dRotation = other.m_dRotation;
  m_dAxisAngle = other.m_dAxisAngle;
  m_bDefined = other.m_bDefined;
  m_bPolar = other.m_bPolar;
  UpdateTrig();
}

void CGrid::UpdateTrig() {
  if (!m_bDefined) return;
  m_dCosRot = std::cos(m_dRotation * kDegToRad);
  m_dSinRot = std::sin(m_dRotation * kDegToRad);
  m_dAxisDX = m_dSpacingY * std::cos(m_dAxisAngle * kDegToRad);
  m_dAxisDY = m_dSpacingY * std::sin(m_dAxisAngle * kDegToRad);
}

void CGrid::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    uint32_t flags = 0;
    if (m_bDefined) flags |= kFlagDefined;
    if (m_bShown) flags |= kFlagShown;
    if (m_bPolar) flags |= kFlagPolar;
    ar << flags;
    if (m_bPolar)
      ar << m_dAngleStep << m_dRadiusStep;
    else
      ar << m_dSpacingX << m_dSpacingY;
    ar << m_dOriginX << m_dOriginY << m_dRotation << m_dAxisAngle;
    return;
  }
  uint32_t flags = 0;
  double first = 0.0, second = 0.0, originX = 0.0, originY = 0.0, rotation = 0.0, axisAngle = 0.0;
  ar >> flags >> first >> second >> originX >> originY >> rotation >> axisAngle;
  m_bDefined = (flags & kFlagDefined) ? 1 : 0;
  m_bShown = m_bDefined && (flags & kFlagShown) ? 1 : 0;
  m_bPolar = m_bDefined && (flags & kFlagPolar) ? 1 : 0;
  if (m_bPolar) {
    m_dAngleStep = first;
    m_dRadiusStep = second;
    m_dSpacingX = m_dSpacingY = 0.0;
  } else {
    m_dSpacingX = first;
    m_dSpacingY = second;
    m_dAngleStep = m_dRadiusStep = 0.0;
  }
  m_dOriginX = originX;
  m_dOriginY = originY;
  m_dRotation = rotation;
  m_dAxisAngle = axisAngle > 0.0 ? axisAngle : kDefaultAxisAngle;
  UpdateTrig();
}
