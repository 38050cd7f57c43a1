// The machine state: reset, the CL list stack, modal records, wire actions,
// program stops, going home and the wire statistics.
#include "wedm/engine/MachineTool.h"

#include "MachineEmit.h"

#include <cmath>
#include <new>
#include <stdexcept>

#include "core/AbortFlag.h"
#include "core/MessageService.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "toolpath/Affine.h"
#include "toolpath/Span.h"
#include "wedm/engine/RunFlags.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/geometry/LinkList.h"
#include "wedm/geometry/Span.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/geometry/WireSettings.h"
#include "wedm/model/ClRecords.h"

namespace wedm {

namespace {

// Each entry is a message number and its quoted text. In a raw literal the \n and \" sequences
// stay two characters each, so they reach AddResource undecoded.
constexpr const char kMessages[] = R"msg(33195 "The Lead in move will cut through the geometry.\nThe pilot hole may be on the wrong side.\n\nIf this is what you want then select View / Preferences / Options tab\nand check \"Permit Lead in / out to cross over geometry\""
33196 "The Lead in move cannot be constructed - out of memory"
33197 "The Lead in Radius value is bigger than the Lead in distance, it must be reduced."
33198 "Lead in cannot be constructed, the start point is an inside corner."
33199 "Offset must be specified as Left or Right"
33200 "The Lead out move will cut through the geometry.\nThe pilot hole may be on the wrong side.\n\nIf this is what you want then select View / Preferences / Options tab\nand check \"Permit Lead in / out to cross over geometry\""
33201 "The Lead out move cannot be constructed - out of memory"
33202 "The Lead out Radius value is bigger than the Lead in distance, it must be reduced."
33203 "Lead out cannot be constructed, the start point is an inside corner."
33220 "Lead in / Lead Out, insufficient data in geometry file."
33226 "The Approach (Lead in) Width is too big.\nI cannot find a valid intersection with the last span of the contour.\nPlease try again with a different Approach setting, or a reduced width value."
33227 "The Runoff (Lead out) Width is too big.\nI cannot find a valid intersection with the first span of the contour.\nPlease try again with a different Runoff setting, or a reduced width value."
33253 "CL Data Stack overflow\nThe program contains too many nested subroutines."
33254 "CL Data stack underflow\nThere has been a processing error."
33267 "The Approach (Lead in) Radius is too big.\nPlease try again with a different Approach setting, or a reduced Radius value."
33268 "The Runoff (Lead out) Radius is too big.\nPlease try again with a different Runoff setting, or a reduced Radius value."
33448 "Post Processing ..."
33456 "Program Stop ( M00 )  : Press start button to continue"
33691 "Post processing is not complete. Are you sure you want to cancel."
)msg";

// Registers the texts once for the program. The result is remembered, so after a failure each
// later call throws again without another try.
void LoadTexts() {
  static const bool loaded = static_cast<bool>(AppStringTable().AddResource(kMessages));
  if (!loaded) throw std::logic_error("wire-EDM machine texts");
}

// Not an owner. Reset and SetCurrentMachine set it, and the destructor of the machine it names
// clears it.
CMachineTool* g_pCurrentMachine = nullptr;

}  // namespace

// One set of flags shared by all machines, built on the first call and so independent of the order
// in which static objects are initialised.
WireRunFlags& GetWireRunFlags() {
  static WireRunFlags flags;
  return flags;
}

CMachineTool* GetCurrentMachine() {
  // The program's one machine, made on first use; a machine a caller made
  // current stays so.
  static CMachineTool* const theOne = [] {
    // The constructor runs Reset, which makes the new machine current. The earlier pointer is
    // saved here and put back, or the caller's choice would be lost.
    CMachineTool* const previous = g_pCurrentMachine;
    static CMachineTool machine;
    if (previous) g_pCurrentMachine = previous;
    return &machine;
  }();
  // Falls back to the program's own machine when the current one has been destroyed or set to
  // null.
  return g_pCurrentMachine ? g_pCurrentMachine : theOne;
}

void SetCurrentMachine(CMachineTool* machine) { g_pCurrentMachine = machine; }

