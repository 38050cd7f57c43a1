#include "cadmodel/Grid.h"

#include <cmath>

#include "core/CArchive.h"
#include "quadrel/C3dPoint.h"

IMPLEMENT_SERIAL(CGrid, CObject, 0)

namespace {
constexpr double kDegToRad = 0.017453292519943;
constexpr double kRadToDeg = 57.295779513082;
constexpr double kFullTurn = 6.2831853071796;
}

CGrid::CGrid() = default;
CGrid::CGrid(double spacingX, double spacingY, double originX, double originY, double rotation, double axisAngle)
    : m_dSpacingX(spacingX),
      m_dSpacingY(spacingY),
      m_dOriginX(originX),
      m_dOriginY(originY),
      m_dRotation(rotation),
      m_dAxisAngle(axisAngle),
      m_bDefined(1) {
  UpdateTrig();
}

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

double CGrid::Round(double x) {
  const double s = x >= 0.0 ? 1.0 : -1.0;
  const double y = s * x;
  const double f = std::floor(y);
  return y - f > 0.5 ? s * (f + 1.0) : s * f;
}

void CGrid::SnapPoint(C3dPoint& p) const {
  if (!m_bDefined) return;
  if (m_bPolar) {
    double r = C3dPoint(m_dOriginX, m_dOriginY, 0.0).Distance(p);
    double a = C3dPoint(m_dOriginX, m_dOriginY, 0.0).Absang(p);
    if (m_dRadiusStep > 0.0) r = Round(r / m_dRadiusStep) * m_dRadiusStep;
    if (m_dAngleStep > 0.0) {
      a = Round(a * kRadToDeg / m_dAngleStep) * m_dAngleStep * kDegToRad;
      while (a > kFullTurn) a -= kFullTurn;
      while (a < 0.0) a += kFullTurn;
    }
    p.SetXYZ(m_dOriginX + std::cos(a) * r, m_dOriginY + std::sin(a) * r, 0.0);
    return;
  }
  const double dx = p.x - m_dOriginX, dy = p.y - m_dOriginY;
  double u = m_dCosRot * dx + m_dSinRot * dy;
  double v = m_dCosRot * dy - m_dSinRot * dx;
  double d = 0.0;
  // Parallel axes leave no rows to snap to.
  if (m_dSpacingY != 0.0 && m_dAxisDY != 0.0) {
    d = Round(v / m_dAxisDY);
    u += (d - v / m_dAxisDY) * m_dAxisDX;
    v = d * m_dAxisDY;
  }
  if (m_dSpacingX != 0.0) {
    const double h = Round((u - d * m_dAxisDX) / m_dSpacingX);
    u = h * m_dSpacingX + d * m_dAxisDX;
  }
  p.SetXYZ(m_dOriginX + m_dCosRot * u - m_dSinRot * v, m_dOriginY + m_dSinRot * u + m_dCosRot * v, 0.0);
}
