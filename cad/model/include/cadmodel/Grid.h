// CGrid: the drawing grid, held by value in the document and copied into
// each viewport. Either rectangular (two spacings, a rotation and the angle
// from the first axis to the second) or polar (circles at a radial step and
// spokes at an angular step about the origin). Angles are in degrees.
//
// Record in the drawing file, 52 bytes, little-endian, no class tag: flags
// (uint32: 0x1 defined, 0x10 shown, 0x10000 polar), the two steps of the
// grid's kind (spacing X and Y, or angle step and radius step), origin X,
// origin Y, rotation, axis angle (doubles).
#pragma once

#include <cstdint>

#include "core/CObject.h"

class C3dPoint;

class CGrid : public CObject {
  DECLARE_SERIAL(CGrid)

 public:
  enum : uint32_t {
    kFlagDefined = 0x1,
    kFlagShown = 0x10,
    kFlagPolar = 0x10000,
  };
  static constexpr double kDefaultAxisAngle = 90.0;

  // Undefined and rectangular: every value 0, the axis angle 90.
  CGrid();
  // A defined rectangular grid with the cache filled; both polar steps 0.
  CGrid(double spacingX, double spacingY, double originX, double originY, double rotation, double axisAngle);
  CGrid(const CGrid& other);
  CGrid& operator=(const CGrid& other);
  ~CGrid() override;

  // The eight values, the defined and polar flags (not the shown flag);
  // the cache is computed again.
  void CopyFrom(const CGrid& other);
  // Fills the cos/sin cache of the rotation and the second-axis step;
  // nothing while the grid is undefined.
  void UpdateTrig();
  // Moves the point to the nearest grid point (z 0); nothing while the
  // grid is undefined. A spacing or step of 0 leaves that direction as it
  // is.
  void SnapPoint(C3dPoint& p) const;
  // Nearest whole number, halves towards zero.
  static double Round(double x);

  // Reading splits the flags (an undefined grid is never shown nor
  // polar), gives the two steps to the kind just read and zeroes the other
  // pair, and replaces an axis angle of 0 or less by 90. A short record
  // raises CArchiveException and leaves the grid as it was.
  void Serialize(CArchive& ar) override;

  double m_dSpacingX = 0.0;
  double m_dSpacingY = 0.0;
  double m_dAngleStep = 0.0;
  double m_dRadiusStep = 0.0;
  double m_dOriginX = 0.0;
  double m_dOriginY = 0.0;
  double m_dRotation = 0.0;
  double m_dAxisAngle = kDefaultAxisAngle;
  int m_bDefined = 0;
  int m_bPolar = 0;
  int m_bShown = 0;
  // Cache of UpdateTrig.
  double m_dCosRot = 1.0;
  double m_dSinRot = 0.0;
  double m_dAxisDX = 0.0;
  double m_dAxisDY = 0.0;
};
