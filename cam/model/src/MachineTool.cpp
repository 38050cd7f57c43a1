/*
 * Keeps the state of a simulated machine tool and turns commands into records, drawn and timed
 * moves, and new positions. Goto, GoCirc and Screwcut emit their record and, while g_DrawMoves is
 * set, hand the move to TrackMove, which advances ptCurrent and the active turret's ptTurret.
 * pCurrentList says where records go; PushClList and PopClList redirect it into a cycle's
 * expansion and back. Reset sets up that list, the tools, the positions and several global flags,
 * and has to run before anything is emitted, as it does in the constructor.
 */
#include "model/MachineTool.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "display/ScreenStyle.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "model/ClProgram.h"
#include "model/ClSetup.h"
#include "model/ClXmlExchange.h"
#include "model/MachineCodes.h"
#include "model/MachineToolMessages.h"
#include "model/MachineToolStatus.h"
#include "model/NcData.h"

IMPLEMENT_SERIAL(CMachineTool, CObject, 1)

namespace {

// File versions below this one carry two more points at the end of the
// machine state.
constexpr int kVersionWithoutExtraPoints = 6;

constexpr double kTwoPi = 6.2831853071796;

const C3dPoint kStartPosition(0.0, 0.0, 150.0);

// The rapid line: dash, gap, dot, gap, dot, gap.
constexpr double kRapidPattern[] = {5.0, -2.0, 1.0, -2.0, 1.0, -2.0};

// Maps 'A', 'B', 'C' to 0, 1, 2, the index into dblAxisPos. Anything else, lower case included,
// gives -1, which callers must test before indexing.
int AxisIndex(int letter) { return letter >= 'A' && letter <= 'C' ? letter - 'A' : -1; }

}  // namespace

CMachineTool::CMachineTool()
    : nMachineType(0),
      nSpindleMode(0),
      nSpindleDir(2),
      nFeedMode(1),
      nSavedSpindleMode(0),
      nSavedSpindleDir(2),
      nSavedFeedMode(1),
      dblMaxToolSize(0.0),
      dblCycleTime(0.0),
      dblReserved(0.0),
      dblSpindleSpeed(0.0),
      dblSavedSpindleSpeed(0.0),
      dblMaxSpindleSpeed(0.0),
      dblFeed(0.0),
      dblPlungeFeed(0.0),
      dblRapidFeed(kRapidFeed),
      dblSurfaceSpeed(0.0),
      dblSavedSurfaceSpeed(0.0),
      dblFeedPerRev(0.0),
      dblFeedPerMin(0.0),
      dblZsurf(0.0),
      dblDepth(0.0),
      dblCutDepth(0.0),
      dblCldist(0.0),
      dblSetupCldist(0.0),
      dblClearPlane(0.0),
      dblFincut{0.0, 0.0},
      nOriginId(-2),
      nLastTool(0),
      nLastLengthOffset(0),
      nLastRadiusOffset(0),
      nDisplaySign(1),
      nReserved(0),
      bCycleTimeValid(0),
      nPartCatcher(0),
      nChuck(0),
      cRotaryAxis(0),
      dblRotaryCentre{0.0, 0.0, 0.0},
      dblAxisPos{0.0, 0.0, 0.0},
      cIndexAxis('C'),
      nOperationNumber(0),
      nOpNumberExpansion(0),
      pCurrentTool{nullptr, nullptr, nullptr},
      bTurretEmpty{1, 1, 1},
      nTurret(0),
      nToolMap{},
      pCurrentList(nullptr),
      pListStack{},
      nListDepth(0),
      bOutput(1),
      nDisplayOptions(0),
      pView(nullptr),
      colRapid(0),
      colTool(0),
      dblZmax(-1e30),
      dblZmin(1e30),
      bSolidCut(0),
      pEstimate(nullptr) {
  // Passing FALSE for show keeps the status display out of construction. Reset also writes global
  // flags, so creating a second machine disturbs the run of the first.
  Reset(FALSE, TRUE);
  pView = nullptr;
  nDisplayOptions = 0;
  g_ClOutputOn = 0;
}

