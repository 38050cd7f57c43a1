// The job set-up commands of the document: the machine set-up sheet, the
// billets, tool renumbering and the preparation of lathe profiles.
#include <cmath>
#include <memory>
#include <vector>

#include "camapp/Hint.h"
#include "camapp/NcMacro.h"
#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixInsert.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "forms/JobForms.h"
#include "forms/RepeatForms.h"
#include "forms/SetupPages.h"
#include "model/NcEditor.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "norvat/Folder.h"
#include "quadrel/GeomHelpers.h"
#include "toolpath/ClipPolygon.h"
#include "toolpath/Span.h"

namespace {

// The two text ids have to match the numbers inside the resource text below, as the messages are
// found by number.
enum : UINT {
  IDS_SETUP_NOT_LATHE = 33757,
  IDS_SETUP_PROFILES_CHANGED = 33758,
  WM_VISUAL_MENU_COMMAND = 0x7813,
};

constexpr LPARAM kHintUnits = 22;
constexpr int kPickKindOrigin = 4;
constexpr int kSplittingOff = 0x40;
// Limit for both coordinates and areas when SplitProfilesAtAxis decides whether two halves are
// mirror images.
constexpr double kMirrorTolerance = 1e-5;
constexpr const char* kSetupPlugin = "Rigprep.dll";

void RegisterJobSetupMessages() {
  static const bool done = [] {
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33757 \"Ta obrabiarka nie jest tokarką, sprawdź.\\nTa funkcja jest dostępna tylko wtedy, gdy bieżąca "
        "maszyna jest tokarką.\"\n"
        "33758 \"Geometria mogła ulec zmianie, aby upewnić się, że punkt początkowy/końcowy dowolnego profilu "
        "(geometria toczonej części) jest w najlepszej pozycji dla Ombrix. Kierunek geometrii będzie teraz ogólnie "
        "przeciwny do ruchu wskazówek zegara i zostanie zdefiniowany w pierwszym kwadrancie.\\nWszelkie istniejące "
        "operacje obróbki, które odwołują się do numerów segmentów geometrii, muszą być sprawdzone, aby upewnić "
        "się, że operacja wykonuje to, czego wymagasz.\"\n");
    return true;
  }();
  (void)done;
}

// Null when the running application is not a COmbrixApp, so callers test the result before use.
COmbrixApp* App() { return dynamic_cast<COmbrixApp*>(AfxGetApp()); }

void SwitchUnits(int units) {
  // Changes how numbers are shown and entered, not the document's m_nUnits. The set-up sheet can
  // therefore call it while open, and OnMachineSetup can undo it after a cancel.
  const COmbrixApp* app = App();
  if (!app) return;
  SetUnitSystem(units, app->GetUnitsDescriptor(units).GetString(), app->GetFeedPerMinDescriptor(units).GetString());
}

// The outside set-up command is used when it is switched on, installed and
// the main frame has the visual-menu panel that starts it.
bool StartOutsideSetup() {
  const COmbrixApp* app = App();
  COmbrixShell& shell = GetOmbrixShell();
  // All conditions are tested before the first message goes out, so false means nothing was
  // started and the built-in sheet can take over.
  if (!app || app->GetVisualStyleSetupEx() == 0) return false;
  if (CFolder::Exists(CFolder::GetProgramFilesSubFolder("ExternalCmd", kSetupPlugin).GetString()) != CFolder::IsFile)
    return false;
  if (!shell.HasVisualMenuPanel()) return false;
  const CString command = CString("Ombrix:Extern:") + kSetupPlugin;
  shell.SendToVisualMenuPanel(WM_VISUAL_MENU_COMMAND, command.GetString(), 1, false);
  shell.SendToVisualMenuPanel(WM_VISUAL_MENU_COMMAND, command.GetString(), 2, true);
  return true;
}