// This transform and the copy transform below live for the whole program and are handed out by
// reference, so a change made by one caller is seen by the next. Reset leaves both alone.
CAffine& RepeatShapeTransform() {
  static CAffine transform;
  return transform;
}

CAffine& RepeatCopyTransform() {
  static CAffine transform;
  return transform;
}

CMachineTool::CMachineTool() {
  LoadTexts();
  // Slot 0 stands for the main list. Reset then fills in the remaining state and, as a side
  // effect, makes this machine the current one.
  m_stack[0] = &m_clList;
  Reset(C3dPoint(0.0, 0.0, 0.0));
}

CMachineTool::~CMachineTool() {
  ClearClList();
  // Cleared only if it names this machine, so destroying a temporary one does not disturb another
  // that is current.
  if (g_pCurrentMachine == this) g_pCurrentMachine = nullptr;
}

uint32_t CMachineTool::Preferences() const {
  return m_pSettings ? m_pSettings->GetPreferences() : wire_defaults::kPreferences;
}

// Returns the machine to its starting state at the given point and makes it current. It detaches
// view, device and document, so BeginOperation has to come after it. The display, the settings and
// the display mode are kept.
void CMachineTool::Reset(const C3dPoint& start) {
  WireRunFlags& run = GetWireRunFlags();
  m_pDocument = nullptr;
  m_xyExtents.Invalidate();
  m_uvExtents.Invalidate();
  g_pCurrentMachine = this;
  run.stopPending = false;
  g_AbortFlag = false;
  m_dThickness = 0.0;
  m_pView = nullptr;
  m_pDevice = nullptr;
  m_dArcTolerance = g_dArcTolerance;
  m_dChordTolerance = m_dWireDiameter = m_dSparkGap = 0.0;
  m_dMaxAngle = m_dMaxU = m_dMaxV = 0.0;
  m_dXYLength = m_dUVLength = 0.0;
  m_nOffsetSide = -2;
  m_nEdmMode = 0;
  m_bThreaded = false;
  m_bPathStart = m_bPathEnd = 0;
  m_nLeadInType = m_nLeadOutType = 0;
  m_dTaperOffset = 1e32;
  m_xy = m_uv = start;
  m_nOriginRegister = -1;
  m_origin = C3dPoint(0.0, 0.0, 0.0);
  m_nCompOn = 0;
  m_nCompSide = 0;
  m_nCompRegister = -1;
  // No row matches -1, so the first valid SelectGenerator after a reset writes its record.
  m_nGeneratorRow = -1;
  for (int row = 0; row < kApproach; ++row) {
    m_registers[row] = m_setting1[row] = m_setting2[row] = m_setting3[row] = -1;
    m_feeds[row] = 0.0;
  }
  // A zero feedrate makes the first non-zero feed count as a change, which SelectFeed then writes.
  m_dFeedrate = 0.0;
  m_nTagEnabled = m_nApproachEnabled = 0;
  // With CL output on, the records gathered so far survive, so several operations can build up one
  // list; only the stack is wound back.
  if (!run.clOutput) ClearClList();
  m_nDepth = 0;
  // Must follow ClearClList, which leaves the output pointer null.
  m_pOutput = m_stack[0] = &m_clList;
  GetWireRecordGlobals().currentTag = 0;
  m_dGuideThickness = m_dXYGuide = 0.0;
  m_pTransform = nullptr;
  m_bTransformOn = true;
  m_nOperationNumber = m_nOperationExpansion = 0;
}

// Attaches the view together with its device and document. A null view is allowed and leaves all
// three null, and the drawing code tests for that.
void CMachineTool::BeginOperation(IWireDisplay* view) {
  m_pView = view;
  m_pDevice = view ? view->GetDevice() : nullptr;
  m_pDocument = view ? view->GetDocument() : nullptr;
  SetDisplayMode(view ? view->GetDisplayMode() : 0);
  // Animation is masked out while records are written, so ThreadWire and CutWire do not pause.
  // This has to follow SetDisplayMode, which would bring the bit back.
  if (GetWireRunFlags().clOutput) m_nDisplayMode &= ~IWireDisplay::kAnimated;
}

