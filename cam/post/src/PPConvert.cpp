/*
 * Converts between the values kept in the post-processor's variable tables and the numbers the
 * output shows. On the way out a value gets its lathe offset, origin, scale and unit factor in
 * that order; the way back takes the factors off first and then the shifts. The settings come from
 * the current definition and the process-wide tables at each call, so a change there affects the
 * next conversion. The same tables hold the per-turret points, the block number and the rotary
 * angles, and give the rounding for arc points.
 */
#include "post/PPConvert.h"

#include <cmath>

#include "post/PPRdata.h"
#include "post/PPRword.h"
#include "post/PPVariables.h"

namespace {

constexpr double kOutOfTable = 1e64;
constexpr double kRadiansToDegrees = 57.295779513082;
constexpr double kArcPointTolerance = 0.00001;

// The settings of the current definition that the conversions read.
struct Setup {
  // These defaults stand when there is no current definition: no origin and no lathe offset.
  bool applyXY = false, applyZ = false;
  int offsetMode = 0;
};

Setup CurrentSetup() {
  Setup setup;
  if (const CPPRdata* definition = GetCurrentPostDefinition()) {
    setup.applyXY = definition->m_bApplyXYOrigin != 0;
    setup.applyZ = definition->m_bApplyZOrigin != 0;
    setup.offsetMode = definition->m_nLatheOffsetMode;
  }
  return setup;
}

// Offset of an X (or Y) value by the lathe offset mode: the tool dimension
// of a turning tool, or the set point.
double LatheOffset(int offsetMode, int toolDimension, int setPoint) {
  if (offsetMode == 0) return 0.0;
  const int toolType = GetPostFlag(PPF_TOOLTYPE);
  // Mode 1 depends on the tool: types outside 6 to 10 get no offset. Mode 2 uses the set point
  // whatever the tool type.
  if (offsetMode == 1 && toolType >= 6 && toolType <= 10) return GetPostVariable(toolDimension);
  if (offsetMode == 2) return GetPostVariable(setPoint);
  return 0.0;
}

// The definition's scale of a row (1 without a definition or a scale).
double AxisScale(const CPPRdata* definition, unsigned attributes) {
  if (!definition) return 1.0;
  // One factor at most applies: a row with several scale bits takes the first in the order X, Y,
  // Z, not their product.
  if (attributes & PPA_SCALEX) return definition->m_dScaleX;
  if (attributes & PPA_SCALEY) return definition->m_dScaleY;
  if (attributes & PPA_SCALEZ) return definition->m_dScaleZ;
  return 1.0;
}

// Rows of one per-turret point: x, y and z for turrets 0, 1 and 2.
using TurretRows = int[3][3];
constexpr TurretRows kOldRows = {
    {PPV_OLDX, PPV_OLDY, PPV_OLDZ}, {PPV_OLDX1, PPV_OLDY1, PPV_OLDZ1}, {PPV_OLDX2, PPV_OLDY2, PPV_OLDZ2}};
constexpr TurretRows kSafeRows = {{PPV_XSAFPOS, PPV_YSAFPOS, PPV_ZSAFPOS},
                                  {PPV_XSAFPOS1, PPV_YSAFPOS1, PPV_ZSAFPOS1},
                                  {PPV_XSAFPOS2, PPV_YSAFPOS2, PPV_ZSAFPOS2}};
constexpr TurretRows kToolLoadRows = {{PPV_XTLOAD, PPV_YTLOAD, PPV_ZTLOAD},
                                      {PPV_XTLOAD1, PPV_YTLOAD1, PPV_ZTLOAD1},
                                      {PPV_XTLOAD2, PPV_YTLOAD2, PPV_ZTLOAD2}};

void StorePoint(const TurretRows& rows, const PPPoint& point, int turret) {
  // SetPostVariable checks the row number, not the turret, so the turret must be checked before it
  // indexes `rows`.
  if (turret < 0 || turret > 2) return;
  SetPostVariable(rows[turret][0], point.x);
  SetPostVariable(rows[turret][1], point.y);
  SetPostVariable(rows[turret][2], point.z);
}

void LoadPoint(const TurretRows& rows, PPPoint& point, int turret) {
  // For another turret number the caller's point stays as it was, so it should hold a usable value
  // beforehand.
  if (turret < 0 || turret > 2) return;
  point.x = GetPostVariable(rows[turret][0]);
  point.y = GetPostVariable(rows[turret][1]);
  point.z = GetPostVariable(rows[turret][2]);
}

double DistanceXY(const PPPoint& a, const PPPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

void RoundXY(PPPoint& point, int decimals, int step) {
  point.x = RoundToStep(point.x, decimals, step);
  point.y = RoundToStep(point.y, decimals, step);
}

}  // namespace

namespace {

// An axis value (or a scaled one) as the output sees it: the lathe offset
// and the origin taken off, then the definition's scale. Read for every
// axis word of every record: the definition's settings are read as they
// are needed.
double AxisOutputValue(double v, unsigned attributes) {
  const CPPRdata* definition = GetCurrentPostDefinition();
  const int offsetMode = definition ? definition->m_nLatheOffsetMode : 0;
  if (attributes & PPA_X) {
    v += LatheOffset(offsetMode, PPV_TDIM2, PPV_XSET);
    if (definition && definition->m_bApplyXYOrigin != 0) v -= GetPostVariable(PPV_ORIGINX);
  } else if (attributes & PPA_Y) {
    v += LatheOffset(offsetMode, PPV_TDIM3, PPV_YSET);
    if (definition && definition->m_bApplyXYOrigin != 0) v -= GetPostVariable(PPV_ORIGINY);
  } else if (attributes & PPA_Z) {
    if (definition && definition->m_bApplyZOrigin != 0) v -= GetPostVariable(PPV_ORIGINZ);
  }
  // The scale applies to the shifted value. With offset mode 2, XSET 2, ORIGINX 5 applied and an X
  // scale of 2, an X of 10 gives (10 + 2 - 5) * 2 = 14.
  return v * AxisScale(definition, attributes);
}

}  // namespace

double GetPostOutputValue(int index) {
  // GetPostVariable gives 0 for a bad index; the huge value here can be told from a row that holds
  // 0.
  if (index < 0 || index >= PPV_COUNT) return kOutOfTable;
  double v = GetPostVariable(index);
  // While FEEDAX is 2 and RAPID is not 2, a read of FPM gives the value of FZ, still converted by
  // the attributes of the FPM row.
  if (index == PPV_FPM && GetPostFlag(PPF_FEEDAX) == 2 && GetPostFlag(PPF_RAPID) != 2) v = GetPostVariable(PPV_FZ);

  const unsigned attributes = GetPostVariableAttributes(index);
  // Most rows are neither axis values nor scaled: the definition's
  // settings are not read for them.
  if (attributes & (PPA_X | PPA_Y | PPA_Z | PPA_SCALEX | PPA_SCALEY | PPA_SCALEZ)) v = AxisOutputValue(v, attributes);
  if (attributes & PPA_LENGTH) v *= GetPostVariable(PPV_UCONVERT);
  if (attributes & PPA_SPEED) v *= GetPostVariable(PPV_SCONVERT);
  // Tested last, so ZERO is compared with the converted value. With ZERO at 0.0001, a result of
  // -0.00005 becomes a plain 0 without its sign.
  if (std::fabs(v) <= GetPostVariable(PPV_ZERO)) v = 0.0;
  return v;
}

void SetPostVariableFromOutput(int index, double value, int machineKind) {
  if (index < 0 || index >= PPV_COUNT) return;
  const unsigned attributes = GetPostVariableAttributes(index);
  const Setup setup = CurrentSetup();
  double v = value;
  // The factors come off before the shifts, the reverse of GetPostOutputValue; SCONVERT, UCONVERT
  // and the scale must not be 0. With an X scale of 2, ORIGINX 5 and XSET 2 in offset mode 2, an X
  // of 14 becomes 7, and machine kind 2 then makes it 7 + 5 - 2 = 10.
  if (attributes & PPA_SPEED) v /= GetPostVariable(PPV_SCONVERT);
  if (attributes & PPA_LENGTH) v /= GetPostVariable(PPV_UCONVERT);
  v /= AxisScale(GetCurrentPostDefinition(), attributes);

  // The machine kind decides which shifts are undone: 1 and 3 add back the origin alone, 2 also
  // takes the lathe offset off X and Y, and any other kind leaves the value unshifted.
  if (machineKind == 1 || machineKind == 3) {
    if ((attributes & PPA_X) && setup.applyXY) v += GetPostVariable(PPV_ORIGINX);
    else if ((attributes & PPA_Y) && setup.applyXY) v += GetPostVariable(PPV_ORIGINY);
    else if ((attributes & PPA_Z) && setup.applyZ) v += GetPostVariable(PPV_ORIGINZ);
  } else if (machineKind == 2) {
    if (attributes & PPA_X) {
      if (setup.applyXY) v += GetPostVariable(PPV_ORIGINX);
      v -= LatheOffset(setup.offsetMode, PPV_TDIM2, PPV_XSET);
    } else if (attributes & PPA_Y) {
      if (setup.applyXY) v += GetPostVariable(PPV_ORIGINY);
      v -= LatheOffset(setup.offsetMode, PPV_TDIM3, PPV_YSET);
    }
  }
  SetPostVariable(index, v);
}

void AdvanceBlockNumber() {
  // The number and the count run apart: with INCR at 10, three calls raise BLOCK by 30 and
  // BLOCKCNT by 3.
  SetPostVariable(PPV_BLOCK, GetPostVariable(PPV_BLOCK) + GetPostVariable(PPV_INCR));
  SetPostVariable(PPV_BLOCKCNT, GetPostVariable(PPV_BLOCKCNT) + 1.0);
}

void SetOldPoint(const PPPoint& point, int turret) { StorePoint(kOldRows, point, turret); }
void SetSafePosition(const PPPoint& point, int turret) { StorePoint(kSafeRows, point, turret); }
void SetToolLoadPoint(const PPPoint& point, int turret) { StorePoint(kToolLoadRows, point, turret); }
void GetOldPoint(PPPoint& point, int turret) { LoadPoint(kOldRows, point, turret); }
void GetSafePosition(PPPoint& point, int turret) { LoadPoint(kSafeRows, point, turret); }
void GetToolLoadPoint(PPPoint& point, int turret) { LoadPoint(kToolLoadRows, point, turret); }

void SetRotaryAxisAngle() {
  const int mode = GetPostFlag(PPF_ROTAXIS);
  if (mode != 2 && mode != 3) return;
  const double radius = GetPostVariable(PPV_RZCEN);
  double angle = 0.0;
  // A radius within ZERO of 0 cannot be divided by; the angle is then stored as 0 and the old one
  // is not kept.
  if (std::fabs(radius) > GetPostVariable(PPV_ZERO)) {
    // Distance along the circumference over radius is the angle in radians: a Y 10 past RYCEN on a
    // radius of 20 gives 0.5, or about 28.65 degrees.
    angle = mode == 2 ? (GetPostVariable(PPV_Y) - GetPostVariable(PPV_RYCEN)) / radius
                      : (GetPostVariable(PPV_X) - GetPostVariable(PPV_RXCEN)) / radius;
    angle *= kRadiansToDegrees;
  }
  SetPostVariableFromOutput(mode == 2 ? PPV_A : PPV_B, angle, kPostMachineKindUnset);
}

void RoundArcPoints(PPArc& arc) {
  if (GetPostFlag(PPF_ARCCEN) < 1) return;
  // Without a radius there is no arc to rebuild, so the points are left unrounded.
  if (DistanceXY(arc.start, arc.centre) < kArcPointTolerance) return;
  // SetPostFlag holds NUMDEC to 1-6 and LSTDIG to 1, 2 or 5, so both are used here unchecked. With
  // 3 decimals and step 5, 1.2364 becomes 1.235 and 1.2373 becomes 1.240.
  const int decimals = GetPostFlag(PPF_NUMDEC);
  const int step = GetPostFlag(PPF_LSTDIG);
  RoundXY(arc.start, decimals, step);
  RoundXY(arc.end, decimals, step);
  RoundXY(arc.centre, decimals, step);

  // A full circle stays closed on its rounded start.
  const double chord = DistanceXY(arc.start, arc.end);
  // Returning here also keeps a zero chord out of the divisions below. Only X and Y are closed;
  // the end keeps its own Z.
  if (chord < kArcPointTolerance) {
    arc.end.x = arc.start.x;
    arc.end.y = arc.start.y;
    return;
  }
  // Rounding moved the points apart: the centre goes where both ends lie on
  // one radius, on the side where it was.
  const double radius = (DistanceXY(arc.centre, arc.start) + DistanceXY(arc.centre, arc.end)) / 2.0;
  const double midX = (arc.start.x + arc.end.x) / 2.0;
  const double midY = (arc.start.y + arc.end.y) / 2.0;
  // The squared distance from the middle of the chord to the centre, by Pythagoras: radius 5 and
  // chord 6 give 25 - 9 = 16, so h is 4. At 0 or below, the chord is at least a diameter and its
  // middle is the only choice left.
  const double h2 = radius * radius - chord * chord / 4.0;
  if (h2 <= 0.0) {
    arc.centre.x = midX;
    arc.centre.y = midY;
    return;
  }
  const double h = std::sqrt(h2);
  // The unit normal of the chord, start to end turned 90 degrees to the left. For a chord from
  // (0,0) to (6,0) with h = 4 the candidates are (3,4) and (3,-4).
  const double nx = -(arc.end.y - arc.start.y) / chord;
  const double ny = (arc.end.x - arc.start.x) / chord;
  const PPPoint first{midX + h * nx, midY + h * ny, arc.centre.z};
  const PPPoint second{midX - h * nx, midY - h * ny, arc.centre.z};
  // The candidate nearer the rounded centre keeps the arc on its side. The chosen centre is not
  // rounded again, as that could make the two radii differ once more.
  arc.centre = DistanceXY(first, arc.centre) <= DistanceXY(second, arc.centre) ? first : second;
}
