// CPathEngine: the contour engine with the toolpath routines that need no
// contour offsetting: canned drilling cycles over a list of holes, pockets
// cleared from a centre and a size, face milling passes and slots. Every
// move, dwell, spindle command and cycle record goes out through the
// attached IPathMachine.
//
// A routine that refuses its work returns the refusal (CEngineStatus) and,
// unless told otherwise below, ends before any move; the operation that runs
// it reports the refusal (ReportEngineStatus).
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/EngineStatus.h"
#include "core/Types.h"
#include "offset/OffsetEngine.h"
#include "paths/PathMachine.h"
#include "quadrel/C3dPoint.h"
#include "quadrel/C3dRect.h"

// Message ids of the toolpath routines.
enum : UINT {
  IDS_PATH_POCKET_TOOL_TOO_BIG = 33558,
  IDS_PATH_POCKET_ZERO_DIAMETER = 33559,
  IDS_PATH_POCKET_SPINDLE_STOPPED = 33560,
  IDS_PATH_FACE_SPINDLE_STOPPED = 33653,
  IDS_PATH_ZERO_STEPOVER = 33710,
  IDS_PATH_SLOT_NO_LEVELS = 33717,
  IDS_PATH_SLOT_TOOL_TOO_BIG = 33721,
  IDS_PATH_SLOT_ZERO_DIAMETER = 33723,
  IDS_PATH_SLOT_SPINDLE_STOPPED = 33724,
  IDS_PATH_SLOT_RADIUS = 33725,
};

// Message ids of the lathe cycles.
enum : UINT {
  IDS_PATH_TURN_PROFILE_FLAT = 33680,
  IDS_PATH_TURN_START_IN_PROFILE = 33682,
  IDS_PATH_TURN_PROFILE_OUTSIDE = 33684,
  IDS_PATH_TURN_CANNOT_CLIP = 33695,
  IDS_PATH_TURN_START_IN_STOCK = 33729,
  IDS_PATH_GROOVE_NO_PROFILE = 33759,
  IDS_PATH_TREPAN_NO_PROFILE = 33760,
  IDS_PATH_PROFILE_ROUGH_FAILED = 33761,
};

// Adds the routines' messages to the process's string table (once).
void RegisterPathMessages();

// Option bits of the drilling routines (stored in the cycle record as given).
enum : int {
  DRILLPATH_CLEAR_PLANE = 2,   // start and end each hole at the clear plane
  DRILLPATH_DWELL = 4,         // dwell at the bottom
  DRILLPATH_NO_REVERSAL = 32,  // tap without reversing the spindle
  DRILLPATH_RAPID_BACK = 64,   // deep drilling: rapid back towards the last peck
  DRILLPATH_NO_LEAD = 128,     // no tool-lead allowance
};

// ---- Thread milling ---------------------------------------------------------

// The parameters of a thread-milling operation. Diameters and lengths in
// millimetres, angles in degrees.
struct ThreadMillParameters {
  double dStartDiameter = 0.0;   // where the tool enters the material
  double dThreadDiameter = 0.0;  // the finished thread
  double dPitch = 0.0;
  double dDepth = 0.0;           // below the work surface
  double dWorkSurface = 0.0;
  double dFeedPlane = 0.0;       // feed-change plane above the work surface; radial clearance outside
  double dTaperAngle = 0.0;
  double dIncludedAngle = 60.0;  // of the thread form; not used by the path
  double dStartAngle = 0.0;      // direction 0 of the thread
  int nPasses = 1;               // radial cutting passes
  int nTaperSegments = 7;        // arcs per turn of a tapered helix, less one
  int bTapered = 0;
  int bInternal = 1;
  int bClimb = 1;
  int bRightHand = 1;
  int bSinglePoint = 0;          // a single-point tool: one helical turn per thread turn
  int nFlags = 0;                // THREADMILL_CLEAR_PLANE, THREADMILL_SUBROUTINE
  CString strSubroutine;
  int nSubroutine = 0;
};

enum : int {
  THREADMILL_CLEAR_PLANE = 0x2,  // traverse at the clear plane
  THREADMILL_SUBROUTINE = 0x100, // the first point's moves become a subroutine called at every point
};

enum : UINT {
  IDS_PATH_THREADMILL_TOOL_TOO_BIG = 33765,
};

// One move of the thread-milling template, about the thread axis.
struct strucMOVEDATA {
  enum : int32_t { kCycleEnd = -3, kCycleStart = -2, kRapid = -1, kFeed = 0, kClockwise = 1, kAnticlockwise = 2 };
  int32_t m_nKind = 0;
  int32_t m_nComp = 0;  // feed: compensation on when not 0; cycle start: the side word
  C3dPoint m_pt1;
  C3dPoint m_ptCentre;
  C3dPoint m_ptEnd;
  double m_dRadius = 0.0;
};