// The centroid and unsigned area of a geometry's outline; false when it
// has none.
bool AreaOf(const CGeometry& g, C3dPoint& centroid, double& area) {
  CClipPolygon polygon;
  // Both outputs count only when true is returned. The absolute value below lets two halves be
  // compared whichever way their outlines run.
  if (!polygon.SetFromGeometry(g)) return false;
  if (polygon.GetCentroid(centroid, area) != CClipPolygon::kAreaOk) return false;
  area = std::fabs(area);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Machine set-up

int COmbrixDoc::OnMachineSetup() {
  // When the outside command has been started, nothing below runs and the document is not changed
  // here.
  if (StartOutsideSetup()) return 1;
  COmbrixApp* app = App();

  CSetupSheetFields f;
  // The sheet knows types 1 and 2; others are shown as milling, and accepting the sheet stores
  // that.
  f.nMachineType = (m_nMachineType < 1 || m_nMachineType >= 3) ? 1 : m_nMachineType;
  // The high word of the pick mode holds the kind, so 0x40000 shifted right by 16 gives 4. The
  // unsigned cast keeps the shift free of sign bits.
  const bool originPicked =
      (static_cast<DWORD>(m_nPickMode) >> 16) == kPickKindOrigin && !m_strPickText.IsEmpty();
  f.start = originPicked ? m_LastPick : m_ProgramOrigin;
  f.bMillingShown = f.nMachineType == 1 ? 1 : 0;
  f.nUnits = m_nUnits;
  f.strTailstockDrawing = m_Tailstock.GetDrawingName();
  CStringArray drawings;
  CFolder::GetAll(drawings, "*.dra", CFolder::GetAppDataFolder("Drawings").GetString());
  for (int i = 0; i < drawings.GetSize(); ++i) f.tailstockDrawings.push_back(drawings[i]);
  f.nRadiusProgramming = app ? app->GetRadiusProgramming() : 1;
  f.onUnits = SwitchUnits;
  f.onRadiusProgramming = [](int radius) {
    if (COmbrixApp* a = App()) a->SetRadiusProgramming(radius);
  };

  const int flags = g_ToolChangeOptions;
  // Each option is one bit. A value of 21 is 16 + 4 + 1: stop the spindle, retract before, ignore
  // XY.
  f.bStopSpindle = flags & 1;
  f.bCoolantOff = (flags >> 1) & 1;
  f.bRetractBefore = (flags >> 2) & 1;
  f.bLowerAfter = (flags >> 3) & 1;
  f.bIgnoreXY = (flags >> 4) & 1;
  f.toolChange = GetToolchangePosition(0);
  f.safe = GetSafePosition(0);
  f.dRetractPlane = m_dClearPlane;
  f.dFeedPlane = m_dFeedPlane;
  f.bNegativeZplane = app ? app->GetNegativeZplane() : 0;
  f.dRetractDistance = m_dFeedPlane;
  // Index 1 is the rear turret and 2 the front one. Lathe Z is kept in x and lathe X in y, so the
  // pairs are swapped here and swapped back when stored.
  const C3dPoint rear = GetToolchangePosition(1), front = GetToolchangePosition(2);
  f.dRearZ = rear.x;
  f.dRearX = rear.y;
  f.dFrontZ = front.x;
  f.dFrontX = front.y;
  f.dMaxSpindle = m_MachineTool.dblMaxSpindleSpeed;
  f.strPartId = m_strPartNumber;
  f.nProgramNumber = static_cast<UINT>(m_nProgramNumber);
  f.nWorkOffset = m_nFixtureId;
  f.bRotate = m_bRotateGeometry;
  f.bTranslate = m_bShiftGeometry;
  f.dAngle = m_dRotationAngle;
  f.dTranslateX = m_ShiftOffset.x;
  f.dTranslateY = m_ShiftOffset.y;
  f.strExtraBlocks = m_strHeaderText;
  f.dVectorTolerance = g_dArcTolerance;
  if ((static_cast<DWORD>(m_nPickMode) >> 16) == kPickKindOrigin) f.nStartPage = kSetupPageOrigin;

  RegisterSetupForms();
  const int result = RunNcDialog(this, f);
  // A pick is not a cancel: it falls through to the storing below, so values already typed survive
  // while the user points in the view.
  if (result != NC_DIALOG_OK && result != NC_DIALOG_PICK) {
    // The units radios switch the number fields at once; a cancelled sheet
    // puts them back to the document's units.
    if (f.nUnits != m_nUnits) SwitchUnits(m_nUnits);
    SetSelectMode(0, 0);
    CheckGeometryCrossesAxis(m_ProgramList.IsEmpty());
    return NC_DIALOG_CANCEL;
  }

  if (f.nUnits != m_nUnits) {
    m_nUnits = f.nUnits;
    UpdateAllViews(nullptr, kHintUnits);
  }
  ApplyDisplayParams();
  const int type = f.nMachineType;
  SetMachineType(type);
  // The drawing is taken off before the machine tool changes type and set again afterwards; an
  // empty name leaves none.
  m_Tailstock.SetDrawing(nullptr);
  m_MachineTool.SetMachineType(type);
  m_Tailstock.SetDrawing(f.strTailstockDrawing.IsEmpty() ? nullptr : f.strTailstockDrawing.GetString());

  if (type == 1) {
    SetMillingTurrets(f.toolChange, f.safe);
    m_dClearPlane = f.dRetractPlane;
    m_dFeedPlane = f.dFeedPlane;
    // The planes live in the document, the machine tool and the application settings. All three
    // are written together so that they agree.
    m_MachineTool.SetClearPlane(m_dClearPlane);
    m_MachineTool.dblSetupCldist = m_dFeedPlane;
    g_ToolChangeOptions = (f.bStopSpindle ? 1 : 0) + (f.bCoolantOff ? 2 : 0) + (f.bRetractBefore ? 4 : 0) +
                          (f.bLowerAfter ? 8 : 0) + (f.bIgnoreXY ? 16 : 0);
    if (app) app->SetToolChangePositions(1, f.toolChange, f.safe, m_dClearPlane, m_dFeedPlane);
  } else {
    const C3dPoint rearTurret(f.dRearZ, f.dRearX, 0.0), frontTurret(f.dFrontZ, f.dFrontX, 0.0);
    SetLatheTurrets(rearTurret, frontTurret);
    // The lathe sheet keeps the first two options alone, so 21 becomes 1 after a change from
    // milling to turning.
    g_ToolChangeOptions = (f.bStopSpindle ? 1 : 0) + (f.bCoolantOff ? 2 : 0);
    m_dFeedPlane = m_MachineTool.dblSetupCldist = f.dRetractDistance;
    m_MachineTool.dblMaxSpindleSpeed = f.dMaxSpindle;
    // The settings keep the rear turret first, as the set-up files do.
    if (app) app->SetToolChangePositions(2, rearTurret, frontTurret, m_dClearPlane, m_dFeedPlane);
    GetOmbrixShell().SendMainCommand(ID_VIEW_PLAN);
  }

  m_nProgramNumber = static_cast<int>(f.nProgramNumber);
  m_strPartNumber = f.strPartId;
  if (f.bAlign) {
    // Moves the geometry instead of the origin. With a start of (10, 5) a point at (12, 5) goes to
    // (2, 0), and the origin becomes zero, otherwise the offset would count twice. Z is untouched.
    for (CGeometry* g : m_GeometryList)
      if (g) g->Translate(C3dPoint(-f.start.x, -f.start.y, 0.0));
    m_ProgramOrigin = C3dPoint(0.0, 0.0, 0.0);
    GetOmbrixShell().PostToMainWindow(CNC_Macro::kCommandMessage, ID_VIEW_FIT, 0);
  } else {
    m_ProgramOrigin = f.start;
  }
  m_nFixtureId = f.nWorkOffset;
  m_ShiftOffset = C3dPoint(f.dTranslateX, f.dTranslateY, 0.0);
  m_dRotationAngle = f.dAngle;
  m_bShiftGeometry = f.bTranslate;
  m_bRotateGeometry = f.bRotate;
  m_strHeaderText = f.strExtraBlocks;
  g_dArcTolerance = f.dVectorTolerance;
  // The machine tool has its own tolerance setting, so it has to follow the global that
  // GetVectorTolerance reads.
  m_MachineTool.SetArctol(g_dArcTolerance);
  SetModifiedFlag();
  SwitchUnits(m_nUnits);

  if (result == NC_DIALOG_PICK) {
    SetSelectMode(f.nPickCode, IDS_OPS_PICK_POINT);
  } else {
    SetSelectMode(0, 0);
    CheckGeometryCrossesAxis(m_ProgramList.IsEmpty());
  }
  return result;
}

// ---------------------------------------------------------------------------
// Billets

void COmbrixDoc::OnBillet() {
  if (m_nMachineType != 2) {
    CBilletMillDlgFields f;
    if (!m_BilletBox.IsInvalid()) {
      f.dLow[0] = m_BilletBox.low.x;
      f.dLow[1] = m_BilletBox.low.y;
      f.dLow[2] = m_BilletBox.low.z;
      f.dHigh[0] = m_BilletBox.high.x;
      f.dHigh[1] = m_BilletBox.high.y;
      f.dHigh[2] = m_BilletBox.high.z;
    } else {
      f.dLow[0] = 0.0;
    }
    f.strContour = m_strBilletProfile;
    f.nMode = m_bBilletFromProfile;
    // The mill branch writes the members after this point, so a cancel leaves the billet as it
    // was.
    if (RunNcDialog(this, f) != NC_DIALOG_OK) return;
    C3dRect box(C3dPoint(f.dLow[0], f.dLow[1], f.dLow[2]), C3dPoint(f.dHigh[0], f.dHigh[1], f.dHigh[2]));
    box.low.z = f.dLow[2];
    box.high.z = f.dHigh[2];
    m_BilletBox = box;
    m_strBilletProfile = f.strContour;
    m_bBilletFromProfile = f.nMode;
    SetModifiedFlag();
    UpdateAllViews(nullptr, HINT_DOC_CHANGED);
    return;
  }

  CBilletDlgFields f;
  if (m_bBilletFromProfile && !m_strBilletProfile.IsEmpty()) {
    if (CGeometry* profile = FindGeometry(m_strBilletProfile.GetString(), CGeometry::kProfile)) {
      C3dRect box = profile->GetExtent();
      // The billet is the profile's extent plus the feed plane on all sides: X from -50 to 0 with
      // a plane of 2 becomes -52 to 2.
      box.low.x -= m_dFeedPlane;
      box.low.y -= m_dFeedPlane;
      box.low.z -= m_dFeedPlane;
      box.high.x += m_dFeedPlane;
      box.high.y += m_dFeedPlane;
      box.high.z += m_dFeedPlane;
      m_BilletBox = box;
      f.nMode = 1;
    } else {
      // The named profile no longer exists, so the box last made from it is dropped.
      m_BilletBox = C3dRect();
    }
  }
  // A box without width in X or Y is no billet; the extents of all geometry replace it and the
  // form leaves profile mode.
  if (m_BilletBox.IsInvalid() || m_BilletBox.high.x - m_BilletBox.low.x == 0.0 ||
      m_BilletBox.high.y - m_BilletBox.low.y == 0.0) {
    m_BilletBox = GetAllGeometryExtents();
    f.nMode = 0;
  }
  C3dRect& box = m_BilletBox;
  // A box lying mostly below the axis is mirrored: Y -30 to 10 becomes -10 to 30. Both new limits
  // are worked out first, as each needs the other's old value.
  if (box.low.y + box.high.y < 0.0) {
    const double low = -box.high.y, high = -box.low.y;
    box.low.y = low;
    box.high.y = high;
  }
  // The texts are filled while the first is empty, so expressions entered earlier are kept. Their
  // order is diameter, length, Z position, bore.
  if (m_BilletExpr[0].m_strText.IsEmpty()) {
    m_BilletExpr[0].m_strText = CString::Formatted("%.3f", 2.0 * box.high.y);
    m_BilletExpr[1].m_strText = CString::Formatted("%.3f", box.high.x - box.low.x);
    m_BilletExpr[2].m_strText = CString::Formatted("%.3f", box.high.x);
    m_BilletExpr[3].m_strText = CString::Formatted("%.3f", 2.0 * box.low.y);
  }
  f.dDiameter = 2.0 * box.high.y;
  f.dLength = box.high.x - box.low.x;
  f.dBore = 2.0 * box.low.y;
  f.dZPosition = box.high.x;
  f.strProfile = m_strBilletProfile;
  if (RunNcDialog(this, f) != NC_DIALOG_OK) return;
  // The reverse of the filling above, with diameters halved to radii. Diameter 50, bore 20, length
  // 80 and Z position 2 give X -78 to 2 and Y 10 to 25.
  m_BilletBox = C3dRect(C3dPoint(f.dZPosition - f.dLength, f.dBore / 2.0, 0.0),
                        C3dPoint(f.dZPosition, f.dDiameter / 2.0, 0.0));
  m_strBilletProfile = f.strProfile;
  m_bBilletFromProfile = f.nMode;
  SetModifiedFlag();
  UpdateAllViews(nullptr, HINT_DOC_CHANGED);
}

void COmbrixDoc::OnRenumberTools() {
  CRenumberToolsDlgFields f;
  // Neither the result nor the fields are read back; whatever is renumbered happens through the
  // document pointer while the form is open.
  RunNcDialog(this, f);
}

// ---------------------------------------------------------------------------
// Lathe profiles

BOOL COmbrixDoc::OptimiseTurningGeometry() {
  RegisterJobSetupMessages();
  if (!IsLathe()) {
    ShowErrorMessage(IDS_SETUP_NOT_LATHE);
    return FALSE;
  }
  BOOL changed = FALSE;
  for (CGeometry* g : m_GeometryList)
    if (g && g->m_nType == CGeometry::kProfile && OptimiseTurningProfile(*g)) changed = TRUE;
  // The warning comes once, after the whole list, however many profiles were changed.
  if (changed) {
    ShowWarningMessage(IDS_SETUP_PROFILES_CHANGED);
    UpdateAllViews(nullptr, HINT_DOC_CHANGED);
    SetModifiedFlag();
  }
  return changed;
}

int COmbrixDoc::SplitProfilesAtAxis() {
  if (!IsLathe() || (GetSetupFileOptionWord() & kSplittingOff)) return 0;
  bool changed = false;
  // The list changes under the loop: walk a copy of the profiles.
  std::vector<CGeometry*> profiles;
  for (CGeometry* g : m_GeometryList)
    if (g && g->m_nType == CGeometry::kProfile) profiles.push_back(g);

  for (CGeometry* profile : profiles) {
    const C3dRect extent = profile->GetExtent();
    // Equal signs mean that the profile lies on one side of the axis and needs no split. Y from
    // -20 to 20 gives different signs and goes on.
    if (extent.IsInvalid() || SignWithTolerance(extent.low.y) == SignWithTolerance(extent.high.y)) continue;
    // The halves are cut from copies, so the original stays whole until an answer is known. A half
    // that is not released into the document is freed at the end of the pass.
    std::unique_ptr<CGeometry> upper(profile->Clone()), lower(profile->Clone());
    if (!upper || !lower) continue;
    upper->SplitAtAxis(true);
    lower->SplitAtAxis(false);

    C3dPoint cu, cl;
    double au = 0.0, al = 0.0;
    const bool measured = AreaOf(*upper, cu, au) && AreaOf(*lower, cl, al);
    // Mirror images: equal sizes, the same X, opposite Y.
    const bool mirrored = measured && std::fabs(cu.x - cl.x) < kMirrorTolerance &&
                          std::fabs(cu.y + cl.y) < kMirrorTolerance && std::fabs(au - al) < kMirrorTolerance;
    // Mirrored halves, such as centroids (-25, 10) and (-25, -10) with areas of 500 each, describe
    // the same turned part, so the upper one is taken without asking.
    int answer = 1;
    if (!mirrored) {
      CProfileInfoDlgFields question;
      question.strProfileName = profile->m_strName;
      // Proposes the larger half. A cancelled question gives 0, which leaves this profile alone.
      question.nChoice = al < au ? 1 : 2;
      answer = RunNcDialog(this, question) == NC_DIALOG_OK ? question.nChoice : 0;
    }

    switch (answer) {
      case 1:
      case 2: {
        std::unique_ptr<CGeometry>& kept = answer == 1 ? upper : lower;
        // Without the question the half keeps the name the split gave it.
        if (!mirrored) kept->m_strName = profile->m_strName;
        kept->m_nFlags |= CGeometry::kVisible;
        // The name has been copied by now; the profile pointer must not be used after this call.
        // The release below then hands the half over to the list.
        RemoveGeometryObject(profile);
        m_GeometryList.AddTail(kept.release());
        changed = true;
        break;
      }
      // Keeps both halves as separate geometry in place of the original.
      case 3:
        upper->m_nFlags |= CGeometry::kVisible;
        lower->m_nFlags |= CGeometry::kVisible;
        RemoveGeometryObject(profile);
        AddGeometry(upper.release());
        AddGeometry(lower.release());
        changed = true;
        break;
      case 4: {
        C3dPoint centroid;
        double area = 0.0;
        AreaOf(*profile, centroid, area);
        // Shifts the whole profile to the side that holds its centroid. With Y from -30 to 10 and
        // the centroid at -10, it moves by -10 and ends at -40 to 0, touching the axis.
        const bool belowSide = SignWithTolerance(extent.low.y) == SignWithTolerance(centroid.y);
        profile->Translate(C3dPoint(0.0, belowSide ? -extent.high.y : -extent.low.y, 0.0));
        changed = true;
        break;
      }
      default:
        break;
    }
  }
  if (changed) UpdateAllViews(nullptr, HINT_DOC_CHANGED);
  // 1 means that the profiles were examined, even if none was changed; 0 means that the split does
  // not apply.
  return 1;
}