// Hands back the old mode so that a caller can restore it later.
int CMachineTool::SetDisplayMode(int mode) {
  const int previous = m_nDisplayMode;
  m_nDisplayMode = mode;
  return previous;
}

// Keeps the pointer and never deletes it here, so the transform must outlive its use. Setting one
// also switches transforming back on.
void CMachineTool::SetTransform(CAffine* transform) {
  m_pTransform = transform;
  m_bTransformOn = true;
}

// Copies one value per pass row from each array; the rows are the indexes that SelectFeed,
// SelectGenerator and SetCutterComp take.
void CMachineTool::SetPassSettings(const int registers[5], const int setting1[5], const int setting2[5],
                                   const int setting3[5], const double feeds[5]) {
  for (int row = 0; row < kPassRows; ++row) {
    m_registers[row] = registers[row];
    m_setting1[row] = setting1[row];
    m_setting2[row] = setting2[row];
    m_setting3[row] = setting3[row];
    m_feeds[row] = feeds[row];
  }
  // The same row number may now stand for other generator settings, so the remembered row is
  // dropped. Feeds need no such step because they are compared by value.
  m_nGeneratorRow = -1;
}

// A positive offset wins over the angle; otherwise the offset is worked out from the angle in
// degrees. With a thickness of 20 and 45 degrees it comes to 20. The thickness is read here, so
// SetZplanes must have been called first, and its sign carries over to the result.
void CMachineTool::SetTaperOffset(double offset, double angle) {
  if (offset == 0.0 && angle == 0.0)
    m_dTaperOffset = 0.0;
  else if (offset > 0.0)
    m_dTaperOffset = offset;
  else
    m_dTaperOffset = std::tan(angle * 0.017453292519943) * m_dThickness;
}

void CMachineTool::SetPathStart(int flag, const C3dPoint& p) {
  m_bPathStart = flag;
  m_pathStart = p;
}

void CMachineTool::SetPathEnd(int flag, const C3dPoint& p) {
  m_bPathEnd = flag;
  m_pathEnd = p;
}

// Without wantPathStart it gives the current XY or UV position and returns 1. With it, it gives
// the stored point, or returns 0 and leaves p untouched when none is set.
int CMachineTool::GetPathStart(C3dPoint& p, bool useXY, bool wantPathStart) const {
  if (!wantPathStart) {
    p = useXY ? m_xy : PathUV();
    return 1;
  }
  if (!m_bPathStart) return 0;
  p = m_pathStart;
  return 1;
}

// Has no fallback to the current position: p is written only when 1 is returned.
int CMachineTool::GetPathEnd(C3dPoint& p, bool want) const {
  if (!want || !m_bPathEnd) return 0;
  p = m_pathEnd;
  return 1;
}

// ---- CL lists -----------------------------------------------------------------------

void CMachineTool::PushClList(CCLdataList* list) {
  if (!GetWireRunFlags().clOutput) return;
  // Refuses the push before anything changes, so the output list and the depth stay usable, and
  // stops the run.
  if (m_nDepth >= kMaxStackDepth) {
    AfxMessageBox(WEDM_MSG_STACK_OVERFLOW, MB_ICONSTOP);
    g_AbortFlag = true;
    return;
  }
  // The slot keeps the list to return to, not the new one. The first push fills slot 1, and
  // PopClList reads the same slot before lowering the depth.
  m_stack[++m_nDepth] = m_pOutput;
  m_pOutput = list;
}

void CMachineTool::PopClList() {
  if (!GetWireRunFlags().clOutput) return;
  if (m_nDepth <= 0) {
    AfxMessageBox(WEDM_MSG_STACK_UNDERFLOW, MB_ICONSTOP);
    g_AbortFlag = true;
    return;
  }
  m_pOutput = m_stack[m_nDepth--];
}

// Takes ownership of the record. On failure it has been deleted, so the caller must not touch it
// after a false return. switchOff also ends CL output for the records that follow.
bool CMachineTool::Append(CCLdata* record, bool switchOff) {
  const bool ok = ReportOutOfMemory([&] {
    // The pointer is null after ClearClList; output then starts again at the main list.
    if (!m_pOutput) m_pOutput = &m_clList;
    m_pOutput->AddTail(record);
  });
  if (ok) return true;
  delete record;
  g_AbortFlag = true;
  if (switchOff) GetWireRunFlags().clOutput = false;
  return false;
}