// What thread milling asks of its machine beyond IPathMachine: the cycle
// record that wraps a helix, subroutines and switching CL output. The
// routine finds it on the attached machine with dynamic_cast; without it
// the moves still go out, with no cycle records and no subroutine.
class IThreadMillMachine {
 public:
  virtual void Threadmill(int side, int direction, const C3dPoint& centre, const C3dPoint& end, double startAngle,
                          double radius, double pitch) = 0;
  virtual void Subroutine(const char* name, int number) = 0;
  virtual void Subend(const char* name, int number) = 0;
  virtual void Subcall(const char* name, int number) = 0;
  virtual void SetClOutput(bool on) = 0;

 protected:
  ~IThreadMillMachine() = default;
};

// ---- Contour merge -------------------------------------------------------------

enum : UINT {
  IDS_PATH_MERGE_ZERO_LENGTH = 33538,
  IDS_PATH_MERGE_TOP_RAN_OUT = 33539,
  IDS_PATH_MERGE_BOTTOM_RAN_OUT = 33540,
  IDS_PATH_MERGE_INSIDE_CORNERS = 34474,
};

// One point pair of a merge: id 0 an ordinary pair; 1 or 2 the centres of a
// top arc and its bottom arc (the top arc's direction), always followed by
// the pair of their end points.
struct MergeRecord {
  int nId = 0;
  C3dPoint ptTop;
  C3dPoint ptBottom;
};

// What the merge asks of its machine beyond IPathMachine: the vector mode
// that frames a level. Found with dynamic_cast; without it nothing is sent.
class IMergeMachine {
 public:
  virtual void Vector(int on) = 0;

 protected:
  ~IMergeMachine() = default;
};

// The point at level z on the straight line from bottom (at zBottom) to top
// (at zTop); the midpoint in X and Y when the two Z are equal.
C3dPoint InterpolateAtZ(const C3dPoint& top, double zTop, const C3dPoint& bottom, double zBottom, double z);

// ---- Tapered walls ---------------------------------------------------------------

enum : UINT {
  IDS_PATH_TAPER_SYNC_FAILED = 33537,
  IDS_PATH_TAPER_TOP_EMPTY = 33649,
  IDS_PATH_TAPER_BOTTOM_EMPTY = 33650,
  IDS_PATH_TAPER_SAME_Z = 33651,
};

// The shift of the path of a cutter with edge radius r along a wall tapered
// by the angle a (radians from the vertical); 0 for r 0.
double TaperCornerOffset(double r, double a);
// The shift of a point pair for a cutter with edge radius r: perpendicular
// to the direction phi towards side (phi ≥ 0), or along top to bottom (phi
// < 0). False, v zero, when the wall is vertical or has no height.
bool TaperCornerVector(const C3dPoint& top, const C3dPoint& bottom, double r, double phi, int side, C3dPoint& v);

class CPathEngine : public COffsetEngine {
 public:
  CPathEngine() = default;
  explicit CPathEngine(IPathMachine* machine) { Attach(machine); }

  // The machine every move goes to; also the contour engine's machine.
  void Attach(IPathMachine* machine) {
    m_pPath = machine;
    m_pMachine = machine;
  }
  IPathMachine* GetPathMachine() const { return m_pPath; }

  // The six drilling forms, in the order of the routines below.
  enum class DrillForm { kDrill, kReam, kBore, kTap, kDeep, kPeck };

