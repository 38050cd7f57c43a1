// The tool change dialogs of a milling machine (303) and a lathe (304):
// the tool from the machine tool's list, both offset registers from the
// tool picked, the spindle and the feeds coupled through the spindle speed.
#include <cmath>
#include <cstdlib>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "forms/CamForms.h"
#include "forms/CamFormsInternal.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "forms/ToolForms.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "quadrel/C3dRect.h"

namespace camforms {

namespace {

constexpr double kPi = 3.1415926535898;

CMachineTool* MachineOf(CNcDocument* pDoc) {
  auto* doc = dynamic_cast<CNcOperationDocument*>(pDoc);
  return doc ? doc->GetMachineTool() : nullptr;
}

double SpeedField(const CDialogItems& d, int id) {
  double value = 0.0;
  GetAngleField(d, id, value);
  return std::fabs(value);
}

// The tool combo box 1035, the two offset registers it sets with their
// spins, and the spindle direction; shared by both dialogs.
struct SelectToolControls {
  int firstRegister, firstSpin, secondRegister, secondSpin;
  RadioValues directions;
};

class CSelectToolFormBase : public CNcForm {
 public:
  CSelectToolFormBase(CDialogItems& items, CNcDialogFields& f, CNcDocument* pDoc, int& tool, int& direction,
                      const SelectToolControls& controls)
      : CNcForm(items, f, pDoc), m_nTool(tool), m_nDirection(direction), m_controls(controls) {}