void CMachineTool::AddRecord(CCLdata* record) {
  // A null record is ignored. Unlike the program records, one lost here also turns CL output off.
  if (record) Append(record, true);
}

void CMachineTool::ClearClList() {
  DeleteWireClList(m_clList);
  // The output pointer may name the body of a subroutine that was just deleted, so it is dropped
  // together with the depth.
  m_pOutput = nullptr;
  m_nDepth = 0;
}

// ---- Modal records ------------------------------------------------------------------

void CMachineTool::SetEdmMode(int axes) {
  // The mode is kept even with CL output off; only the record depends on it.
  m_nEdmMode = axes;
  if (!GetWireRunFlags().clOutput) return;
  // A lost mode record reports nothing more than the memory message.
  CCL_EdmMode* record = nullptr;
  if (!ReportOutOfMemory([&] { record = new CCL_EdmMode(axes); })) return;
  // Does by hand what Append does, because Append would also raise the abort flag.
  if (!ReportOutOfMemory([&] {
        if (!m_pOutput) m_pOutput = &m_clList;
        m_pOutput->AddTail(record);
      }))
    delete record;
}

void CMachineTool::SetArctol(double tolerance) {
  m_dArcTolerance = tolerance;
  Emit<CCL_Arctol>(true, tolerance);
}

void CMachineTool::SetZplanes(double thickness, double xyPlane, double uvPlane) {
  // The sign goes into the machine state only. With the Z-down preference a thickness of 40 is
  // kept as -40, while the record still carries 40.
  const double s = (Preferences() & WEDM_PREF_Z_DOWN) ? -1.0 : 1.0;
  m_dThickness = s * thickness;
  m_uv.z = s * thickness;
  Emit<CCL_Zplanes>(true, thickness, xyPlane, uvPlane);
}

void CMachineTool::SetFeedrate(double feed) {
  // Tested before the feed is stored, so a feed set with output off is not taken for one already
  // written. The test for an unchanged feed is in SelectFeed; this method writes each time.
  if (!GetWireRunFlags().clOutput) return;
  m_dFeedrate = feed;
  Emit<CCL_Feedrate>(false, feed);
}

namespace {

bool IsTagSpan(const CSpan* span) { return span && (span->m_nFlags & CSpan::kTagZone); }

}  // namespace

void CMachineTool::SelectFeed(int row, const CSpan* span) {
  if (!GetWireRunFlags().clOutput) return;
  // A span in the tag zone takes the tag row whatever row was asked for. The range check follows,
  // so it covers both cases.
  if (m_nTagEnabled && IsTagSpan(span)) row = kTag;
  if (row < 0 || row >= kPassRows) return;
  // Exact comparison is enough here, as the current feed was itself copied from a table such as
  // this one.
  if (m_feeds[row] != m_dFeedrate) SetFeedrate(m_feeds[row]);
}

// A missing node means no span, so the tag rule cannot apply and the row is used as given.
void CMachineTool::SelectFeedAt(int row, const CLinkNode* node) { SelectFeed(row, node ? node->pSpan : nullptr); }

void CMachineTool::SelectGenerator(int row) {
  // A row already selected writes nothing. The rule rests on the row number, which is why
  // SetPassSettings has to reset it.
  if (!GetWireRunFlags().clOutput || row == m_nGeneratorRow) return;
  if (row < 0 || row >= kPassRows) return;
  Emit<CCL_Generator>(false, m_dWireDiameter, m_dSparkGap, m_setting1[row], m_setting2[row], m_setting3[row]);
  m_nGeneratorRow = row;
}

