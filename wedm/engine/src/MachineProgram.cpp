// Program-structure records of the machine state, the corner pre-pass and
// the post loop.
#include <cmath>

#include "MachineEmit.h"
#include "core/AbortFlag.h"
#include "core/DeviceContext.h"
#include "core/MessageService.h"
#include "wedm/engine/MachineTool.h"
#include "wedm/engine/WireDisplay.h"
#include "wedm/geometry/WireDevice.h"
#include "wedm/model/ClRecords.h"
#include "wedm/model/PostTables.h"
#include "wedm/model/WirePostRun.h"

namespace wedm {

// Every emitter here appends the protected way: out of memory drops the
// record, reports it and stops the run, and CL output stays on.

void CMachineTool::InsertText(const CString& text) { Emit<CCL_Insert>(false, text); }

void CMachineTool::PostFunction(int function, double value) { Emit<CCL_PPFun>(false, function, value); }

// The wire is cut first, so the cut record stands ahead of the drill record in the CL list. Both
// are written with or without a view; only the drawing below needs one.
void CMachineTool::PredrillPilotHole(const C3dPoint& point, double zTop, double zBottom) {
  CutWire();
  Emit<CCL_Drill>(false, point, zTop, zBottom);
  if (!m_pView || !m_pDevice) return;
  // Start and end are the same point, so the depth is zero and a single circle is drawn even in
  // the isometric view.
  DrawPilotHole(point, point, 0.0);
  // The point itself, where the wire will be threaded.
  SelectMovePen();
  m_pDevice->DrawLine(point, point);
  m_pView->WaitForStart();
}

// Marks a hole with circles of a fixed radius. View type 4 gets a column of them from one end to
// the other, other views a single circle at the start point.
void CMachineTool::DrawPilotHole(const C3dPoint& from, const C3dPoint& to, double penWidth) {
  if (!m_pView || !m_pDevice) return;
  m_pView->WaitForStart();
  // Tested after the wait and before the pen is touched, so leaving here has nothing to restore.
  if (!GetWireRunFlags().running) return;
  const IWireDevice::PenHandle previous = m_pDevice->SelectPen(PS_SOLID, penWidth, m_pView->GetMoveColour());
  const int previousMode = m_pDevice->SetROP2(IWireDevice::kCopyPen);
  constexpr double kMarkerRadius = 0.5;
  long steps = 0;
  const bool isometric = m_pView->GetViewType() == 4;
  if (isometric) {
    const double pixel = m_pView->PixelsToWorld(1.0);
    // One step for each pixel of depth: from.z - to.z = 10 with a pixel of 0.5 gives 20 steps,
    // hence 21 circles. A zero pixel size, or an end above the start, leaves steps at 0, and the
    // finite test keeps the cast to long within reason.
    const double count = pixel > 0.0 ? (from.z - to.z) / pixel : 0.0;
    if (count >= 1.0 && std::isfinite(count)) steps = static_cast<long>(count);
  }
  // Both ends are included, so the loop runs at least once unless the abort flag is up. An abort
  // ends only the drawing; the mode and pen are still put back below.
  for (long i = 0; i <= steps && !g_AbortFlag; ++i) {
    const double t = steps > 0 ? static_cast<double>(i) / static_cast<double>(steps) : 0.0;
    m_pDevice->DrawCircle(C3dPoint(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                                   from.z + t * (to.z - from.z)),
                          kMarkerRadius);
    if (isometric) m_pView->Pause(20);
  }
  m_pDevice->SetROP2(previousMode);
  m_pDevice->RestorePen(previous);
}

void CMachineTool::SetWireGuides(double thickness, double xyGuide, double uvGuide) {
  Emit<CCL_WireGuides>(false, thickness, xyGuide, uvGuide);
}

void CMachineTool::SetOrigin(const C3dPoint& p, int reg) {
  // The register number alone decides whether anything happens. Reset sets it to -1, so the first
  // register from 0 upwards gets its record.
  if (reg == m_nOriginRegister) return;
  m_nOriginRegister = reg;
  m_origin = p;
  Emit<CCL_Origin>(false, p, reg);
}

// Appends the subroutine to the list now being written, then makes its body the output list, so
// that later records land inside it until EndSubroutine.
void CMachineTool::StartSubroutine(const CString& name, int number) {
  if (!GetWireRunFlags().clOutput) return;
  CCL_Subroutine* record = nullptr;
  if (!ReportOutOfMemory([&] { record = new CCL_Subroutine(name, number); })) {
    g_AbortFlag = true;
    return;
  }
  // The body may be pushed only after a successful append, because a failed Append has already
  // deleted the record that holds it.
  if (Append(record, false)) PushClList(&record->m_body);
}

void CMachineTool::EndSubroutine(const CString& name, int number) {
  if (!GetWireRunFlags().clOutput) return;
  // Written before the pop so that it becomes the last record of the body; after the pop it would
  // land in the calling list.
  Emit<CCL_Subend>(false, name, number);
  PopClList();
}

void CMachineTool::CallSubroutine(const CString& name, int number, int repeats, const double* values, int count) {
  // Arguments travel as separate records ahead of the call: three values use functions 144, 145
  // and 146 in that order. A null array sends none, yet the call is still written.
  for (int i = 0; i < count && values; ++i) PostFunction(144 + i, values[i]);
  Emit<CCL_Subcall>(false, name, number, repeats);
}

void CMachineTool::RepeatRecord(int kind, int x, int y, int c, int mode) {
  Emit<CCL_RepeatOp>(false, kind, x, y, c, mode);
}

void CMachineTool::RepeatTransform(double xdx, double ydx, double xdy, double ydy, double xc, double yc,
                                   double angle) {
  Emit<CCL_RepeatOp>(false, xdx, ydx, xdy, ydy, xc, yc, angle);
}

void CMachineTool::RepeatEnd() { Emit<CCL_RepeatOp>(false); }

void CMachineTool::SetOperationNumber(int number, bool emit) {
  if (!GetWireRunFlags().clOutput) return;
  // The number is kept even when no record is wanted, but with CL output off the old number stays.
  m_nOperationNumber = number;
  if (emit && GetWireRecordGlobals().operationNumbering)
    Emit<CCL_OperationNumber>(false, number, m_nOperationExpansion);
}

CCL_Subroutine* CMachineTool::FindSubroutine(const CString& name) const {
  // The search begins at the main list, not at the current output, so it gives the same answer
  // while a subroutine body is open. The namespace prefix is needed because the member of the same
  // name hides the free function.
  return wedm::FindSubroutine(m_clList, name);
}

// ---- Posting -------------------------------------------------------------------------

namespace {

// A progress dialog shown only above 50 units of work.
class CPostProgress {
 public:
  CPostProgress(IWireDisplay* display, int range) : m_display(range > 50 ? display : nullptr) {
    if (m_display) m_display->BeginProgress(WEDM_MSG_POST_PROGRESS, range);
  }
  ~CPostProgress() {
    // Ending the dialog in the destructor covers the early returns of ApplyLinarc as well as the
    // normal end.
    if (m_display) m_display->EndProgress();
  }
  IWireDisplay* Shown() const { return m_display; }