  // ---- Drilling cycles over the holes of m_lstContour -------------------------
  // The lathe form on a lathe (machine type 2), else the mill form. The list
  // is cleared at the end. In the mill forms a span of type 8 changes the
  // work origin (its ID the fixture number) between runs of holes.
  void Drill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void Ream(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void Bore(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void Tap(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void DeepDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void PeckDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);

  void MillDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void MillReam(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void MillBore(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void MillTap(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void MillDeepDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void MillPeckDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheReam(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheBore(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheTap(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheDeepDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LathePeckDrill(double rPlane, double depth, double clearance, double dwell, int flags, int pecks);

  // mode 1 drills at the point (work-surface relative Z), mode 2 moves to
  // it, changing between rapid and feed where the path crosses the CLDIST
  // plane. The point is mapped in place through g_OperationTransform.
  void CycleAtPoint(C3dPoint& point, int mode, int pecks);

  // ---- Pockets ------------------------------------------------------------
  // centre is left mapped through the operation and work transforms.
  CEngineStatus RectPocket(double rPlane, double bottom, double clearance, C3dPoint& centre, double width,
                           double height, double angle, int levels, int climb);
  CEngineStatus CircPocket(double rPlane, double bottom, double clearance, C3dPoint& centre, double radius,
                           int levels, int climb);
  // kind 0 rectangle, 1 circle (width = height = 2 r, angle 0).
  void PocketSpiral(int kind, double rPlane, double bottom, double clearance, const C3dPoint& centre, double width,
                    double height, double angle, int levels, int climb);

  // ---- Face milling: one depth pass over the area (changed in place) --------
  // axis non-zero: passes along X stepping in Y; bidirectional: zigzag.
  CEngineStatus Skimcut(double rPlane, double cutZ, double clearance, C3dRect& area, int axis, int bidirectional,
                        int forward);

  // ---- Slots -----------------------------------------------------------------
  CEngineStatus StraightSlot(double rPlane, double floor, double clearance, C3dPoint& start, C3dPoint& end,
                             double width, int levels, int climb, int retract, int narrow);
  // direction: the slot arc's sense, 1 clockwise, 2 anticlockwise.
  CEngineStatus ArcSlot(double rPlane, double floor, double clearance, C3dPoint& start, C3dPoint& centre,
                        C3dPoint& end, int direction, double width, int levels, int climb, int retract, int narrow);
  CEngineStatus ThroughSlot(double rPlane, double floor, double clearance, C3dPoint& start, C3dPoint& end,
                            double width, int levels, int climb, int retract, int narrow);
  // kind 0 straight (centre the start again, direction 0), 1 arc.
  void SlotNarrow(int kind, double rPlane, double floor, double clearance, C3dPoint start, C3dPoint centre,
                  C3dPoint end, int direction, double width, int levels, int climb, int retract);
  void SlotWide(int kind, double rPlane, double floor, double clearance, C3dPoint start, C3dPoint centre,
                C3dPoint end, int direction, double width, int levels, int climb, int retract);
  void ThroughSlotNarrow(double rPlane, double floor, double clearance, C3dPoint start, C3dPoint end, double width,
                         int levels, int climb, int retract);
  void ThroughSlotWide(double rPlane, double floor, double clearance, C3dPoint start, C3dPoint end, double width,
                       int levels, int climb, int retract);

  // ---- Lathe cycles -------------------------------------------------------------
  // Points of the lathe plane: x the axial position, y the radius.
  // The document's cycle retract distance: the screw cycle retracts by it
  // beyond its radii, the grooves start their passes at it from the surface.
  double m_dCycleRetract = 0.0;
  // The application's show-cycle-limits bits: 1 turning, 2 grooving.
  int m_nShowCycleLimits = 0;
  // The signed step between roughing passes of the last turning cycle.
  double m_dPassStep = 0.0;

  // A thread between start and end (mapped in place through the work
  // transform): infeeds to depth D over NR roughing and NF finishing passes,
  // for each of NS starts and, with a form tool (type 9) narrower than the
  // width W, for each position across it. FA the flank angle in degrees,
  // RD the run-out, FR and FT the pitch as entered, EX non-zero keeps the
  // side as given.
  void ScrewCycle(C3dPoint& start, C3dPoint& end, double D, double W, double FA, double RD, int NR, int NF, int NS,
                  double FR, int FT, int EX);
  // A rectangular groove into the diameter (RadialGroove) or a face
  // (AxialTrepan) between two corners mapped in place through the operation
  // transform. Lips and roots: > 0 radius, < 0 chamfer, 0 none. With a
  // profile in m_lstPasses (in use) the tool plunges to it instead.
  CEngineStatus RadialGroove(C3dPoint& start, C3dPoint& end, double leftLip, double rightLip, double leftRoot,
                             double rightRoot, int plunge, int external, int radial, int retractFeed);
  CEngineStatus AxialTrepan(C3dPoint& start, C3dPoint& end, double leftLip, double rightLip, double leftRoot,
                            double rightRoot, int plunge, int external, int radial, int retractFeed);
  // Turning (type 1, 2) or facing (type 0) roughing inside the rectangle of
  // start and end (mapped in place through the work transform), at the
  // machine's depth of cut, retracting by m_dTurnValue. A finished profile
  // in m_lstPasses shapes the passes and becomes the record's geometry
  // (limits: an extra area the profile is clipped to, null without one); a
  // raw-material profile in m_lstContour ends each pass at its boundary and
  // no record is written. Both lists are empty afterwards. A refusal (a
  // flat profile, one outside the limits, a start inside the part or the
  // raw material) is found on the way: the routine still goes to its start
  // and closes what it opens, but cuts no pass.
  CEngineStatus TurnRoughing(C3dPoint& start, C3dPoint& end, double allowZ, double allowX, int external, int type,
                             const C3dRect* limits);
  // Profile-parallel roughing: offsets of the finished profile (in
  // m_lstContour) one depth of cut apart, the first at (offZ0, offX0),
  // fitted to the tool and clipped to the stock boundary (in m_lstClip),
  // then cut from the outermost inwards. The offsets grow by the machine's
  // depth of cut times m_nSide, the larger one by the full step. A stock
  // boundary that makes no outline, a side sign or depth of cut of 0, or
  // an offset that fails is refused and cuts nothing (the engine's error,
  // if any, stays in m_nError). A grooving tool the passes cannot be
  // fitted to is refused too; the passes made are then approached but not
  // cut.
  CEngineStatus ProfileRoughing(double offZ0, double offX0, int external, int reverse);

  // ---- Thread milling at the points of m_lstContour -----------------------------
  // Replays the moves of one thread at every point (marker spans change the
  // work origin); the list is empty afterwards. A tool too big for the start
  // or thread diameter is refused with 33765; nothing is emitted.
  CEngineStatus ThreadMillPath(const ThreadMillParameters& p);
  // s +1 when the helix climbs from the bottom, A the arc direction (1
  // clockwise, 2 anticlockwise), sigma the compensation side word.
  static void ThreadMillDirections(const ThreadMillParameters& p, int& s, int& A, int& sigma);
  // The moves of one thread about the axis (X along the start direction 0,
  // Z absolute) for a tool of that diameter starting at Z zc; empty when the
  // tool is too big.
  static std::vector<strucMOVEDATA> BuildThreadMillTemplate(const ThreadMillParameters& p, double toolDiameter,
                                                            double zc);
  static double DistanceXY(const C3dPoint& a, const C3dPoint& b);
  // Turns centre and end about the origin by degrees (not when exactly 0).
  static void RotateMove(strucMOVEDATA& move, double degrees);

  // ---- Contour merge ------------------------------------------------------------
  // The application's setting: the merge traverses at the clear plane (1)
  // rather than at the CLDIST plane (0).
  int m_bRetractToClearPlane = 0;
  // Machines the surface between the top and the bottom list (their spans
  // are placed in place with the work transform): strokes from each top
  // point to its bottom point, or constant-Z levels. Contours it cannot
  // pair are refused; so is a merge the user declines at the question
  // about inside corners.
  CEngineStatus MergeContours(CLinkList& top, CLinkList& bottom, double maxSpan, int intermediate, int constantZ,
                              int noRetractAtOpenStart, int forceOneToOne, int directionMode);
  // Appends the points of a span pair after its start pair, at most maxSpan
  // apart along the longer span.
  static void MergeSpanPair(std::vector<MergeRecord>& records, const CSpan& top, const CSpan& bottom,
                            double maxSpan);
  // Finishes the wall between the top and the bottom list (spans placed in
  // place with the work transform and paired by contour and sequence
  // number) as one zig-zag of strokes sampled at the arc tolerance; refused
  // before any move when the contours cannot be paired.
  CEngineStatus TaperBetweenContours(CLinkList& top, CLinkList& bottom);
  // A point pair, both points shifted by the edge-radius correction of the
  // loaded tool when correct is set.
  MergeRecord PairRecord(const C3dPoint& top, const C3dPoint& bottom, double phi, int id, bool correct) const;
  // Moves to the first point of the next level: up and over (retract), up
  // then across (step < 0) or across then down.
  void StepToLevel(const C3dPoint& point, double step, int retract);
  // 1 when the turn from a to next goes towards m_nSide (always for a side
  // other than ±1).
  int IsInsideCorner(const CSpan& a, const CSpan& next) const;

 private:
  void MillCycle(DrillForm form, double rPlane, double depth, double clearance, double dwell, int flags, int pecks);
  void LatheCycle(DrillForm form, double rPlane, double depth, double clearance, double dwell, int flags,
                  int pecks);
  void OpenDrillRecord(DrillForm form, double initial, double rPlane, double finalDepth, double clearance,
                       double dwell, int flags, int pecks, const CArray<double>* levels);
  double FinalDepth(double depth, int flags) const;
  // Common entry of the three slot routines after their own first step.
  CEngineStatus PrepareSlot(double rPlane, C3dPoint& start, C3dPoint& centre, C3dPoint& end, double& width,
                            int levels, bool through);
  void ApproachSlot(double rPlane, const C3dPoint& start);
  int SlotSense(int climb, int kind, int direction) const;
  void SetSlotSide(int climb);

  IPathMachine* m_pPath = nullptr;
};
