// The machine command dialogs: feed (milling and turning), spindle (milling
// and turning), coolant, dwell, block skip, program stop, rotary indexing,
// mirror and the remark passed to the NC program.
#include <cmath>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "forms/CamForms.h"
#include "forms/CamFormsInternal.h"
#include "forms/DialogHelpers.h"
#include "forms/FieldExchange.h"
#include "forms/NcForm.h"
#include "forms/NumberFields.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "ncops/NcProgramControl.h"
#include "ncops/NcToolOps.h"
#include "ncops/NcTransformOps.h"

void CheckRadioValue(CDialogItems& items, RadioValues radios, int value) {
  for (const RadioValue& radio : radios) items.SetItemCheck(radio.id, radio.value == value ? 1 : 0);
}

BOOL ClickRadioValue(CDialogItems& items, RadioValues radios, int id, int& member) {
  for (const RadioValue& radio : radios) {
    if (radio.id != id) continue;
    member = radio.value;
    CheckRadioValue(items, radios, member);
    return TRUE;
  }
  return FALSE;
}

namespace camforms {

double FollowFeed(CDialogItems& d, int fromId, int toId, bool fromPerMinute, double speed) {
  ReformatEditField(d, fromId, fromPerMinute ? kKindFeedPerMin : kKindFeedPerRev);
  double value = 0.0;
  GetLengthField(d, fromId, value);
  const double s = std::fabs(speed);
  const double other = fromPerMinute ? (s > 0.0 ? value / s : 0.0) : value * s;
  if (fromPerMinute) SetFeedPerRevField(d, toId, other);
  else SetFeedPerMinField(d, toId, other);
  return other;
}

void CoupleMillingFeeds(CDialogItems& d, int id, double speed) {
  const bool perMin = id == 1056 || id == 1058;
  const double other = FollowFeed(d, id, perMin ? id + 1 : id - 1, perMin, speed);
  if (id != 1056 && id != 1057) return;
  double perMinute = 0.0, perRev = 0.0;
  GetLengthField(d, 1056, perMinute);
  GetLengthField(d, 1057, perRev);
  (perMin ? perRev : perMinute) = other;
  // An XY feed fills the Z fields still at 0.
  double z = 0.0;
  GetLengthField(d, 1058, z);
  if (z <= 0.0) SetFeedPerMinField(d, 1058, perMinute);
  z = 0.0;
  GetLengthField(d, 1059, z);
  if (z <= 0.0) SetFeedPerRevField(d, 1059, perRev);
}

namespace {

// ---- feed, milling (228) -----------------------------------------------------

constexpr RadioValues kFeedModes = {{1084, 1}, {1085, 0}};

class CFeedForm : public CNcForm {
 public:
  CFeedForm(CDialogItems& items, CFeedFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    EnableAndShowDlgItem(Items(), 1085, m_f.bFlag);
    ApplyMode();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kFeedModes, static_cast<int>(id), m_f.nFeedMode)) {
      ApplyMode();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id >= 1056 && id <= 1059 && Items().GetItemModify(static_cast<int>(id))) {
      Convert(static_cast<int>(id));
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    const bool perMin = m_f.nFeedMode == 1;
    DDX_FeedPerMin(pDX, 1056, m_f.dFeedPerMin);
    DDV_FeedPerMin(pDX, &m_f.dFeedPerMin, 0, 15240);
    if (perMin) DDV_FeedPerMinMin(pDX, &m_f.dFeedPerMin, 0);
    DDX_FeedPerRev(pDX, 1057, m_f.dFeedPerRev);
    DDV_FeedPerRev(pDX, &m_f.dFeedPerRev, 0, 15240);
    if (!perMin) DDV_FeedPerRevMin(pDX, &m_f.dFeedPerRev, 0);
    DDX_FeedPerMin(pDX, 1058, m_f.dPlungePerMin);
    DDV_FeedPerMin(pDX, &m_f.dPlungePerMin, 0, 15240);
    if (perMin) DDV_FeedPerMinMin(pDX, &m_f.dPlungePerMin, 0);
    DDX_FeedPerRev(pDX, 1059, m_f.dPlungePerRev);
    DDV_FeedPerRev(pDX, &m_f.dPlungePerRev, 0, 15240);
    if (!perMin) DDV_FeedPerRevMin(pDX, &m_f.dPlungePerRev, 0);
  }

