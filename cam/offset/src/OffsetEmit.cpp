// The output stage of the engine: the positioning move to a span, the entry
// into the material by the entry mode, the cutter-compensation switch and
// the cutting move, all through the machine. Spans are emitted from a copy
// placed by the work transform; the caller's span is never changed.
#include <cmath>

#include "offset/OffsetEngine.h"
#include "quadrel/Quadrel.h"
#include "toolpath/Affine.h"

namespace {

// Serves for heights and for remaining ramp lengths, so a leftover this small counts as used up.
constexpr double kZTol = 1e-5;
// Taken as the surface height when there is no machine; it makes the depth huge and positive, so
// the depth test passes.
constexpr double kNoSurface = 1e32;

double Radians(double degrees) { return degrees * quadrel::kPi / 180.0; }

// Both ends are excluded because the angle's tangent is a divisor: 0 would divide by zero, and
// beyond 90 the length would turn negative.
bool RampAngleUsable(double degrees) { return degrees > 0.0 && degrees < 90.0; }

// Start at h, end at e, centre halfway: the cutting move descends.
void SetRamp(CSpan& s, double h, double e) {
  s.m_ptStart.z = h;
  s.m_ptEnd.z = e;
  s.m_ptCentre.z = (h + e) / 2.0;
  s.m_nState = static_cast<int16_t>(s.m_nState | COffsetEngine::kRamp);
}

void SetFlat(CSpan& s, double z) {
  s.m_ptStart.z = z;
  s.m_ptEnd.z = z;
  s.m_ptCentre.z = z;
}

int OppositeDir(int dir) { return dir == quadrel::kArcCW ? quadrel::kArcCCW : quadrel::kArcCW; }

// The move along s from the machine's current point.
void CutMove(IOffsetMachine& m, const CSpan& s) {
  if (s.IsLine()) {
    m.Goto(s.m_ptEnd, 0, false);
  } else if (s.IsArc()) {
    m.GoCirc(s.m_nDir, s.m_ptCentre, s.m_ptEnd);
  }
}

}  // namespace

// Call it once the entry mode, angle and pass length are set and before the first span: EmitSpan
// consumes the lengths left here. An entry that cannot work falls back to mode 0, the straight
// plunge.
void COffsetEngine::PrepareEntry(double z) {
  m_nMovesOut = 0;
  m_bNewCut = 1;
  const double depth = (m_pMachine ? m_pMachine->GetWorkSurface() : kNoSurface) - z;
  if (m_nEntryMode == 2 || m_nEntryMode == 3) {
    if (depth > 0.0 && RampAngleUsable(m_dEntryAngle)) {
      // Horizontal distance needed to lose the depth at the entry angle: depth 2 at 45 degrees
      // gives 2.
      m_dRampLength = depth / std::tan(Radians(m_dEntryAngle));
    } else {
      m_nEntryMode = 0;
    }
    if (m_dRampLength < kZTol) m_nEntryMode = 0;
  } else if (m_nEntryMode == 5) {
    if (!(m_dPassLength > 0.0 && depth > 0.0)) m_nEntryMode = 0;
  }
}

