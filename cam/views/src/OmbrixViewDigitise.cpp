// Digitising on the graphics view: each point the user shows is built from
// the tool's position, appended to the document's current digitise
// operation and machined at once, so that the path grows on the screen.
// The commands work only while the document digitises (pick mode 1).
#include <cmath>

#include "OmbrixViewContext.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "forms/DigitiseForms.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "operations/Digitise.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "views/OmbrixView.h"

namespace {

// These ids must equal the numbers in the texts that RegisterDigitiseTexts adds.
enum : UINT {
  IDS_NO_DIGITISE_OPERATION = 33587,
  IDS_DIGITISE_MILLING_PROMPT = 33880,
  IDS_DIGITISE_DRILLING_PROMPT = 33881,
  IDS_DIGITISE_FINISHED = 34453,
};

// Digitise modes: the kind of the points appended.
constexpr int kDrilling = CDigPoint::kDrill;
// The mode is kept in the document's m_nDigitiseState and goes unchanged to AddPoint and
// CycleAtPoint.
constexpr int kMilling = CDigPoint::kMove;

// The Z-move dialog's choices.
constexpr int kUpToClearPlane = 1;
constexpr int kUpToFeedPlane = 2;
// DigitiseMove compares the dialog's choice with these three. With another choice Z stays at the
// tool's height.
constexpr int kDownToDepth = 8;

// The static local runs the registration on the first call only, so each entry point that needs a
// text can call this without checking.
void RegisterDigitiseTexts() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "32848 \"Area clear rectangle between last point to the indicated point\\nArea clear\"\n"
        "32849 \"Wybierz tryb wiercenia\\nWiercenie\"\n"
        "32850 \"Ersase the last point\\nErase last\"\n"
        "32851 \"Wybierz Tryb frezowania\\nFrezowanie\"\n"
        "32852 \"Move in XY to the indicated point\\nXY move\"\n"
        "32853 \"End the digitising sequence\\nQuit digitise\"\n"
        "32854 \"Replay the digitise sequence\\nReplay\"\n"
        "32855 \"Move in X axis only to the indicated point\\nX move.\"\n"
        "32856 \"Move in Y axis only to the indicated point\\nY move\"\n"
        "32857 \"Move in Z (or XYZ) to the indicated point\\nZ move\"\n"
        "33587 \"Nie można zlokalizować bieżącej operacji digitalizacji\"\n"
        "33880 \"FREZOWANIE: Wskaż nową pozycję XY za pomocą wskaźnika myszy. Kliknij LEWY przycisk, aby wykonać "
        "czynność, lub PRAWY przycisk, aby uzyskać opcje.\"\n"
        "33881 \"WIERCENIE: Wskaż nową pozycję XY za pomocą wskaźnika myszy. Kliknij LEWY przycisk, aby wykonać "
        "czynność, lub PRAWY przycisk, aby uzyskać opcje.\"\n"
        "34453 \"Finished with digitising ?\"\n");
    return true;
  }();
  (void)done;
}

// Gives null without a document, without a picked operation, or when the picked one is of another
// type, so callers need one test only.
CNC_Digitise* CurrentDigitise(COmbrixDoc* doc) {
  return doc ? dynamic_cast<CNC_Digitise*>(doc->m_pDigitisePick) : nullptr;
}

}  // namespace

bool COmbrixView::IsDigitising() const { return GetPickMode() == kPickDigitise; }