void CMachineTool::SetCutterComp(int on, int row, const CSpan* span) {
  if (m_nTagEnabled && IsTagSpan(span)) row = kTag;
  if (!GetWireRunFlags().clOutput) return;
  if (on) {
    if (row < 0 || row >= kPassRows) return;
    // The generator record goes out ahead of the compensation record for the same row.
    SelectGenerator(row);
    // Writes only on switching on or on a new register. With register 1 for row 0 and 2 for row 1,
    // the rows 0, 0, 1 give two records, not three.
    if (!m_nCompOn || m_nCompRegister != m_registers[row]) {
      m_nCompRegister = m_registers[row];
      Emit<CCL_Cutcom>(false, m_nCompSide, m_nCompRegister);
    }
    m_nCompOn = 1;
  } else {
    // Switching off twice writes one record. The next switch-on writes again even for the same
    // register, because the on flag is now 0.
    if (m_nCompOn) Emit<CCL_Cutcom>(false, 0, 0);
    m_nCompOn = 0;
  }
}

void CMachineTool::SetCutterCompAt(int on, int row, const CLinkNode* node) {
  SetCutterComp(on, row, node ? node->pSpan : nullptr);
}

// ---- Wire actions -------------------------------------------------------------------

void CMachineTool::ThreadWire() {
  // Threading a threaded wire does nothing, so no second record or pause arises.
  if (m_bThreaded) return;
  if (m_pView && (Preferences() & WEDM_PREF_DRAW_WIRE))
    m_pView->DrawWireSegment(m_xy, m_uv, IWireDevice::kCopyPen);
  m_bThreaded = true;
  // The member and the shared run flag are changed together, before the status form is refreshed,
  // so the form can show the new state.
  GetWireRunFlags().wireThreaded = true;
  if (m_pDisplay) {
    m_pDisplay->UpdateStatusForm();
    if (m_nDisplayMode & IWireDisplay::kAnimated) m_pDisplay->Pause(500);
  }
  Emit<CCL_ThreadWire>(false);
}

void CMachineTool::CutWire() {
  // Without a threaded wire this is a no-op, which lets GoHome and PredrillPilotHole call it
  // without asking first.
  if (!m_bThreaded) return;
  m_bThreaded = false;
  GetWireRunFlags().wireThreaded = false;
  if (m_pDisplay) {
    m_pDisplay->UpdateStatusForm();
    if (m_nDisplayMode & IWireDisplay::kAnimated) m_pDisplay->Pause(1500);
  }
  Emit<CCL_CutWire>(false);
}

void CMachineTool::ProgramStop(int code) {
  if (!GetWireRunFlags().clOutput) return;
  // The comment comes ahead of the stop. A tag stop gives the comment TAG and then a stop with
  // value 1; only the optional stop carries 0.
  if (code == CSpan::kTagStop) Emit<CCL_Comment>(false, CString("TAG"));
  if (code == CSpan::kSlugStop) Emit<CCL_Comment>(false, CString("REMOVE SLUG"));
  Emit<CCL_Stop>(false, code != CSpan::kOptionalStop ? 1 : 0);
}

void CMachineTool::EmitSpanStop(const CSpan& span) {
  // A stop value outside 0 to 3 means that the span has none.
  if (span.m_nStop < 0 || span.m_nStop > 3) return;
  ProgramStop(span.m_nStop);
  WireRunFlags& run = GetWireRunFlags();
  // The simulation is held only when animated, with the preference set and no records being
  // written.
  if ((m_nDisplayMode & IWireDisplay::kAnimated) && (Preferences() & WEDM_PREF_STOP_ANIMATION) && !run.clOutput)
    run.stopPending = true;
}

// Reports whether the span lies in the tag zone and, with markStops, writes stops into the spans
// where the zone begins or ends. For the spans plain, plain, tag, tag, the second gets a tag stop
// and the last a slug stop; the others keep what they had.
void CMachineTool::MarkTagStops(CLinkNode* node, double value, bool askTag, bool markStops, int& isTag,
                                int& second, double& valueOut) {
  valueOut = value;
  CSpan* span = node ? node->pSpan : nullptr;
  isTag = askTag && IsTagSpan(span) ? 1 : 0;
  second = 0;
  if (!markStops || !span) return;
  const CSpan* next = node->pNext ? node->pNext->pSpan : nullptr;
  if (!next) {
    if (IsTagSpan(span)) span->m_nStop = CSpan::kSlugStop;
  } else if (IsTagSpan(span) != IsTagSpan(next)) {
    // The stop goes on the last span before the change, both on entering the zone and on leaving
    // it.
    span->m_nStop = CSpan::kTagStop;
  }
}

