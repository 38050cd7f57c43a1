// CStatusView: the "Status" tab of the main frame. While the active
// document's program is run or replayed it shows the tool position, the
// tool, spindle speed, feed and cycle time, a progress bar with its text and
// three picture buttons: go (start, halt, resume), the replay speed (with
// its spin) and the coolant state. The main frame and the machine tool's
// status seam write into it; every setter repaints its control at once.
#pragma once

#include "gui/FormView.h"
#include "model/MachineToolStatus.h"
#include "views/MainFrame.h"

class CStatusView : public CFormView, public IStatusPanelLink, public CMachineStatus {
  DECLARE_DYNCREATE(CStatusView)

 public:
  enum : UINT {
    IDD = 322,
    IDC_POSITION_GROUP = 1114,
    IDC_LABEL_A = 1002,
    IDC_LABEL_B = 1003,
    IDC_LABEL_C = 1004,
    IDC_LABEL_D = 1005,
    IDC_VALUE_A = 1042,
    IDC_VALUE_B = 1053,
    IDC_VALUE_C = 1054,
    IDC_VALUE_D = 1055,
    IDC_TOOL_GROUP = 1115,
    IDC_TOOL_TEXT = 1056,
    IDC_IN_POSITION = 1118,
    IDC_TOOL_NUMBER = 1057,
    IDC_RATES_GROUP = 1116,
    IDC_SPINDLE_LABEL = 1120,
    IDC_FEED_LABEL = 1112,
    IDC_CYCLE_LABEL = 1121,
    IDC_SPINDLE = 1058,
    IDC_FEED = 1059,
    IDC_CYCLE_TIME = 1060,
    IDC_GO = 1091,
    IDC_SPEED = 1061,
    IDC_SPEED_SPIN = 1093,
    IDC_COOLANT = 1041,
    IDC_PROGRESS_TEXT = 1007,
    IDC_PROGRESS = 1074,
    // Pictures.
    IDB_COOLANT_OFF = 144,
    IDB_COOLANT_ON = 145,
    IDB_SPEED_SLOWEST = 147,
    IDB_GO_HALTED = 162,
    IDB_GO_IDLE = 163,
    IDB_GO_RUNNING = 164,
    ID_BLINK_TIMER = 4661,
    IDS_STATUS_TIP = 34623,
  };
  static constexpr UINT kBlinkInterval = 150;

  CStatusView();
  ~CStatusView() override;

  // The frame's side.
  void SetMachineType(int kind) override;
  void BeginProgress(int range, const char* text) override;
  // The text from the string table (id 0: none).
  void BeginProgress(int range, UINT nStringID);
  void StepProgress() override;
  void SelectTurret(int turret) override { m_nTurret = turret; }
  void Clear() override;

  // The machine tool's side.
  void UpdateState() override;
  void SetPosition(double a, double b, double c) override;
  void SetCycleTime(const char* text) override;
  void SetSpindleSpeed(double rpm) override;
  void SetFeed(double feed, BOOL perMinute) override;
  void SetTool(const char* description, int number) override;
  void SetTurret(int turret) override { m_nTurret = turret; }

  void StartBlink();
  void StopBlink();
  bool IsBlinking() const { return m_nTimer != 0; }

  // The go button and the speed spin as the user works them.
  void OnGo();
  // delta < 0: faster; otherwise slower.
  void OnSpeedSpin(int delta);

  int GetMachineKind() const { return m_nMachineKind; }
  int GetTurret() const { return m_nTurret; }
  // Resource ids of the pictures on the three buttons (-1: none).
  int GetSpeedPicture() const { return m_nSpeedPicture; }
  int GetCoolantPicture() const { return m_nCoolantPicture; }
  int GetGoPicture() const { return m_nGoPicture; }
  // The scroll size of the last layout, in pixels.
  SIZE GetScrollSize() const { return m_scrollSize; }
  // Dialog units to pixels with the panel's base units.
  RECT MapDialogRect(const RECT& units) const;

 protected:
  BOOL OnInitDialog() override;
  void OnSize(UINT nType, int cx, int cy) override;
  void OnMouseMove(UINT nFlags, POINT point) override;
  void OnTimer(UINT_PTR nIDEvent) override;

 private:
  void ShowPicture(int& current, int wanted, int id);
  void SetField(int id, const CString& text);
  void ShowField(int id);
  void FitLabel(CWnd* control);
  void OfferTip();

  int m_nCoolantPicture = -1;
  int m_nSpeedPicture = -1;
  int m_nGoPicture = -1;
  int m_nProgressRange = 0;
  int m_nProgressPos = 0;
  int m_nTurret = -1;
  int m_nMachineKind = -1;
  UINT_PTR m_nTimer = 0;
  POINT m_ptMouse{-1, -1};
  SIZE m_scrollSize{0, 0};
};

// The panel's template (322) in the dialog registry; more calls do nothing.
void RegisterStatusViewTemplate();