CMachineTool::~CMachineTool() {
  DeleteClList(clList);
  DeleteTools();
}

void CMachineTool::DeleteTools() {
  // The definitions derive from CObject: deleted through its destructor.
  CObList& tools = toolList;
  while (!tools.IsEmpty()) delete tools.RemoveHead();
  // The map is cleared together with the tools it refers to. pCurrentTool is not touched here;
  // Reset nulls it afterwards.
  std::memset(nToolMap, 0, sizeof nToolMap);
}

void CMachineTool::Reset(BOOL show, BOOL resetZRange) {
  rcExtents.Invalidate();
  dblMaxToolSize = dblReserved = dblSpindleSpeed = dblFeed = dblPlungeFeed = 0.0;
  dblSurfaceSpeed = dblMaxSpindleSpeed = dblSavedSpindleSpeed = dblSavedSurfaceSpeed = 0.0;
  dblRapidFeed = kRapidFeed;
  nFeedMode = nSavedFeedMode = 1;
  nSpindleDir = nSavedSpindleDir = 2;
  nSpindleMode = nSavedSpindleMode = nMachineType = 0;
  nTurret = 0;

  cRotaryAxis = 0;
  std::fill(std::begin(dblRotaryCentre), std::end(dblRotaryCentre), 0.0);
  cIndexAxis = 'C';
  nOperationNumber = nOpNumberExpansion = 0;
  std::fill(std::begin(dblAxisPos), std::end(dblAxisPos), 0.0);
  nOriginId = -2;
  nLastTool = nLastLengthOffset = nLastRadiusOffset = 0;
  nReserved = 0;

  DeleteClList(clList);
  // pCurrentList and the stack may still point at expansion lists that live inside cycle records,
  // so they are set back to clList once the records are deleted. Slot 0 holds the main list, and
  // nested lists start at slot 1.
  pCurrentList = &clList;
  nListDepth = 0;
  std::fill(std::begin(pListStack), std::end(pListStack), nullptr);
  pListStack[0] = &clList;
  g_RecordLevel = 0;

  DeleteTools();

  for (int t = 0; t < kTurrets; ++t) {
    pCurrentTool[t] = nullptr;
    bTurretEmpty[t] = 1;
    ptHome[t] = ptToolChange[t] = ptTurret[t] = kStartPosition;
  }
  ptCurrent = kStartPosition;

  ltRapid.SetName("Rapid");
  ltRapid.SetPatternName("RapidMove");
  ltRapid.SetPattern(static_cast<int>(std::size(kRapidPattern)), kRapidPattern);
  colRapid = CScreenStyle::GetColor(SCREEN_RAPID_MOVES);
  colTool = CScreenStyle::GetColor(SCREEN_FEED_MOVES);

  bSolidCut = 0;
  if (resetZRange) {
    // The range starts inside out, so that the first ExtendZRange sets both ends. DepthColour
    // recognises a maximum below the minimum as an empty range.
    dblZmax = -1e30;
    dblZmin = 1e30;
  }

  g_DrawMoves = 1;
  g_AbortFlag = false;
  g_Running = g_UserCancel = g_StepOperations = g_CoolantState = g_SkipState = 0;

  bOutput = 1;
  nDisplaySign = 1;
  nPartCatcher = nChuck = 0;
  ResetCycleTime();

  if (show) {
    CMachineStatus& status = GetMachineStatus();
    const C3dPoint& p = ptTurret[0];
    status.ShowFramePosition(p.x, p.y, p.z);
    status.UpdateState();
    status.SetTool("", 0);
    status.SetSpindleSpeed(0.0);
    status.SetPosition(p.x, p.y, p.z);
    ShowCycleTime();
  }

  g_OpNumberRecords = 0;
}

// ---------------------------------------------------------------------------
// Archive