void COmbrixView::MapDigitiseCommands() {
  RegisterDigitiseTexts();
  static constexpr struct {
    UINT id;
    int axis;
  } kMoves[] = {{ID_DIGITISE_XY, kDigitiseXY}, {ID_DIGITISE_X, kDigitiseX}, {ID_DIGITISE_Y, kDigitiseY},
                {ID_DIGITISE_Z, kDigitiseZ}};
  // The axis is copied into each handler, because the loop variable is gone by the time a command
  // runs.
  for (const auto& move : kMoves) MapCommand(move.id, [this, axis = move.axis] { DigitiseAtMouse(axis); });
  MapCommand(ID_DIGITISE_DRILL, [this] { SetDigitiseMode(kDrilling); });
  MapCommand(ID_DIGITISE_MILL, [this] { SetDigitiseMode(kMilling); });
  MapCommand(ID_DIGITISE_ERASE, [this] { EraseLastDigitisePoint(); });
  MapCommand(ID_DIGITISE_REPLAY, [this] { ReplayDigitise(); });
  MapCommand(ID_DIGITISE_QUIT, [this] { QuitDigitise(); });
  MapCommand(ID_DIGITISE_AREA_CLEAR, [] {});
  // The loop counts through the ids from the first to the last, so this range must hold digitise
  // commands only.
  for (UINT id = ID_DIGITISE_AREA_CLEAR; id <= ID_DIGITISE_Z; ++id)
    MapUpdateCommandUI(id, [this, id](CCmdUI* ui) {
      ui->Enable(id != ID_DIGITISE_AREA_CLEAR && IsDigitising());
      if (id == ID_DIGITISE_DRILL || id == ID_DIGITISE_MILL) {
        const int mode = id == ID_DIGITISE_DRILL ? kDrilling : kMilling;
        ui->SetCheck(m_pDoc && m_pDoc->m_nDigitiseState == mode ? 1 : 0);
      }
    });
}

// Besides storing the mode, this passes the digitise pick mode to the document again with the
// matching prompt. A mode other than drilling gets the milling prompt.
void COmbrixView::SetDigitiseMode(int mode) {
  if (!m_pDoc) return;
  RegisterDigitiseTexts();
  m_pDoc->m_nDigitiseState = mode;
  m_pDoc->SetSelectMode(kPickDigitise, mode == kDrilling ? IDS_DIGITISE_DRILLING_PROMPT : IDS_DIGITISE_MILLING_PROMPT);
}

void COmbrixView::DigitiseAtMouse(int axis) { DigitiseMove(MouseAtToolHeight(), axis); }

// Starts from the tool's own position and replaces only the coordinates the axis choice frees:
// with kDigitiseX a tool at (10, 20) and a mouse at (35, 50) give (35, 20). Cancelling a dialog
// returns before a point is appended.
void COmbrixView::DigitiseMove(const C3dPoint& point, int axis) {
  if (!m_pDoc) return;
  RegisterDigitiseTexts();
  CMachineTool& machine = m_pDoc->m_MachineTool;
  const int mode = m_pDoc->m_nDigitiseState;
  C3dPoint next = machine.GetPosition(machine.nTurret);
  // Makes Z relative to dblZsurf, the frame in which the depths below are negative. A tool at 25
  // with dblZsurf 20 gives 5.
  next.z -= machine.dblZsurf;
  int pecks = 0;
  if (mode == kDrilling) {
    CDigitiseDrillFields drill;
    drill.depth = machine.dblDepth;
    drill.peckDrilling = 1;
    drill.pecks = 2;
    if (RunNcDialog(m_pDoc, drill) != NC_DIALOG_OK) return;
    machine.SetDepth(drill.depth);
    // Depth is entered as a positive number downwards, so 12 becomes Z -12. Milling skips this
    // block and keeps pecks at 0.
    next.z = -drill.depth;
    pecks = drill.pecks;
  }
  switch (axis) {
    case kDigitiseX: next.x = point.x; break;
    case kDigitiseY: next.y = point.y; break;
    case kDigitiseZ: {
      CDigitiseZMoveFields zmove;
      zmove.value = machine.dblDepth;
      zmove.mode = kDownToDepth;
      zmove.threeAxis = 1;
      // The view can be destroyed while the dialog is open. This copy of the flag outlives it, so
      // it must be tested before a member is touched again.
      const std::shared_ptr<bool> alive = m_alive;
      const bool accepted = RunNcDialog(m_pDoc, zmove) == NC_DIALOG_OK;
      if (!*alive) return;
      // Focus comes back even after a cancel, so that the next hot key reaches the view.
      if (IsWindow() && CWnd::GetFocus() != this) SetFocus();
      if (!accepted) return;
      if (zmove.mode == kUpToClearPlane) {
        next.z = machine.dblClearPlane;
      } else if (zmove.mode == kUpToFeedPlane) {
        next.z = machine.dblCldist;
      } else if (zmove.mode == kDownToDepth) {
        // The sign typed does not matter: 5 and -5 both give Z -5.
        const double depth = std::fabs(zmove.value);
        machine.SetDepth(depth);
        next.z = -depth;
        // Only the depth choice can also take X and Y from the mouse; the two plane choices move
        // in Z alone.
        if (zmove.threeAxis) {
          next.x = point.x;
          next.y = point.y;
        }
      }
      break;
    }
    // Takes kDigitiseXY and every axis value without a case of its own.
    default:
      next.x = point.x;
      next.y = point.y;
      break;
  }
  // Looked up after the dialogs, so no operation pointer is held while they are open.
  CNC_Digitise* operation = CurrentDigitise(m_pDoc);
  if (!operation) {
    ShowErrorMessage(IDS_NO_DIGITISE_OPERATION);
    return;
  }
  operation->AddPoint(next, mode, pecks);
  // Must stay in scope until the point is machined, since the drawing goes through this context.
  CLayerContext context(*this);
  machine.SetView(m_pView.get());
  // The run flag is up while the point is machined, then as it was.
  CRestoreOnExit<int> running(g_Running);
  g_Running = 1;
  CMachineToolLink link(machine);
  CPathEngine engine(&link);
  C3dPoint at = next;
  engine.CycleAtPoint(at, mode, pecks);
}