  // The machine tool's list in its own order with the current tool's
  // entry selected; a stored direction 2 shows as clockwise.
  BOOL OnInitDialog() override {
    if (m_nDirection == 2) m_nDirection = 0;
    CNcForm::OnInitDialog();
    CDialogItems& d = Items();
    d.ResetItemStrings(1035);
    CStringArray lines;
    if (CMachineTool* machine = MachineOf(GetDocument())) machine->FillToolCombo(lines);
    for (int i = 0; i < lines.GetSize(); ++i) d.AddItemString(1035, lines[i].GetString());
    d.SelectItemStringPrefix(1035, CString::Formatted("Tool %d :", m_nTool).GetString());
    CheckRadioValue(d, m_controls.directions, m_nDirection);
    ApplyMode();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), m_controls.directions, static_cast<int>(id), m_nDirection))
      return TRUE;
    if (code == CBN_SELCHANGE && id == 1035) {
      const CString entry = Items().GetItemText(1035);
      // The number follows "Tool ".
      if (entry.GetLength() > 5) m_nTool = std::atoi(entry.GetString() + 5);
      const CString number = CString::Formatted("%d", m_nTool);
      Items().SetItemText(m_controls.firstRegister, number.GetString());
      Items().SetItemText(m_controls.secondRegister, number.GetString());
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  // Spins of the registers; below 0 only a beep.
  BOOL OnNotify(UINT id, int code, int value) override {
    if (code != UDN_DELTAPOS) return FALSE;
    const int n = static_cast<int>(id);
    const int field = n == m_controls.firstSpin    ? m_controls.firstRegister
                      : n == m_controls.secondSpin ? m_controls.secondRegister
                                                   : 0;
    if (field == 0) return FALSE;
    IncrementEditIntFromZero(Items(), field, SpinStep(value));
    return TRUE;
  }

 protected:
  // The radio buttons and enabled fields of the modes.
  virtual void ApplyMode() = 0;

 private:
  int& m_nTool;
  int& m_nDirection;
  SelectToolControls m_controls;
};

// ---- milling (303) ---------------------------------------------------------------

constexpr RadioValues kMillDirections = {{1075, 0}, {1083, 1}};
constexpr RadioValues kMillFeedModes = {{1084, 1}, {1085, 0}};

class CSelectMillingToolForm : public CSelectToolFormBase {
 public:
  CSelectMillingToolForm(CDialogItems& items, CSelectMillingToolFields& f, CNcDocument* pDoc)
      : CSelectToolFormBase(items, f, pDoc, f.nTool, f.nDirection, {1053, 1094, 1054, 1095, kMillDirections}),
        m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    CDialogItems& d = Items();
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && ClickRadioValue(d, kMillFeedModes, n, m_f.nFeedMode)) {
      ApplyMode();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && d.GetItemModify(n) && id >= 1055 && id <= 1059) {
      if (id == 1055) {
        ReformatEditField(d, 1055, kKindSpindleSpeed);
        const double speed = SpeedField(d, 1055);
        // The fields of the output mode stand; the others follow.
        const bool perMin = m_f.nFeedMode == 1;
        FollowFeed(d, perMin ? 1056 : 1057, perMin ? 1057 : 1056, perMin, speed);
        FollowFeed(d, perMin ? 1058 : 1059, perMin ? 1059 : 1058, perMin, speed);
      } else {
        CoupleMillingFeeds(d, n, SpeedField(d, 1055));
      }
      d.SetItemModify(n, false);
      return TRUE;
    }
    return CSelectToolFormBase::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    const bool perMin = m_f.nFeedMode == 1;
    DDX_Text(pDX, 1053, m_f.nRadiusOffset);
    DDX_Text(pDX, 1054, m_f.nLengthOffset);
    DDX_Spindle(pDX, 1055, m_f.dSpeed);
    DDV_Spindle(pDX, &m_f.dSpeed, 0, 100000);
    DDX_FeedPerMin(pDX, 1056, m_f.dFeed);
    DDV_FeedPerMin(pDX, &m_f.dFeed, 0, 25400);
    DDX_FeedPerRev(pDX, 1057, m_f.dFeedPerRev);
    DDV_FeedPerRev(pDX, &m_f.dFeedPerRev, 0, 25400);
    DDX_FeedPerMin(pDX, 1058, m_f.dPlungeFeed);
    DDV_FeedPerMin(pDX, &m_f.dPlungeFeed, 0, 25400);
    DDX_FeedPerRev(pDX, 1059, m_f.dPlungePerRev);
    DDV_FeedPerRev(pDX, &m_f.dPlungePerRev, 0, 25400);
    DDX_Check(pDX, 1024, m_f.bCoolant);
    DDX_Check(pDX, 1027, m_f.bForceChange);
    if (!pDX->m_bSaveAndValidate) return;
    pDX->PrepareEditCtrl(1055);
    DDV_SpindleMin(pDX, &m_f.dSpeed, 0);
    if (perMin) {
      pDX->PrepareEditCtrl(1056);
      DDV_FeedPerMinMin(pDX, &m_f.dFeed, 0);
      pDX->PrepareEditCtrl(1058);
      DDV_FeedPerMinMin(pDX, &m_f.dPlungeFeed, 0);
    } else {
      pDX->PrepareEditCtrl(1057);
      DDV_FeedPerRevMin(pDX, &m_f.dFeedPerRev, 0);
      pDX->PrepareEditCtrl(1059);
      DDV_FeedPerRevMin(pDX, &m_f.dPlungePerRev, 0);
    }
  }

 private:
  void ApplyMode() override {
    CDialogItems& d = Items();
    CheckRadioValue(d, kMillFeedModes, m_f.nFeedMode);
    const BOOL perMin = m_f.nFeedMode == 1;
    EnableDlgItem(d, 1056, perMin);
    EnableDlgItem(d, 1058, perMin);
    EnableDlgItem(d, 1057, !perMin);
    EnableDlgItem(d, 1059, !perMin);
  }

  CSelectMillingToolFields& m_f;
};

// ---- turning (304) ---------------------------------------------------------------

constexpr RadioValues kSpindleModes = {{1075, 0}, {1083, 1}};
constexpr RadioValues kTurnDirections = {{1084, 0}, {1085, 1}};
constexpr RadioValues kTurnFeedModes = {{1086, 1}, {1087, 0}};

class CSelectTurningToolForm : public CSelectToolFormBase {
 public:
  CSelectTurningToolForm(CDialogItems& items, CSelectTurningToolFields& f, CNcDocument* pDoc)
      : CSelectToolFormBase(items, f, pDoc, f.nTool, f.nDirection, {1042, 1093, 1053, 1094, kTurnDirections}),
        m_f(f) {}

