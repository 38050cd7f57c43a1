// Canned drilling cycles: each run of holes bracketed by one cycle record,
// with the moves that the record stands for in its expansion.
#include <cmath>

#include "core/OutOfMemory.h"
#include "model/CLdata.h"
#include "model/MachineCodes.h"
#include "model/RunFlags.h"
#include "paths/PathEngine.h"
#include "paths/PathGeometry.h"
#include "toolpath/Affine.h"

namespace {

using DrillForm = CPathEngine::DrillForm;

// kDeepPecks withdraws to the R plane after each peck, while kChipPecks backs off only by the
// clearance above the level just cut. kNoPecks leaves the level list empty.
enum Pecking { kNoPecks, kDeepPecks, kChipPecks };

// What sets one drilling form apart from another.
struct DrillFormRow {
  Pecking pecking;
  bool feedRetract;  // feed back to the R plane instead of a rapid
  int bottomSpindle;  // spindle command after the feed to depth (0 none)
  int backSpindle;    // spindle command after the retract (0 none)
  bool tapping;       // spindle commands only without DRILLPATH_NO_REVERSAL
};

// The form's numeric value is the row index and nothing checks its range, so the rows must stay in
// the order of the DrillForm values. A new form needs its row at the matching place.
const DrillFormRow& Row(DrillForm form) {
  static const DrillFormRow rows[] = {
      {kNoPecks, false, 0, 0, false},                                   // drill
      {kNoPecks, true, 0, 0, false},                                    // ream
      {kNoPecks, true, SPINDLE_STOP_IN_CYCLE, SPINDLE_RESTART, false},  // bore
      {kNoPecks, true, SPINDLE_REVERSE, SPINDLE_RESUME, true},          // tap
      {kDeepPecks, false, 0, 0, false},                                 // deep-hole drill
      {kChipPecks, false, 0, 0, false},                                 // peck drill
  };
  return rows[static_cast<int>(form)];
}

// Only the tap row has tapping set, so DRILLPATH_NO_REVERSAL silences its spindle commands and
// leaves the stop and restart of boring in force.
bool SpindleAllowed(const DrillFormRow& row, int flags) { return !(row.tapping && (flags & DRILLPATH_NO_REVERSAL)); }

// The hole position with its level coordinate (Z on a mill, X on a lathe)
// replaced, placed by the work transform.
C3dPoint HoleAt(const C3dPoint& hole, double level, bool lathe) {
  // Works on a copy, so the stored hole can be placed again for its next level. The level goes in
  // before the transform because it is measured in untransformed work coordinates; set afterwards,
  // it would be wrong under a tilted or shifted transform.
  C3dPoint p = hole;
  (lathe ? p.x : p.z) = level;
  g_WorkTransform->TransformPoint(p);
  return p;
}

}  // namespace

// Lowers the depth by the tool lead unless the flag forbids it: depth -20 with lead 3 gives -23.
// It uses m_pPath unchecked, so callers test the pointer first.
double CPathEngine::FinalDepth(double depth, int flags) const {
  return (flags & DRILLPATH_NO_LEAD) ? depth : depth - m_pPath->GetToolLead();
}

// Only the deep and peck records receive the levels; plain drilling passes nullptr. The array is a
// local of the calling cycle and lives only until that cycle returns.
void CPathEngine::OpenDrillRecord(DrillForm form, double initial, double rPlane, double finalDepth,
                                  double clearance, double dwell, int flags, int pecks,
                                  const CArray<double>* levels) {
  IPathMachine& m = *m_pPath;
  switch (form) {
    case DrillForm::kDrill: m.Drill(initial, rPlane, finalDepth, clearance, dwell, flags, pecks, nullptr); break;
    case DrillForm::kDeep: m.DrillDeep(initial, rPlane, finalDepth, clearance, dwell, flags, pecks, levels); break;
    case DrillForm::kPeck: m.DrillPeck(initial, rPlane, finalDepth, clearance, dwell, flags, pecks, levels); break;
    case DrillForm::kReam: m.Ream(initial, rPlane, finalDepth, clearance, dwell, flags, pecks); break;
    case DrillForm::kBore: m.Bore(initial, rPlane, finalDepth, clearance, dwell, flags, pecks); break;
    case DrillForm::kTap: m.Tap(initial, rPlane, finalDepth, clearance, dwell, flags, pecks); break;
  }
}