 private:
  IWireDisplay* m_display;
};

}  // namespace

// Looks for a line, an arc of zero XY radius and another line in a row, and folds the arc's
// corners into the first line. It does nothing unless the post defines the LINARC rule.
void CMachineTool::ApplyLinarc(IWirePostRun& pp) {
  if (!pp.IsPostRuleDefined("LINARC")) return;
  CPostProgress progress(m_pDisplay, static_cast<int>(m_clList.GetCount()));
  POSITION pos = m_clList.GetHeadPosition();
  while (pos) {
    CCLdata* record = m_clList.GetAt(pos);
    if (IWireDisplay* shown = progress.Shown()) shown->StepProgress(1);
    // A four-axis mode record ends the whole pass, so records after it stay as they are even if
    // the mode changes back.
    if (record->GetType() == WCL_EdmMode && static_cast<CCL_EdmMode*>(record)->GetAxes() == 4) return;
    if (record->GetType() != WCL_Linlin) {
      m_clList.GetNext(pos);
      continue;
    }
    POSITION posA = pos;
    m_clList.GetNext(posA);
    if (!posA) return;
    POSITION posB = posA;
    CCLdata* a = m_clList.GetNext(posB);
    CCLdata* b = posB ? m_clList.GetAt(posB) : nullptr;
    if (a->GetType() == WCL_Arcarc && b && b->GetType() == WCL_Linlin &&
        static_cast<CCL_Arcarc*>(a)->GetXYRadius() == 0.0) {
      auto* arc = static_cast<CCL_Arcarc*>(a);
      C3dPoint xyCorner, uvCorner;
      // When no corners can be found the arc stays in the list as an ordinary record.
      if (arc->CalcCorners(pp, xyCorner, uvCorner)) {
        static_cast<CCL_Linlin*>(record)->SetLinarc(xyCorner, uvCorner, arc->GetXYRadius(), arc->GetUVRadius());
        // Nothing refers to the merged arc: it goes at once.
        m_clList.RemoveAt(posA);
        delete arc;
        // Goes on from the second line, which may itself start the next triple: L1 A1 L2 A2 L3 can
        // shrink to L1 L2 L3. posB was taken before the removal and is still valid.
        pos = posB;
        continue;
      }
    }
    // Moves on by one record only, since the neighbour just looked at may be a line that starts a
    // triple.
    pos = posA;
  }
}

// Runs the opening rules, the records and FINISH in that order, then empties the list, so the list
// must be built again before another posting.
void CMachineTool::PostProcessAll(IWirePostRun& pp) {
  int weight = static_cast<int>(m_clList.GetCount());
  for (POSITION pos = m_clList.GetHeadPosition(); pos && !g_AbortFlag;) weight += m_clList.GetNext(pos)->GetPostWeight();
  {
    CPostProgress progress(m_pDisplay, weight);
    SetPostFlag(PF_LSTSPN, 0);
    for (const char* rule : {"INIT", "IMAGES", "START", "DEBUG"}) pp.RunRule(rule);
    // An abort raised before or during the opening rules is dropped here and does not stop the
    // walk over the records.
    g_AbortFlag = false;
    // The run stops on abort, which the records and rules set, after the
    // record that set it.
    PostWireClList(pp, m_clList, [&](CCLdata& record) {
      if (g_AbortFlag) return false;
      IWireDisplay* shown = progress.Shown();
      if (!shown) return true;
      shown->StepProgress(record.GetPostWeight());
      // The question appears only after a cancel request, and its default button is No, so
      // pressing Enter carries on posting.
      return !(shown->IsProgressCancelled() &&
               AfxMessageBox(WEDM_MSG_CANCEL_POST, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES);
    });
    // Runs after a cancelled or aborted walk too. The block around it closes the progress dialog
    // before the records are deleted.
    pp.RunRule("FINISH");
  }
  ClearClList();
}

}  // namespace wedm