 private:
  void ApplyMode() {
    CheckRadioValue(Items(), kFeedModes, m_f.nFeedMode);
    const BOOL perMin = m_f.nFeedMode == 1;
    EnableDlgItem(Items(), 1056, perMin);
    EnableDlgItem(Items(), 1058, perMin);
    EnableDlgItem(Items(), 1057, !perMin);
    EnableDlgItem(Items(), 1059, !perMin);
  }

  void Convert(int id) {
    CoupleMillingFeeds(Items(), id, m_f.dSpindleSpeed);
    Items().SetItemModify(id, false);
  }

  CFeedFields& m_f;
};

// ---- feed, turning (209) -----------------------------------------------------

constexpr RadioValues kTurnFeedModes = {{1075, 1}, {1083, 0}};

class CFeedTurnForm : public CNcForm {
 public:
  CFeedTurnForm(CDialogItems& items, CFeedTurnFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    if (m_f.pMachine) {
      m_f.dSpindleSpeed = m_f.pMachine->dblSpindleSpeed;
      if (m_f.pMachine->nSpindleMode == 1) m_f.nFeedMode = 1;
    }
    CNcForm::OnInitDialog();
    ApplyMode();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), kTurnFeedModes, static_cast<int>(id), m_f.nFeedMode)) {
      ApplyMode();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053) && Items().GetItemModify(static_cast<int>(id))) {
      CDialogItems& d = Items();
      if (id == 1042) FollowFeed(d, 1042, 1053, true, m_f.dSpindleSpeed);
      else FollowFeed(d, 1053, 1042, false, m_f.dSpindleSpeed);
      d.SetItemModify(static_cast<int>(id), false);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_FeedPerMin(pDX, 1042, m_f.dFeedPerMin);
    DDX_FeedPerRev(pDX, 1053, m_f.dFeedPerRev);
  }

 private:
  void ApplyMode() {
    CheckRadioValue(Items(), kTurnFeedModes, m_f.nFeedMode);
    EnableDlgItem(Items(), 1042, m_f.nFeedMode == 1);
    EnableDlgItem(Items(), 1053, m_f.nFeedMode == 0);
  }

  CFeedTurnFields& m_f;
};

// ---- spindle, milling (319) --------------------------------------------------

constexpr RadioValues kSpindleOn = {{1075, 1}, {1083, 0}};
constexpr RadioValues kClockwise = {{1084, 1}, {1085, 0}};

class CSpindleForm : public CNcForm {
 public:
  CSpindleForm(CDialogItems& items, CSpindleFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kClockwise, m_f.bClockwise);
    Apply();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kSpindleOn, n, m_f.bOn) ||
                               ClickRadioValue(Items(), kClockwise, n, m_f.bClockwise))) {
      Apply();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id == 1042) {
      ReformatEditField(Items(), 1042, kKindSpindleSpeed);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Spindle(pDX, 1042, m_f.dSpeed);
    DDV_Spindle(pDX, &m_f.dSpeed, 0, 100000);
  }

 private:
  void Apply() {
    CheckRadioValue(Items(), kSpindleOn, m_f.bOn);
    for (int id : {1042, 1084, 1085}) EnableDlgItem(Items(), id, m_f.bOn);
  }

  CSpindleFields& m_f;
};

// ---- spindle, turning (318) --------------------------------------------------

constexpr RadioValues kSpindleModes = {{1084, 0}, {1085, 1}};
constexpr RadioValues kDirections = {{1086, 0}, {1087, 1}};

class CSpinTurnForm : public CNcForm {
 public:
  CSpinTurnForm(CDialogItems& items, CSpinTurnFields& f, CNcDocument* pDoc)
      : CNcForm(items, f, pDoc), m_f(f), m_dMachineMax(f.dMaxSpeed) {}