void CMachineTool::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order and count here, 14 reals, 9 integers and three groups of points, are the file
    // format, and the reading half picks them up by index. The literal 0.0 fills slot 11 and keeps
    // the two fincut values at 12 and 13.
    ar << dblReserved << dblSpindleSpeed << dblMaxSpindleSpeed << dblFeed << dblPlungeFeed << dblSurfaceSpeed
       << dblZsurf << dblDepth << dblCutDepth << dblCldist << dblClearPlane << 0.0 << dblFincut[0] << dblFincut[1];
    ar << static_cast<int32_t>(nReserved) << static_cast<int32_t>(nMachineType) << static_cast<int32_t>(nSpindleMode)
       << static_cast<int32_t>(nSpindleDir) << static_cast<int32_t>(nFeedMode) << static_cast<int32_t>(nLastTool)
       << static_cast<int32_t>(nLastLengthOffset) << static_cast<int32_t>(nLastRadiusOffset)
       << static_cast<int32_t>(nOriginId);
    for (C3dPoint& p : ptToolChange) p.Serialize(ar);
    for (C3dPoint& p : ptHome) p.Serialize(ar);
    for (C3dPoint& p : ptTurret) p.Serialize(ar);
    return;
  }

  // Everything is read into locals first so that a short or damaged
  // archive leaves the machine state as it was.
  double reals[14];
  for (double& d : reals) ar >> d;
  int32_t ints[9];
  for (int32_t& n : ints) ar >> n;
  C3dPoint points[3 * kTurrets];
  for (C3dPoint& p : points) p.Serialize(ar);
  if (NcArchiveFileVersion(ar) < kVersionWithoutExtraPoints) {
    // These points are of no use here but have to be read, or the next object in the archive would
    // start at the wrong place.
    C3dPoint dropped[2];
    for (C3dPoint& p : dropped) p.Serialize(ar);
  }

  dblReserved = reals[0];
  dblSpindleSpeed = reals[1];
  dblMaxSpindleSpeed = reals[2];
  dblFeed = reals[3];
  dblPlungeFeed = reals[4];
  dblSurfaceSpeed = reals[5];
  dblZsurf = reals[6];
  dblDepth = reals[7];
  dblCutDepth = reals[8];
  dblCldist = reals[9];
  dblClearPlane = reals[10];
  // reals[11] is reserved.
  dblFincut[0] = reals[12];
  dblFincut[1] = reals[13];
  nReserved = ints[0];
  nMachineType = ints[1];
  nSpindleMode = ints[2];
  nSpindleDir = ints[3];
  nFeedMode = ints[4];
  // The last tool selection is stored but always starts afresh.
  nLastTool = nLastLengthOffset = nLastRadiusOffset = 0;
  nOriginId = ints[8];
  for (int t = 0; t < kTurrets; ++t) {
    // The groups lie one after another as they were written: tool change points first, then home,
    // then turret positions.
    ptToolChange[t] = points[t];
    ptHome[t] = points[kTurrets + t];
    ptTurret[t] = points[2 * kTurrets + t];
  }
}

// ---------------------------------------------------------------------------
// Output

void CMachineTool::Emit(CCLdata* record) {
  // Holds the record until the list has taken it: if AddTail throws, the record is deleted, and
  // after success release() leaves it to the list.
  std::unique_ptr<CCLdata> owned(record);
  pCurrentList->AddTail(record);
  owned.release();
}

// Unlike Emit this ignores a null record and does not let running out of memory reach the caller.
// Output state is not tested, so the caller decides whether the record belongs in the list.
void CMachineTool::AddRecord(CCLdata* record) {
  if (!record) return;
  try {
    pCurrentList->AddTail(record);
  } catch (...) {
    RethrowUnlessOutOfMemory();
    delete record;
  }
}

void CMachineTool::PushClList(CCLdataList* list) {
  // Depth counts the saved lists. As slot 0 is never used for saving, the stack needs
  // kMaxListDepth + 1 elements. When it is full the current list stays as it is and the abort flag
  // is raised.
  if (nListDepth >= kMaxListDepth) {
    ShowErrorMessage(IDS_CLDATA_STACK_OVERFLOW);
    g_AbortFlag = true;
    return;
  }
  pListStack[++nListDepth] = pCurrentList;
  pCurrentList = list;
}