// Callers use this after a zoom or pan without checking the mode, as it returns at once when not
// digitising. The path is drawn as a centre line without envelope or animation, then the user's
// display options are put back.
void COmbrixView::RedrawDigitise() {
  if (!m_pDoc || !IsDigitising()) return;
  const UINT options = m_pDoc->m_nDisplayOptions;
  m_pDoc->SetDisplayOptions((options & ~(kToolEnvelope | kToolAnimation)) | kToolCentreLine);
  if (CNC_Digitise* operation = CurrentDigitise(m_pDoc)) RepaintDigitisePath(*operation, false);
  m_pDoc->SetDisplayOptions(options);
}

void COmbrixView::EraseLastDigitisePoint() {
  CNC_Digitise* operation = CurrentDigitise(m_pDoc);
  // A repaint is needed only if a point was really removed.
  if (operation && operation->RemoveLastPoint()) RepaintDigitisePath(*operation, true);
}

// Needs a document; both callers have one, since they got the operation from it. Erasing passes
// true for retract, a plain redraw false.
void COmbrixView::RepaintDigitisePath(CNC_Digitise& operation, bool retract) {
  if (IsWindow()) {
    Invalidate(TRUE);
    // Forces the background to be painted now. A paint left pending would come after the path and
    // wipe it out.
    UpdateWindow();
  }
  CLayerContext context(*this);
  m_pDoc->m_MachineTool.SetView(m_pView.get());
  operation.SetMachineTool(&m_pDoc->m_MachineTool);
  if (retract) operation.Execute(m_pDoc);
  else operation.ExecuteWithFlagCleared(m_pDoc);
}

void COmbrixView::ReplayDigitise() {
  if (!m_pDoc) return;
  CLayerContext context(*this);
  m_pDoc->ExecuteDigitiseOperations(m_pView.get());
}

void COmbrixView::QuitDigitise() {
  if (!m_pDoc) return;
  RegisterDigitiseTexts();
  // The second button, No, is the default, so pressing Enter by habit keeps the digitising going.
  if (AskQuestion(IDS_DIGITISE_FINISHED, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  if (CNC_Digitise* operation = CurrentDigitise(m_pDoc)) {
    if (operation->m_bRetractAtEnd) {
      auto* app = dynamic_cast<COmbrixApp*>(AfxGetApp());
      CMachineTool& machine = m_pDoc->m_MachineTool;
      CLayerContext context(*this);
      machine.SetView(m_pView.get());
      // The clear plane also serves when the application object is not a COmbrixApp. Otherwise the
      // height is a sum: work surface 10 and feed change plane 2 give 12.
      machine.GotoZ((!app || app->GetRetractToClearplane()) ? machine.dblClearPlane
                                                             : operation->m_dWorkSurface + operation->m_dFeedChangePlane);
    }
  } else {
    ShowErrorMessage(IDS_NO_DIGITISE_OPERATION);
  }
  // Reached with or without an operation, so the pick mode ends even after the error message. Only
  // the document's pointer is cleared here; the operation is not deleted.
  m_pDoc->m_pDigitisePick = nullptr;
  m_pDoc->SetSelectMode(kPickNone, 0);
}