// Works through the holes queued in m_lstContour and empties the list at the end, so the holes
// must be queued anew for another cycle.
void CPathEngine::MillCycle(DrillForm form, double rPlane, double depth, double clearance, double dwell, int flags,
                            int pecks) {
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  const DrillFormRow& row = Row(form);
  const double initial = (flags & DRILLPATH_CLEAR_PLANE) ? m.GetClearPlane() : rPlane;
  // Moves only upwards: a tool already above the initial level stays there until the first hole's
  // own move.
  if (initial > m.GetPosition().z) m.GotoZ(initial, false);
  const double finalDepth = FinalDepth(depth, flags);
  // The levels start from rPlane - clearance, so rPlane 2 and clearance 2 measure the pecks from
  // 0. The final depth is not among them; it has its own feed below.
  const std::vector<double> levels =
      row.pecking == kNoPecks ? std::vector<double>() : PeckLevels(rPlane - clearance, finalDepth, pecks);
  CArray<double> recordLevels;
  for (double level : levels) recordLevels.Add(level);
  // A tapping dwell outside 0..100 would stall the machine: it becomes 0.
  if (form == DrillForm::kTap && (dwell < 0.0 || dwell > 100.0)) dwell = 0.0;

  bool open = false;
  for (CLinkNode* node = m_lstContour.GetHeadNode(); node; node = node->pNext) {
    // A stop takes effect between holes, never within one, and the code after the loop still
    // closes an open record and clears the list.
    if (!g_Running) break;
    const CSpan& span = *node->pSpan;
    if (span.m_nType == CSpan::kOffset) {
      // An origin change may not fall inside a cycle record, so the open one is ended first and
      // the next hole opens another. Successive origin spans therefore produce no empty cycles.
      if (open) {
        g_RecordLevel = 0;
        m.EndCycle();
        open = false;
      }
      m.SetOrigin(span.m_ptStart, span.m_nID);
      continue;
    }
    if (!open) {
      OpenDrillRecord(form, initial, rPlane, finalDepth, clearance, dwell, flags, pecks,
                      recordLevels.IsEmpty() ? nullptr : &recordLevels);
      // Raised only after the opening call; the hole's moves then run at level 1, apart from the
      // feed to final depth.
      g_RecordLevel = 1;
      open = true;
    }
    const auto at = [&](double z) { return HoleAt(span.m_ptStart, z, false); };
    m.Goto(at(initial), 1, false);
    if (rPlane < initial) m.Goto(at(rPlane), 1, false);
    for (double level : levels) {
      m.Goto(at(level), 0, false);
      // With level -10 and clearance 2, a deep peck rises to the R plane and, under
      // DRILLPATH_RAPID_BACK, returns by rapid to -8; without the flag the next feed starts at the
      // R plane. A chip peck goes straight to -8.
      if (row.pecking == kDeepPecks) {
        m.Goto(at(rPlane), 1, false);
        if (flags & DRILLPATH_RAPID_BACK) m.Goto(at(level + clearance), 1, false);
      } else {
        m.Goto(at(level + clearance), 1, false);
      }
    }
    g_RecordLevel = 0;
    m.Goto(at(finalDepth), 0, true);
    g_RecordLevel = 1;
    if (flags & DRILLPATH_DWELL) m.Dwell(dwell);
    // Must precede the retract: boring withdraws with the spindle stopped, and a tap has to turn
    // backwards to come out of its thread.
    if (row.bottomSpindle && SpindleAllowed(row, flags)) m.SpindleCommand(row.bottomSpindle);
    if (row.feedRetract) {
      m.Goto(at(rPlane), 0, false);
      // Issued at the R plane, before any rapid to the initial level.
      if (row.backSpindle && SpindleAllowed(row, flags)) m.SpindleCommand(row.backSpindle);
      if (flags & DRILLPATH_CLEAR_PLANE) m.Goto(at(initial), 1, false);
    } else {
      m.Goto(at((flags & DRILLPATH_CLEAR_PLANE) ? initial : rPlane), 1, false);
    }
  }
  if (open) {
    g_RecordLevel = 0;
    m.EndCycle();
  }
  m_lstContour.Clear();
}

// The counterpart of MillCycle with X as the level coordinate. Its moves go back to the R plane
// whatever DRILLPATH_CLEAR_PLANE says; the initial level serves only the record.
void CPathEngine::LatheCycle(DrillForm form, double rPlane, double depth, double clearance, double dwell, int flags,
                             int pecks) {
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  const DrillFormRow& row = Row(form);
  C3dPoint current = m.GetPosition();
  double initial = current.x;
  // The tool first moves out to the R plane if it is nearer the axis; otherwise its present X
  // becomes the initial level.
  if (rPlane > current.x) {
    current.x = rPlane;
    m.Goto(current, 1, false);
    initial = rPlane;
  }
  const double finalDepth = FinalDepth(depth, flags);
  const std::vector<double> levels =
      row.pecking == kNoPecks ? std::vector<double>() : PeckLevels(rPlane - clearance, finalDepth, pecks);
  CArray<double> recordLevels;
  for (double level : levels) recordLevels.Add(level);

  bool open = false;
  for (CLinkNode* node = m_lstContour.GetHeadNode(); node; node = node->pNext) {
    if (!g_Running) break;
    const CSpan& span = *node->pSpan;
    if (!open) {
      OpenDrillRecord(form, initial, rPlane, finalDepth, clearance, dwell, flags, pecks,
                      recordLevels.IsEmpty() ? nullptr : &recordLevels);
      g_RecordLevel = 1;
      open = true;
    }
    const auto at = [&](double x) { return HoleAt(span.m_ptStart, x, true); };
    m.Goto(at(rPlane), 1, false);
    for (double level : levels) {
      m.Goto(at(level), 0, false);
      if (row.pecking == kDeepPecks) {
        m.Goto(at(rPlane), 1, false);
        // Unlike on the mill, the return to the clearance level is always made; the flag only
        // chooses rapid or feed.
        m.Goto(at(level + clearance), (flags & DRILLPATH_RAPID_BACK) ? 1 : 0, false);
      } else {
        m.Goto(at(level + clearance), 1, false);
      }
    }
    g_RecordLevel = 0;
    m.Goto(at(finalDepth), 0, true);
    g_RecordLevel = 1;
    // Tapping ignores the dwell here, whereas MillCycle keeps one within 0 to 100.
    if ((flags & DRILLPATH_DWELL) && form != DrillForm::kTap) m.Dwell(dwell);
    if (row.bottomSpindle && SpindleAllowed(row, flags)) m.SpindleCommand(row.bottomSpindle);
    m.Goto(at(rPlane), row.feedRetract ? 0 : 1, false);
    if (row.backSpindle && SpindleAllowed(row, flags)) m.SpindleCommand(row.backSpindle);
  }
  if (open) {
    g_RecordLevel = 0;
    m.EndCycle();
  }
  m_lstContour.Clear();
}