void CMachineTool::PopClList() {
  if (nListDepth <= 0) {
    ShowErrorMessage(IDS_CLDATA_STACK_UNDERFLOW);
    g_AbortFlag = true;
    return;
  }
  // Undoes one push: with clList current, a push saves clList in slot 1 and makes the depth 1, and
  // this takes it from slot 1 and returns the depth to 0.
  pCurrentList = pListStack[nListDepth--];
}

void CMachineTool::EndCycle() {
  // The cycle openers push a list just while output is on, so the pop depends on the same test.
  // Output must not be switched between opening and ending a cycle, or push and pop no longer pair
  // up.
  if (IsOutputOn()) PopClList();
  g_RecordLevel = 0;
}

void CMachineTool::SetMachineType(int kind) {
  nMachineType = kind;
  if (IsOutputOn()) Emit(new CCL_MachineType(kind));
}

// ---------------------------------------------------------------------------
// Moves

void CMachineTool::TrackMove(const C3dPoint& start, const C3dPoint& centre, const C3dPoint& end, int direction,
                             int rapid, BOOL thread) {
  AddMoveTime(start, centre, end, direction, rapid);
  DrawMove(start, centre, end, direction, rapid, thread);
  // The next GotoX, GotoY or GotoZ starts from this position and changes one coordinate of it, so
  // it has to follow the move.
  ptTurret[TurretIndex(nTurret)] = end;
  ShowPosition(end.x, end.y * nDisplaySign, end.z);
  ShowCycleTime();
  ptCurrent = end;
  rcExtents += ptCurrent;
  // Single stepping: the flag set here is acted on when CheckCancel next runs.
  if (g_StepMoves) g_Paused = 1;
}

void CMachineTool::Goto(const C3dPoint& point, int rapid, BOOL force) {
  // A copy, because TrackMove takes its points by reference and overwrites ptCurrent before it
  // returns.
  const C3dPoint from = ptCurrent;
  const C3dPoint to = point;
  // A move no longer than kMachineMinMove leaves no record and no change of position unless it is
  // forced.
  if (!force && from.DistanceXYZ(to) <= kMachineMinMove) return;
  if (IsOutputOn()) Emit(new CCL_Goto(from, to, rapid));
  // With drawing off just ptCurrent follows. The turret position, the move time and the extents
  // stay as they were.
  if (!g_DrawMoves) {
    ptCurrent = to;
    return;
  }
  TrackMove(from, to, to, 0, rapid, FALSE);
}

void CMachineTool::GotoX(double x, int rapid) {
  C3dPoint p = ptTurret[TurretIndex(nTurret)];
  p.x = x;
  Goto(p, rapid, FALSE);
}

void CMachineTool::GotoY(double y, int rapid) {
  C3dPoint p = ptTurret[TurretIndex(nTurret)];
  p.y = y;
  Goto(p, rapid, FALSE);
}

void CMachineTool::GotoZ(double z, BOOL force) {
  C3dPoint p = ptTurret[TurretIndex(nTurret)];
  // Going up, staying level, or stopping at or above the CLDIST plane needs no feed, so one rapid
  // move does it.
  if (p.z <= z || dblCldist <= z) {
    p.z = z;
    Goto(p, 1, force);
    return;
  }
  // Below the CLDIST plane: rapid down to it, feed from there.
  if (p.z > dblCldist) {
    // With the tool at 150, CLDIST at 5 and a target of -10, this goes rapidly to 5 and the second
    // move feeds from 5 to -10. A tool already below the plane skips the first part.
    p.z = dblCldist;
    Goto(p, 1, force);
  }
  if (!(p.z <= z)) {
    p.z = z;
    Goto(p, 0, force);
  }
}