  BOOL OnInitDialog() override {
    if (m_f.nDirection == 2) m_f.nDirection = 0;
    m_f.dMaxSpeed = m_dMachineMax;
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kDirections, m_f.nDirection);
    Apply();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kSpindleOn, n, m_f.bOn) ||
                               ClickRadioValue(Items(), kSpindleModes, n, m_f.nSpindleMode) ||
                               ClickRadioValue(Items(), kDirections, n, m_f.nDirection))) {
      Apply();
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053 || id == 1054)) {
      ReformatEditField(Items(), n, id == 1053 ? kKindSurfaceSpeed : kKindSpindleSpeed);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    // With the spindle on, the speed that counts is checked against the
    // machine's maximum: the maximum field on a constant-surface-speed
    // machine, else the speed.
    const bool on = pDX->m_bSaveAndValidate && m_f.bOn;
    DDX_Spindle(pDX, 1042, m_f.dSpeed);
    DDV_Spindle(pDX, &m_f.dSpeed, 0, 50000);
    if (on && !m_f.bCssMachine) DDV_Spindle(pDX, &m_f.dSpeed, 0, m_dMachineMax);
    DDX_SurfaceSpeed(pDX, 1053, m_f.dSurfaceSpeed);
    DDX_Spindle(pDX, 1054, m_f.dMaxSpeed);
    DDV_Spindle(pDX, &m_f.dMaxSpeed, 0, 50000);
    if (on && m_f.bCssMachine) DDV_Spindle(pDX, &m_f.dMaxSpeed, 0, m_dMachineMax);
  }

 private:
  void Apply() {
    CheckRadioValue(Items(), kSpindleOn, m_f.bOn);
    CheckRadioValue(Items(), kSpindleModes, m_f.nSpindleMode);
    const BOOL on = m_f.bOn != 0;
    EnableDlgItem(Items(), 1042, on && m_f.nSpindleMode == 0);
    EnableDlgItem(Items(), 1053, on && m_f.nSpindleMode == 1);
    EnableDlgItem(Items(), 1054, on && m_f.nSpindleMode == 1);
    for (int id : {1084, 1085, 1086, 1087}) EnableDlgItem(Items(), id, on);
  }

  CSpinTurnFields& m_f;
  double m_dMachineMax;
};

// ---- one choice of radio buttons: coolant (205), block skip (316) ----------

template <class T, int T::*Member>
class CChoiceForm : public CNcForm {
 public:
  CChoiceForm(CDialogItems& items, T& f, CNcDocument* pDoc, RadioValues radios)
      : CNcForm(items, f, pDoc), m_f(f), m_radios(radios) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), m_radios, m_f.*Member);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && ClickRadioValue(Items(), m_radios, static_cast<int>(id), m_f.*Member)) return TRUE;
    return CNcForm::OnCommand(id, code);
  }

 protected:
  T& m_f;

 private:
  RadioValues m_radios;
};

constexpr RadioValues kCoolant = {{1075, 1}, {1083, 0}, {1084, 2}};
constexpr RadioValues kSkip = {{1075, 1}, {1083, 0}};
constexpr RadioValues kStop = {{1075, 1}, {1083, 0}};

class CCoolantForm : public CChoiceForm<CCoolantFields, &CCoolantFields::nState> {
 public:
  CCoolantForm(CDialogItems& items, CCoolantFields& f, CNcDocument* pDoc) : CChoiceForm(items, f, pDoc, kCoolant) {}
};

class CSkipForm : public CChoiceForm<CSkipFields, &CSkipFields::bSkip> {
 public:
  CSkipForm(CDialogItems& items, CSkipFields& f, CNcDocument* pDoc) : CChoiceForm(items, f, pDoc, kSkip) {}
};

class CStopForm : public CChoiceForm<CStopFields, &CStopFields::nStopKind> {
 public:
  CStopForm(CDialogItems& items, CStopFields& f, CNcDocument* pDoc) : CChoiceForm(items, f, pDoc, kStop) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bSpindleOff);
    DDX_Check(pDX, 1027, m_f.bCoolantOff);
  }
};

// ---- dwell (222) and remark (247) ---------------------------------------------

class CDwellForm : public CNcForm {
 public:
  CDwellForm(CDialogItems& items, CDwellFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Text(pDX, 1042, m_f.dTime);
    DDV_MinMaxDouble(pDX, m_f.dTime, 0, 60);
  }

 private:
  CDwellFields& m_f;
};

class CInsertForm : public CNcForm {
 public:
  CInsertForm(CDialogItems& items, CInsertFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}
  void DoDataExchange(CDataExchange* pDX) override { DDX_Text(pDX, 1042, m_f.strText); }

 private:
  CInsertFields& m_f;
};

// ---- rotary indexing (246) ---------------------------------------------------

constexpr RadioValues kAxes = {{1075, 'A'}, {1083, 'B'}, {1084, 'C'}};
constexpr RadioValues kCoordinates = {{1085, 1}, {1086, 2}};
constexpr RadioValues kIndexDirections = {{1087, 1}, {1088, 2}};