void CMachineTool::SelectMovePen() {
  if (!m_pDevice || !m_pView) return;
  const uint32_t prefs = Preferences();
  // Width 0 applies without the kerf preference. With it, the spark gap counts on both sides: a
  // 0.25 wire with a 0.01 gap draws 0.27 wide, or 0.25 if the wire alone is wanted.
  double width = 0.0;
  if (prefs & WEDM_PREF_KERF_PEN)
    width = (prefs & WEDM_PREF_WIRE_PEN) ? m_dWireDiameter : m_dWireDiameter + 2.0 * m_dSparkGap;
  m_pDevice->SelectPen(width, m_pView->GetMoveColour());
  m_pDevice->SetROP2(IWireDevice::kCopyPen);
}

void CMachineTool::AfterMove() {
  WireRunFlags& run = GetWireRunFlags();
  // The pending stop is set before WaitForStart is called, so in single-step mode it already
  // stands when the wait begins.
  if (run.singleStep) run.stopPending = true;
  if (m_pDisplay) m_pDisplay->WaitForStart();
}

// Cuts the wire, draws both ends back to the origin and only then moves the stored position. The
// upper end goes home at the height of the thickness.
void CMachineTool::GoHome() {
  const C3dPoint xyHome(0.0, 0.0, 0.0), uvHome(0.0, 0.0, m_dThickness);
  CutWire();
  // Both extents take in both home points, so each covers the full height of the wire at home.
  m_xyExtents += xyHome;
  m_uvExtents += xyHome;
  m_xyExtents += uvHome;
  m_uvExtents += uvHome;
  if (m_pView && m_pDevice) {
    SelectMovePen();
    // Drawn from the old positions, so m_xy and m_uv may change only after this.
    m_pDevice->DrawLine(m_xy, xyHome);
    m_pDevice->DrawLine(m_uv, uvHome);
    if (Preferences() & WEDM_PREF_DRAW_WIRE) m_pView->DrawWireSegment(xyHome, uvHome, IWireDevice::kCopyPen);
  }
  // Appended the protected way like every other record.
  Emit<CCL_Gohome>(true);
  m_xy = xyHome;
  m_uv = uvHome;
  // Both ends share the same X and Y at home, so the maxima cannot grow; the call passes the new
  // positions to the display.
  UpdateWireStatistics(m_xy, m_uv);
  AfterMove();
}

// The largest displacements and the largest angle only grow until Reset clears them.
void CMachineTool::UpdateWireStatistics(const C3dPoint& xy, const C3dPoint& uv) {
  const double du = std::fabs(uv.x - xy.x), dv = std::fabs(uv.y - xy.y);
  if (du > m_dMaxU) m_dMaxU = du;
  if (dv > m_dMaxV) m_dMaxV = dv;
  if (m_pDisplay) {
    m_pDisplay->SendStatus(IWireDisplay::kShowPositions, xy, uv);
    m_pDisplay->SendStatus(IWireDisplay::kShowDisplacements, C3dPoint(m_dMaxU, 0.0, 0.0),
                           C3dPoint(m_dMaxV, 0.0, 0.0));
  }
  // Without a thickness the angle has no meaning and the division would fail, so it is left out.
  if (m_dThickness != 0.0) {
    // Degrees from the vertical: offsets of 3 and 4 over a thickness of 50 give atan(0.1), about
    // 5.71. The absolute value is needed because the thickness is negative with the Z-down
    // preference.
    const double angle = std::fabs(std::atan(std::sqrt(du * du + dv * dv) / m_dThickness)) * 57.295779513082;
    if (angle > m_dMaxAngle) m_dMaxAngle = angle;
    if (m_pDisplay)
      m_pDisplay->SendStatus(IWireDisplay::kShowAngle, C3dPoint(m_dMaxAngle, 0.0, 0.0), C3dPoint(0.0, 0.0, 0.0));
  }
}

void CMachineTool::ShowCutLengths(double xy, double uv) {
  if (m_pDisplay)
    m_pDisplay->SendStatus(IWireDisplay::kShowCutLengths, C3dPoint(xy, 0.0, 0.0), C3dPoint(uv, 0.0, 0.0));
}

}  // namespace wedm