void CMachineTool::GoCirc(int direction, const C3dPoint& centre, const C3dPoint& end) {
  const C3dPoint start = ptCurrent;
  if (IsOutputOn()) Emit(new CCL_Gocirc(start, centre, end, direction));
  if (!g_DrawMoves) {
    ptCurrent = end;
    return;
  }
  TrackMove(start, centre, end, direction, 0, FALSE);
}

void CMachineTool::Screwcut(const C3dPoint& end) {
  const C3dPoint start = ptCurrent;
  if (IsOutputOn()) Emit(new CCL_Screwcut(start, end));
  if (!g_DrawMoves) {
    ptCurrent = end;
    return;
  }
  TrackMove(start, end, end, 0, 0, TRUE);
}

void CMachineTool::GoHome(int turret, int axisOrder) {
  const int t = TurretIndex(turret);
  C3dPoint cur = ptTurret[t];
  const C3dPoint home = ptHome[t];
  if (nMachineType == MACHINE_MILL) {
    // A mill is lifted to the clearance plane before it travels sideways. A lathe can move one
    // axis first: axisOrder 4 takes Y, 6 takes X, and other values go straight home.
    if (dblClearPlane > cur.z) {
      cur.z = dblClearPlane;
      Goto(cur, 1, FALSE);
    }
  } else if (nMachineType == MACHINE_LATHE) {
    if (axisOrder == 4)
      GotoY(home.y, 1);
    else if (axisOrder == 6)
      GotoX(home.x, 1);
  }
  // The move home is drawn and timed; the home record stands for it.
  bOutput = 0;
  Goto(home, 1, FALSE);
  bOutput = 1;
  if (g_ClOutputOn) Emit(new CCL_Gohome(home, turret));
  // Set explicitly, since Goto skips a very short move and leaves ptTurret alone while drawing is
  // off.
  ptTurret[t] = home;
  ShowPosition(home.x, home.y * nDisplaySign, home.z);
}

// There is one slot for the saved position, so saves do not nest. Restoring writes to the turret
// that is active at that moment, which should be the one that was saved. No record is emitted.
void CMachineTool::SavePosition(BOOL save) {
  C3dPoint& turret = ptTurret[TurretIndex(nTurret)];
  if (save) {
    ptSavedCurrent = ptCurrent;
    ptSavedTurret = turret;
  } else {
    ptCurrent = ptSavedCurrent;
    turret = ptSavedTurret;
  }
}

// ---------------------------------------------------------------------------
// Planes and levels

void CMachineTool::SetZsurf(double z) {
  if (IsOutputOn()) Emit(new CCL_Zsurf(z));
  dblZsurf = z;
}

void CMachineTool::SetDepth(double depth) {
  if (IsOutputOn()) Emit(new CCL_Depth(depth));
  dblDepth = depth;
  // The depth counts downwards from dblZsurf, so SetZsurf has to come first. With a surface at 0
  // and a depth of 12 the range grows to take in 0 and -12.
  ExtendZRange(dblZsurf);
  ExtendZRange(dblZsurf - dblDepth);
}

void CMachineTool::SetCldist(double z) {
  if (IsOutputOn()) Emit(new CCL_Cldist(z));
  dblCldist = z;
}

void CMachineTool::SetCutdepth(double depth) {
  dblCutDepth = depth;
  if (IsOutputOn()) Emit(new CCL_Cutdepth(depth));
}

void CMachineTool::SetFincut(double a, double b) {
  if (IsOutputOn()) Emit(new CCL_Fincut(a, b));
  dblFincut[0] = a;
  dblFincut[1] = b;
}

void CMachineTool::SetArctol(double tolerance) {
  // The tolerance exists in the record alone; the machine keeps no copy.
  if (IsOutputOn()) Emit(new CCL_Arctol(tolerance));
}

void CMachineTool::ExtendZRange(double z) {
  dblZmax = std::max(dblZmax, z);
  dblZmin = std::min(dblZmin, z);
}

