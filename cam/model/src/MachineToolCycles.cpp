// The machine tool's canned-cycle openers: each appends its cycle record and
// makes the record's expansion the current list until EndCycle; and the
// profile elements of a turning cycle.
#include <memory>

#include "model/ClCycle.h"
#include "model/ClMillCycle.h"
#include "model/ClMotion.h"
#include "model/ClTurnCycle.h"
#include "model/MachineTool.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

// The record must go into the list before its expansion becomes current; the other way round it
// would be appended to its own expansion. The expansion is a member of the record, so the record
// has to stay alive until EndCycle has popped the list.
void CMachineTool::OpenCycle(CCLdata* record, CCLdataList& expansion) {
  Emit(record);
  PushClList(&expansion);
}

// Builds the cycle record only while output is on and opens it.
#define OPEN_CYCLE(Record, ...)                        \
  do {                                                 \
    if (!IsOutputOn()) return;                         \
    auto* record = new Record(__VA_ARGS__);            \
    OpenCycle(record, record->m_listExpansion);        \
  } while (false)

// The return inside the macro leaves this method itself. With output off no record is built and no
// list is pushed, which is what EndCycle expects when it skips its pop under the same condition.
// The other openers behave alike.
void CMachineTool::Threadmill(int cutterComp, int direction, const C3dPoint& centre, const C3dPoint& end,
                              double startAngle, double radius, double pitch) {
  OPEN_CYCLE(CCL_Threadmill, cutterComp, direction, centre, end, startAngle, radius, pitch);
}

// Deep and chip-breaking drilling come through here as well, so the three share one record type
// and differ in the bits of options. depths is passed on as a pointer without being tested.
void CMachineTool::Drill(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                         int pecks, const CArray<double>* depths) {
  OPEN_CYCLE(CCL_Drill, retract, rPlane, depth, clearance, dwell, options, pecks, depths);
}

void CMachineTool::DrillDeep(double retract, double rPlane, double depth, double clearance, double dwell,
                             int options, int pecks, const CArray<double>* depths) {
  // The bit is or-ed in, so the caller's other options survive and a caller who has already set it
  // does no harm. The list push is left to Drill; opening the cycle here too would need a second
  // EndCycle.
  Drill(retract, rPlane, depth, clearance, dwell, options | CLDRILL_DEEP, pecks, depths);
}

void CMachineTool::DrillPeck(double retract, double rPlane, double depth, double clearance, double dwell,
                             int options, int pecks, const CArray<double>* depths) {
  Drill(retract, rPlane, depth, clearance, dwell, options | CLDRILL_CHIP_BREAK, pecks, depths);
}

void CMachineTool::Ream(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                        int pecks) {
  OPEN_CYCLE(CCL_Ream, retract, rPlane, depth, clearance, dwell, options, pecks);
}

void CMachineTool::Bore(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                        int pecks) {
  OPEN_CYCLE(CCL_Bore, retract, rPlane, depth, clearance, dwell, options, pecks);
}

void CMachineTool::Tap(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                       int pecks) {
  OPEN_CYCLE(CCL_Tap, retract, rPlane, depth, clearance, dwell, options, pecks);
}

void CMachineTool::RectPocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre,
                              double width, double height, double angle, int pecks, int climb) {
  OPEN_CYCLE(CCL_Rectpocket, rPlane, depthPlane, clearance, centre, width, height, angle, pecks, climb);
}

void CMachineTool::CircPocket(double rPlane, double depthPlane, double clearance, const C3dPoint& centre,
                              double radius, int pecks, int climb) {
  OPEN_CYCLE(CCL_Circpocket, rPlane, depthPlane, clearance, centre, radius, pecks, climb);
}

void CMachineTool::Skimcut(const C3dPoint& first, const C3dPoint& second, double clearance, double swath,
                           int alongX, int bidirectional, int passes) {
  OPEN_CYCLE(CCL_Skimcut, first, second, clearance, swath, alongX, bidirectional, passes);
}

// Pitch value and type travel to the record as a pair, without conversion here, so a caller must
// always supply the two together.
void CMachineTool::ThreadCycle(const C3dPoint& start, const C3dPoint& end, double depth, double width,
                               double infeedAngle, double runout, int roughCuts, int finishCuts, int starts,
                               double pitchValue, int pitchType, int external) {
  OPEN_CYCLE(CCL_Threadcycle, start, end, depth, width, infeedAngle, runout, roughCuts, finishCuts, starts,
             pitchValue, pitchType, external);
}

void CMachineTool::GrooveCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) {
  OPEN_CYCLE(CCL_Groovecycle, start, end, external, plunge);
}

void CMachineTool::TrepanCycle(const C3dPoint& start, const C3dPoint& end, int external, int plunge) {
  OPEN_CYCLE(CCL_Trepancycle, start, end, external, plunge);
}

// The arguments hold no profile. Its elements follow through CycleGeometry, which has to be called
// before EndCycle so that they land in this record's expansion.
void CMachineTool::TurnCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  OPEN_CYCLE(CCL_Turncycle, start, end, external);
}

void CMachineTool::FaceCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  OPEN_CYCLE(CCL_Facecycle, start, end, external);
}

void CMachineTool::BoxTurnCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  OPEN_CYCLE(CCL_BoxTurncycle, start, end, external);
}

void CMachineTool::BoxFaceCycle(const C3dPoint& start, const C3dPoint& end, int external) {
  OPEN_CYCLE(CCL_BoxFacecycle, start, end, external);
}

#undef OPEN_CYCLE

// Called once for each span of the profile, in order. Records go to whatever list is current.
void CMachineTool::CycleGeometry(const C3dBase& span, BOOL first, BOOL mirror) {
  if (!IsOutputOn()) return;
  if (first) {
    // Elements carry on from one another, so the first one alone is preceded by its start point.
    // With mirror set a start at y = 20 is recorded at -20, to match the mirrored span that
    // follows.
    C3dPoint start = span.GetStartPoint();
    if (mirror) start.y = -start.y;
    Emit(new CCL_Point(start));
  }
  // The cast below is valid only because Identify has named the concrete type. A span of another
  // kind adds no element.
  switch (span.Identify()) {
    case quadrel::kSpanLine: {
      // Mirroring works on a copy, which leaves the caller's profile unchanged.
      C3dLine line = static_cast<const C3dLine&>(span);
      if (mirror) line.MirrorY();
      Emit(new CCL_Line(line));
      break;
    }
    case quadrel::kSpanArc: {
      C3dArc arc = static_cast<const C3dArc&>(span);
      if (mirror) arc.MirrorY();
      Emit(new CCL_Circle(arc));
      break;
    }
    default:
      break;
  }
}