  BOOL OnCommand(UINT id, UINT code) override {
    CDialogItems& d = Items();
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && ClickRadioValue(d, kSpindleModes, n, m_f.nSpindleMode)) {
      // Constant surface speed puts the feeds out per minute.
      if (m_f.nSpindleMode == 1) m_f.nFeedMode = 1;
      ApplyMode();
      return TRUE;
    }
    if (code == BN_CLICKED && ClickRadioValue(d, kTurnFeedModes, n, m_f.nFeedMode)) {
      ApplyMode();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && d.GetItemModify(n)) {
      switch (id) {
        case 1054: {
          ReformatEditField(d, 1054, kKindSpindleSpeed);
          const double speed = SpeedField(d, 1054);
          if (m_f.nFeedMode == 1) FollowFeed(d, 1055, 1057, true, speed);
          else FollowFeed(d, 1057, 1055, false, speed);
          break;
        }
        case 1055: FollowFeed(d, 1055, 1057, true, SpeedField(d, 1054)); break;
        case 1057: FollowFeed(d, 1057, 1055, false, SpeedField(d, 1054)); break;
        case 1056:
          ReformatEditField(d, 1056, kKindSurfaceSpeed);
          if (m_f.nSpindleMode == 1) ShowSurfaceSpindleSpeed();
          break;
        default: return CSelectToolFormBase::OnCommand(id, code);
      }
      d.SetItemModify(n, false);
      return TRUE;
    }
    return CSelectToolFormBase::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.nLengthOffset);
    DDX_Text(pDX, 1053, m_f.nRadiusOffset);
    DDX_Spindle(pDX, 1054, m_f.dSpeed);
    DDV_Spindle(pDX, &m_f.dSpeed, 0, 50000);
    DDX_SurfaceSpeed(pDX, 1056, m_f.dSurfaceSpeed);
    DDX_Spindle(pDX, 1058, m_f.dMaxSpeed);
    DDV_Spindle(pDX, &m_f.dMaxSpeed, 0, 50000);
    DDX_FeedPerMin(pDX, 1055, m_f.dFeed);
    DDX_FeedPerRev(pDX, 1057, m_f.dFeedPerRev);
    DDX_Check(pDX, 1024, m_f.bCoolant);
    if (!pDX->m_bSaveAndValidate) return;
    if (m_f.nSpindleMode == 0) {
      pDX->PrepareEditCtrl(1054);
      DDV_SpindleMin(pDX, &m_f.dSpeed, 0);
    } else {
      pDX->PrepareEditCtrl(1056);
      DDV_SurfaceSpeedMin(pDX, &m_f.dSurfaceSpeed, 0);
    }
    const CMachineTool* machine = MachineOf(GetDocument());
    if (machine && machine->dblMaxSpindleSpeed > 0.0) {
      pDX->PrepareEditCtrl(1058);
      DDV_Spindle(pDX, &m_f.dMaxSpeed, 0, machine->dblMaxSpindleSpeed);
    }
    if (m_f.nFeedMode == 0) {
      pDX->PrepareEditCtrl(1057);
      DDV_FeedPerRevMin(pDX, &m_f.dFeedPerRev, 0);
    } else {
      pDX->PrepareEditCtrl(1055);
      DDV_FeedPerMinMin(pDX, &m_f.dFeed, 0);
    }
  }

 private:
  void ApplyMode() override {
    CDialogItems& d = Items();
    CheckRadioValue(d, kSpindleModes, m_f.nSpindleMode);
    CheckRadioValue(d, kTurnFeedModes, m_f.nFeedMode);
    const BOOL css = m_f.nSpindleMode == 1;
    EnableDlgItem(d, 1054, !css);
    EnableDlgItem(d, 1056, css);
    EnableDlgItem(d, 1058, css);
    EnableDlgItem(d, 1055, m_f.nFeedMode == 1);
    EnableDlgItem(d, 1057, m_f.nFeedMode == 0);
  }

  // The spindle speed of the surface speed at the reference diameter:
  // twice the height of the centre of all the geometry, 50 without any.
  void ShowSurfaceSpindleSpeed() {
    CDialogItems& d = Items();
    double surface = 0.0;
    GetSurfaceSpeedField(d, 1056, surface);
    if (surface <= 0.0) return;
    double diameter = 0.0;
    C3dRect extent;
    if (CNcToolDocument* doc = GetNcToolDocument(GetDocument()); doc && doc->GetGeometryExtents(extent))
      diameter = 2.0 * std::fabs(extent.GetCenterPoint().y);
    if (diameter == 0.0) diameter = 50.0;
    SetSpindleField(d, 1054, surface * 1000.0 / (diameter * kPi));
  }

  CSelectTurningToolFields& m_f;
};

}  // namespace

void RegisterSelectToolForms() {
  RegisterNcFormClass<CSelectMillingToolForm, CSelectMillingToolFields>(IDD_SELECT_MILLING_TOOL);
  RegisterNcFormClass<CSelectTurningToolForm, CSelectTurningToolFields>(IDD_SELECT_TURNING_TOOL);
}

}  // namespace camforms