C3dRect CMachineTool::GetExtents() const {
  C3dRect rect = rcExtents;
  // The extents follow the programmed points, so the tool's size is added on a copy. A largest
  // tool of 17 widens the box by 10, somewhat more than its radius.
  rect.InflateRect(dblMaxToolSize / 1.7);
  return rect;
}

// ---------------------------------------------------------------------------
// Rotary axes and origin

void CMachineTool::SetRotaryAxis(int letter, double a, double b) {
  cRotaryAxis = letter;
  // The three elements are the X, Y and Z of the centre. A and B fill the two coordinates across
  // their axis, and the one along it stays 0. GetRotaryAxis picks the pairs out again by the same
  // letters.
  dblRotaryCentre[0] = dblRotaryCentre[1] = dblRotaryCentre[2] = 0.0;
  if (letter == 'A') {
    dblRotaryCentre[1] = a;
    dblRotaryCentre[2] = b;
  } else if (letter == 'B') {
    dblRotaryCentre[0] = a;
    dblRotaryCentre[2] = b;
  }
  if (IsOutputOn()) Emit(new CCL_Rotaxis(letter, a, b));
}

void CMachineTool::GetRotaryAxis(int& letter, double& a, double& b) const {
  letter = cRotaryAxis;
  switch (cRotaryAxis) {
    case 'A':
      a = dblRotaryCentre[1];
      b = dblRotaryCentre[2];
      break;
    case 'B':
      a = dblRotaryCentre[0];
      b = dblRotaryCentre[2];
      break;
    case 'C':
      a = dblRotaryCentre[0];
      b = dblRotaryCentre[1];
      break;
    default:
      a = 0.0;
      b = dblRotaryCentre[2];
      break;
  }
}

double CMachineTool::GetAxisPosition(int letter) const {
  const int axis = AxisIndex(letter);
  if (axis < 0) {
    ShowErrorMessage(IDS_BAD_ROTARY_AXIS);
    return 0.0;
  }
  return dblAxisPos[axis];
}

void CMachineTool::Index(int letter, double angle, int mode, int extra) {
  const int axis = AxisIndex(letter);
  if (axis < 0)
    ShowErrorMessage(IDS_BAD_ROTARY_AXIS);
  else if (mode == 2)
    dblAxisPos[axis] += angle;
  else
    dblAxisPos[axis] = angle;
  cIndexAxis = letter;
  if (IsOutputOn()) Emit(new CCL_Index(angle, letter, mode, extra));
}

void CMachineTool::SetOrigin(const C3dPoint& point, int number) {
  // The number alone decides: the same number with a different point changes nothing and emits no
  // record.
  if (number == nOriginId) return;
  nOriginId = number;
  if (IsOutputOn()) Emit(new CCL_Origin(point, number));
}

// ---------------------------------------------------------------------------
// Status

void CMachineTool::ShowPosition(double x, double y, double z) {
  CMachineStatus& status = GetMachineStatus();
  status.ShowFramePosition(x, y, z);
  status.SetPosition(x, y, z);
  // Constant surface speed on a lathe: the speed follows the radius.
  if (nMachineType == MACHINE_LATHE && nSpindleMode == 1 && nSpindleDir != SPINDLE_STOPPED) {
    // y is the radius, so a surface speed of 100 at radius 50 gives 100000 / 314.16, about 318
    // rpm, and ten times that at radius 5. fabs covers positions below the axis.
    const double rpm = std::fabs(dblSurfaceSpeed * 1000.0 / (kTwoPi * y));
    // At the axis the limit applies, also when no surface speed is set.
    status.SetSpindleSpeed(std::isnan(rpm) ? dblMaxSpindleSpeed : std::min(rpm, dblMaxSpindleSpeed));
  }
}

int CMachineTool::CheckCancel() {
  // Animation loops call this once per step, so a pause takes hold between steps and a cancel ends
  // the move early.
  WaitWhilePaused(g_Paused, LoadResString(IDS_PAUSE_PROMPT).GetString());
  return g_UserCancel;
}