// Returns 1 when the call was handled and 0 when the span is not flagged for output or there is no
// machine. A null span ends the cut: it switches compensation off and clears the new-cut flag.
int COffsetEngine::EmitSpan(const CSpan* span) {
  if (!span) {
    if (m_pMachine) UpdateCutterComp(0);
    m_bNewCut = 0;
    return 1;
  }
  if (m_pMachine && m_pMachine->GetMachineType() == 2) return EmitLatheSpan(span);
  if ((span->m_nState & kOutput) == 0) return 0;
  if (!m_pMachine) return 0;
  IOffsetMachine& m = *m_pMachine;

  CSpan s(*span);
  if (g_WorkTransform->HasEffect()) s.Transform(*g_WorkTransform);
  const C3dPoint p = m.GetPosition();
  const double cldist = m.GetCldist();
  // Tracks the tool height through the moves below; the entry code measures its descent from here,
  // so each GotoZ before it must update z.
  double z = p.z;

  if (p.Distance(s.m_ptStart) > m_dGapTolerance) {
    const double travel = m_bStayDown ? z : (m_bTraverseAtCldist ? cldist : m.GetClearPlane());
    if (travel > z) {
      m.GotoZ(travel, false);
      // Only a lift after cutting has begun counts as a retract; the first approach does not.
      if (m_nMovesOut > 0) m_bRetracted = 1;
    }
    C3dPoint above = s.m_ptStart;
    above.z = travel;
    // Rapid only at or above cldist; a stay-down link below it goes at feed.
    m.Goto(above, travel >= cldist ? 1 : 0, false);
    z = travel;
    if (cldist < travel) {
      m.GotoZ(cldist, false);
      z = cldist;
    }
  }

  const bool bLeadIn = (s.m_nState & kLeadIn) != 0;
  const bool bLeadOut = (s.m_nState & kLeadOut) != 0;
  const auto downToCldist = [&] {
    if (z > cldist) {
      m.GotoZ(cldist, false);
      z = cldist;
    }
  };
  // Lead-in spans share the descent from h to target by length.
  const auto rampLeadIn = [&](double target) {
    const double h = z;
    const double length = s.GetLength();
    const double before = m_dLeadInLength;
    // Each span uses up its share of the length. With 10 left, h 5 and target 0, a span of 4 ends
    // at 3; the next, of 6, starts from there and reaches 0.
    m_dLeadInLength -= length;
    if (m_dLeadInLength > kZTol && before > 0.0) {
      SetRamp(s, h, h - (length / before) * (h - target));
      return false;
    }
    SetRamp(s, h, target);
    return true;
  };

  // Skipped once the tool is at the span's start height, so spans after a finished descent pass
  // straight to the cut.
  if (!bLeadOut && std::fabs(s.m_ptStart.z - z) > kZTol) {
    int mode = m_nEntryMode;
    if (mode == 2 && !RampAngleUsable(m_dEntryAngle)) mode = 0;
    const double surface = m.GetWorkSurface();
    switch (mode) {
      case 1:
        if (bLeadIn) {
          downToCldist();
          if (rampLeadIn(s.m_ptEnd.z)) m_nLeadInType = 0;
        } else {
          m.GotoZ(s.m_ptStart.z, false);
          m_nEntryMode = 0;
        }
        break;
      case 2: {
        downToCldist();
        const double h = z;
        const double bottom = s.m_ptStart.z;
        const double length = s.GetLength();
        // Legs run out and back along the span, so each covers half the drop. From 5 to 0 at 45
        // degrees on a span of 2, q is 1.25 and n is 2: heights go 3.75, 2.5, 1.25, 0. A q below 1
        // needs just one short out-and-back.
        const double q = length > 0.0 ? (std::fabs(h - bottom) / (2.0 * std::tan(Radians(m_dEntryAngle)))) / length
                                      : 0.0;
        const int n = static_cast<int>(q) + 1;
        const double step = (bottom - h) / n;
        C3dPoint legEnd = q < 1.0 ? s.PointAt(q) : s.m_ptEnd;
        C3dPoint start = s.m_ptStart;
        C3dPoint centre = s.m_ptCentre;
        double zz = h;
        for (int i = 0; i < n; ++i) {
          legEnd.z = zz + step / 2.0;
          centre.z = (zz + legEnd.z) / 2.0;
          if (s.IsArc()) {
            m.GoCirc(s.m_nDir, centre, legEnd);
          } else {
            m.Goto(legEnd, 0, false);
          }
          start.z = zz + step;
          centre.z = (legEnd.z + start.z) / 2.0;
          if (s.IsArc()) {
            // The way back retraces the same arc, so its direction is reversed.
            m.GoCirc(OppositeDir(s.m_nDir), centre, start);
          } else {
            m.Goto(start, 0, false);
          }
          zz += step;
        }
        // The zigzag ends over the span's start at full depth, so the whole span is then cut
        // level.
        SetFlat(s, bottom);
        z = bottom;
        break;
      }
      case 3:
        if (bLeadIn) {
          downToCldist();
          // Lead-ins stop at the work surface because the ramp length was worked out from there
          // down.
          rampLeadIn(surface);
          break;
        } else {
          const double h = z;
          const double d = s.m_ptEnd.z;
          const double length = s.GetLength();
          if (length > m_dRampLength && length > 0.0) {
            // The ramp ends inside this span: with 4 left on a span of 10 it is split at 0.4, the
            // first piece descends and the rest is cut level at depth.
            const C3dPoint split = s.PointAt(m_dRampLength / length);
            CSpan first(s);
            first.m_ptEnd = split;
            first.CalcAngles();
            SetRamp(first, h, d);
            first.m_ptEnd.z = d;
            CutMove(m, first);
            s.m_ptStart = split;
            // The start point has moved, so the angles must be worked out again before the cut.
            s.CalcAngles();
            SetFlat(s, d);
            m_dRampLength = 0.0;
            m_nEntryMode = 0;
          } else {
            const double before = m_dRampLength;
            m_dRampLength -= length;
            if (m_dRampLength > kZTol) {
              SetRamp(s, h, h - (length / before) * (h - d));
            } else {
              SetRamp(s, h, d);
              m_nEntryMode = 0;
            }
          }
        }
        break;
      case 4:
        if (bLeadIn) {
          downToCldist();
          rampLeadIn(surface);
        } else {
          // The whole descent is taken in this one span, whatever its length.
          SetRamp(s, z, s.m_ptEnd.z);
          m_nEntryMode = 0;
        }
        break;
      case 5:
        if (bLeadIn) {
          downToCldist();
          rampLeadIn(surface);
        } else {
          const double h = z;
          const double d = s.m_ptEnd.z;
          const double length = s.GetLength();
          const double before = m_dPassLength;
          // Spreads the descent over the pass length, span by span; the mode is cleared when that
          // length runs out.
          m_dPassLength -= length;
          if (m_dPassLength > kZTol && before > 0.0) {
            SetRamp(s, h, h - (length / before) * (h - d));
          } else {
            SetRamp(s, h, d);
            m_nEntryMode = 0;
          }
        }
        break;
      default:
        if (bLeadIn && m_bLeadsInAir) {
          // Stays at the current height; the next cutting span then finds its start lower and
          // makes the descent.
          SetFlat(s, z);
        } else {
          m.GotoZ(s.m_ptStart.z, false);
        }
        break;
    }
  }

  // Staying down holds for one span only and must be asked for again.
  m_bStayDown = 0;
  if (!bLeadOut) {
    // Compensation is switched before the move is sent, on for a cut and off for a lead-out.
    UpdateCutterComp(1);
  } else {
    if (m_bLeadsInAir) {
      const double lift = m_bTraverseAtCldist ? cldist : m.GetClearPlane();
      if (lift > m.GetPosition().z) m.GotoZ(lift, false);
      SetFlat(s, lift);
    }
    UpdateCutterComp(0);
  }
  CutMove(m, s);
  ++m_nMovesOut;
  return 1;
}

int COffsetEngine::EmitLatheSpan(const CSpan* span) {
  if (!span) {
    if (m_pMachine) UpdateCutterComp(0);
    m_bNewCut = 0;
    return 1;
  }
  if ((span->m_nState & kOutput) == 0 || !m_pMachine) return 0;
  IOffsetMachine& m = *m_pMachine;
  CSpan s(*span);
  if (g_WorkTransform->HasEffect()) s.Transform(*g_WorkTransform);
  // Flattened before the gap test, so the distance is measured to a start point at z 0.
  s.SetZ(0.0);
  if (m.GetPosition().Distance(s.m_ptStart) > m_dGapTolerance) {
    m.Goto(s.m_ptStart, m_bRapidNext, false);
    // The rapid request is used up by one positioning move.
    m_bRapidNext = 0;
  }
  UpdateCutterComp((s.m_nState & kLeadOut) ? 0 : 1);
  CutMove(m, s);
  return 1;
}