// Defines three methods per form: the mill and lathe variants and a dispatcher that sends machine
// type 2 to the lathe. Without a machine the dispatcher takes the mill branch, which returns at
// once.
#define PATH_DRILL_FORM(NAME, FORM)                                                                          \
  void CPathEngine::Mill##NAME(double rPlane, double depth, double clearance, double dwell, int flags,      \
                               int pecks) {                                                                 \
    MillCycle(DrillForm::FORM, rPlane, depth, clearance, dwell, flags, pecks);                              \
  }                                                                                                         \
  void CPathEngine::Lathe##NAME(double rPlane, double depth, double clearance, double dwell, int flags,     \
                                int pecks) {                                                                \
    LatheCycle(DrillForm::FORM, rPlane, depth, clearance, dwell, flags, pecks);                             \
  }                                                                                                         \
  void CPathEngine::NAME(double rPlane, double depth, double clearance, double dwell, int flags, int pecks) { \
    if (m_pPath && m_pPath->GetMachineType() == 2) {                                                        \
      Lathe##NAME(rPlane, depth, clearance, dwell, flags, pecks);                                           \
    } else {                                                                                                \
      Mill##NAME(rPlane, depth, clearance, dwell, flags, pecks);                                            \
    }                                                                                                       \
  }
PATH_DRILL_FORM(Drill, kDrill)
PATH_DRILL_FORM(Ream, kReam)
PATH_DRILL_FORM(Bore, kBore)
PATH_DRILL_FORM(Tap, kTap)
PATH_DRILL_FORM(DeepDrill, kDeep)
PATH_DRILL_FORM(PeckDrill, kPeck)
#undef PATH_DRILL_FORM

void CPathEngine::CycleAtPoint(C3dPoint& point, int mode, int pecks) {
  // Changes the caller's point in place, whatever the mode and even without a machine.
  g_OperationTransform->TransformPoint(point);
  if (!m_pPath) return;
  IPathMachine& m = *m_pPath;
  const double surface = m.GetWorkSurface();
  const double cldist = m.GetCldist();
  if (mode == 1) {
    m_lstContour.Init("Pass1.tmp");
    // Without its point the cycle would drill nothing and say nothing.
    if (!m_lstContour.AddTail(CSpan(point))) {
      m_nError = kErrFailed;
      ShowOutOfMemoryMessage();
      return;
    }
    // Passing cldist - surface as clearance makes rPlane - clearance equal the surface, so the
    // pecks are measured from there.
    if (pecks > 1) {
      PeckDrill(cldist, surface + point.z, cldist - surface, 0.0, DRILLPATH_CLEAR_PLANE, pecks);
    } else {
      Drill(cldist, surface + point.z, cldist - surface, 0.0, DRILLPATH_CLEAR_PLANE, pecks);
    }
    m_lstContour.Clear();
    return;
  }
  if (mode != 2) return;
  C3dPoint target(point.x, point.y, surface + point.z);
  g_WorkTransform->TransformPoint(target);
  const C3dPoint current = m.GetPosition();
  // A point exactly on the plane counts as above it.
  const bool currentAbove = current.z >= cldist;
  const bool targetAbove = target.z >= cldist;
  if (currentAbove == targetAbove) {
    m.Goto(target, currentAbove ? 1 : 0, false);
    return;
  }
  // The move crosses the CLDIST plane: rapid above it, feed below it.
  const C3dPoint d = target - current;
  // The two ends lie on different sides, so d.z cannot be zero. From z 10 to -6 with cldist 2, f
  // is -8 / -16 = 0.5, and the crossing lies halfway along the move.
  const double f = (cldist - current.z) / d.z;
  const C3dPoint crossing(d.x != 0.0 ? current.x + d.x * f : current.x, d.y != 0.0 ? current.y + d.y * f : current.y,
                          cldist);
  // Starting exactly on the plane makes the first part zero length, so it is left out.
  if (current.z != cldist) m.Goto(crossing, currentAbove ? 1 : 0, false);
  m.Goto(target, currentAbove ? 0 : 1, false);
}