class CIndexForm : public CNcForm {
 public:
  CIndexForm(CDialogItems& items, CIndexFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    CNcForm::OnInitDialog();
    CheckRadioValue(Items(), kAxes, m_f.nAxis);
    CheckRadioValue(Items(), kCoordinates, m_f.nCoordinates);
    CheckRadioValue(Items(), kIndexDirections, m_f.nDirection);
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    const int n = static_cast<int>(id);
    if (code == BN_CLICKED && (ClickRadioValue(Items(), kAxes, n, m_f.nAxis) ||
                               ClickRadioValue(Items(), kCoordinates, n, m_f.nCoordinates) ||
                               ClickRadioValue(Items(), kIndexDirections, n, m_f.nDirection))) {
      return TRUE;
    }
    if (code == EN_KILLFOCUS && id == 1042) {
      ReformatEditField(Items(), 1042, kKindAngle);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Angle(pDX, 1042, m_f.dAngle);
    DDV_Angle(pDX, &m_f.dAngle, -CIndexFields::kMaxAngle, CIndexFields::kMaxAngle);
    if (!pDX->m_bSaveAndValidate) return;
    const UINT message = m_f.Check();
    if (message == 0) return;
    // The message fails on the first button of the group at fault.
    pDX->PrepareCtrl(message == 33762 ? 1075 : message == 33763 ? 1085 : 1087);
    FailExchange(pDX, message);
  }

 private:
  CIndexFields& m_f;
};

// ---- mirror (255) --------------------------------------------------------------

class CMirrorForm : public CNcForm {
 public:
  CMirrorForm(CDialogItems& items, CMirrorFields& f, CNcDocument* pDoc) : CNcForm(items, f, pDoc), m_f(f) {}

  BOOL OnInitDialog() override {
    if (m_f.bOff) m_f.bMirrorX = m_f.bMirrorY = 0;
    CNcForm::OnInitDialog();
    return TRUE;
  }

  BOOL OnCommand(UINT id, UINT code) override {
    if (code == BN_CLICKED && (id == 1024 || id == 1027 || id == 1028)) {
      if (id == 1024) m_f.bMirrorX = !m_f.bMirrorX;
      if (id == 1027) m_f.bMirrorY = !m_f.bMirrorY;
      if (id == 1028) m_f.bMirrorX = m_f.bMirrorY = 0;
      m_f.bOff = !m_f.bMirrorX && !m_f.bMirrorY;
      Items().SetItemCheck(1024, m_f.bMirrorX);
      Items().SetItemCheck(1027, m_f.bMirrorY);
      Items().SetItemCheck(1028, m_f.bOff);
      return TRUE;
    }
    if (code == EN_KILLFOCUS && (id == 1042 || id == 1053)) {
      ReformatEditField(Items(), static_cast<int>(id), kKindLength);
      return TRUE;
    }
    return CNcForm::OnCommand(id, code);
  }

  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, 1024, m_f.bMirrorX);
    DDX_Length(pDX, 1042, m_f.dX);
    DDX_Check(pDX, 1027, m_f.bMirrorY);
    DDX_Length(pDX, 1053, m_f.dY);
    DDX_Check(pDX, 1028, m_f.bOff);
  }

 private:
  CMirrorFields& m_f;
};

}  // namespace

void RegisterCommandForms() {
  RegisterNcFormClass<CFeedForm, CFeedFields>(CFeedFields::kDialogId);
  RegisterNcFormClass<CFeedTurnForm, CFeedTurnFields>(CFeedTurnFields::kDialogId);
  RegisterNcFormClass<CSpindleForm, CSpindleFields>(CSpindleFields::kDialogId);
  RegisterNcFormClass<CSpinTurnForm, CSpinTurnFields>(CSpinTurnFields::kDialogId);
  RegisterNcFormClass<CCoolantForm, CCoolantFields>(CCoolantFields::kDialogId);
  RegisterNcFormClass<CSkipForm, CSkipFields>(CSkipFields::kDialogId);
  RegisterNcFormClass<CStopForm, CStopFields>(CStopFields::kDialogId);
  RegisterNcFormClass<CDwellForm, CDwellFields>(CDwellFields::kDialogId);
  RegisterNcFormClass<CInsertForm, CInsertFields>(CInsertFields::kDialogId);
  RegisterNcFormClass<CIndexForm, CIndexFields>(CIndexFields::kDialogId);
  RegisterNcFormClass<CMirrorForm, CMirrorFields>(CMirrorFields::kDialogId);
}

}  // namespace camforms
