// The machine set-up plug-in: the document's set-up record read through
// the document's members, shown in a skinned dialog with a tab control of
// ten pages (the milling or the turning ones by the machine kind, and the
// extras), and written straight back to the document on OK. The plug-in
// keeps no command: every call ends as cancelled (2).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CString.h"
#include "plugin/DrillPages.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

namespace tessaly_rigprep {

enum : UINT {
  IDD_SETUP = 5003,
  IDB_SETUP_BACKGROUND = 5004,
  IDB_SETUP_MILL = 5005,
  IDB_SETUP_LATHE = 5006,
  IDC_SETUP_PICTURE = 5005,
  IDC_SETUP_TABS = 1031,
  IDC_SETUP_RADIUS = 1006,
  IDC_SETUP_MILL = 5001,
  IDC_SETUP_LATHE = 5002,
  IDC_SETUP_INCHES = 5003,
  IDC_SETUP_MM = 1032,
  IDS_SETUP_HELP_MISSING = 17024,
  IDS_SETUP_NOT_COMPATIBLE = 17025,
  IDS_SETUP_FIRST_TAB = 17035,
};

// The set-up record as the document hands it over: 168 bytes,
// little-endian, lengths in millimetres.
struct SetupRecord {
  int16_t size = 0;
  int16_t machineKind = 0;  // 1 milling, 2 turning
  int16_t units = 0;        // 0 millimetres, 1 inches
  int16_t programNumber = 0;
  int16_t workOffset = 0;
  uint16_t toolChangeFlags = 0;  // bits 0 to 4, see kToolChange*
  int16_t radius = 0;            // non-zero: lathe X values are radii
  uint8_t padding[2] = {};
  double toolChangeX[3] = {};  // 0 milling, 1 rear turret, 2 front turret
  double toolChangeY[3] = {};
  double toolChangeZ[3] = {};
  double safe[3] = {};
  double origin[3] = {};
  double clearPlane = 0;
  double feedPlane = 0;  // milling: the R plane; turning: the pull-off distance
  double hostValue1 = 0;
  double hostValue2 = 0;
};
static_assert(sizeof(SetupRecord) == 168, "the set-up record is 168 bytes");
static_assert(offsetof(SetupRecord, toolChangeX) == 16 && offsetof(SetupRecord, safe) == 88 &&
                  offsetof(SetupRecord, origin) == 112 && offsetof(SetupRecord, clearPlane) == 136 &&
                  offsetof(SetupRecord, hostValue2) == 160,
              "the set-up record's layout");

enum : uint16_t {
  kToolChangeStopSpindle = 1 << 0,
  kToolChangeCoolantOff = 1 << 1,
  kToolChangeRetract = 1 << 2,
  kToolChangeDescend = 1 << 3,
  kToolChangeIgnoreXY = 1 << 4,
};

// Lathe X fields show radii (1.0) or diameters (2.0).
void SetDiameterFactor(BOOL radiusProgramming);
// The name and extension of a chosen drawing, without its folder.
CString DrawingNameOf(const char* path);

// A field of a set-up page.
struct SetupField {
  enum Kind { kLength, kDiameter, kWorkOffset, kFlag, kText, kMultiText };
  int id;
  const char* label;
  Kind kind;
  int group;  // index of the page's group frame, -1 for none
  double& (*value)(SetupRecord&) = nullptr;
  uint16_t bit = 0;
};

// A page of the set-up dialog: its fields exchanged with its own copy of
// the record (and its text); the classes below differ only in their table.
class CSetupPage : public tessaly_plugin::CMyPropertyPage {
 public:
  explicit CSetupPage(UINT templateId);
  UINT TemplateId() const { return m_nTemplate; }
  SetupRecord m_record;
  CString m_strText;
  CString m_strSetupFolder;  // the tail-stock page's Browse

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  virtual void OnBrowse();

 private:
  const std::vector<SetupField>& Fields() const;
  UINT m_nTemplate;
};

class CSafposMillPage : public CSetupPage {
 public:
  CSafposMillPage() : CSetupPage(5005) {}
};
class CToolchangeMillPage : public CSetupPage {
 public:
  CToolchangeMillPage() : CSetupPage(143) {}
};
class CClearPlaneMillPage : public CSetupPage {
 public:
  CClearPlaneMillPage() : CSetupPage(5010) {}
};
class COriginMillPage : public CSetupPage {
 public:
  COriginMillPage() : CSetupPage(5007) {}
};
class CSafposTurnPage : public CSetupPage {
 public:
  CSafposTurnPage() : CSetupPage(5006) {}
};
class CToolchangeTurnPage : public CSetupPage {
 public:
  CToolchangeTurnPage() : CSetupPage(5004) {}
};
class CClearplaneTurnPage : public CSetupPage {
 public:
  CClearplaneTurnPage() : CSetupPage(5011) {}
};
class COriginTurnPage : public CSetupPage {
 public:
  COriginTurnPage() : CSetupPage(5008) {}
};
class CTailstockPage : public CSetupPage {
 public:
  CTailstockPage() : CSetupPage(5012) {}
};
class CExtraPage : public CSetupPage {
 public:
  CExtraPage() : CSetupPage(5009) {}
};

class CSetupWorker;

class CSetupDlg : public tessaly_plugin::CSkinDialogPage {
 public:
  explicit CSetupDlg(CSetupWorker* worker, CWnd* pParent = nullptr);
  ~CSetupDlg() override;

  tessaly_plugin::CTabCtrlEx m_tabs;
  CString m_strDescription;
  int m_nProgramNumber = 0;
  BOOL m_bRadius = FALSE;
  int m_nMachineKind = 1;
  int m_nUnits = 0;

  void SetMachineKind(int kind);
  void SetUnits(int units);
  void ToggleRadius();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHelp() override;
  const char* HelpTopic() const override { return "Setup.htm"; }

 private:
  void ShowMachine();
  CSetupWorker* m_pWorker;
};

class CSetupWorker : public tessaly_plugin::CWorkerClass {
 public:
  CSetupWorker(int callKind, int storedVersion);

  // Both load the set-up and run the dialog; always 2.
  int Create() override;
  int Edit() override;
  int Execute() override { return 1; }
  int RouteCommands() override { return 1; }

  // The display formats of the units pushed again by the host.
  void ResetDisplayParams(int units);

  CString m_strPartno, m_strExtra, m_strTailstock, m_strSetupFolder;
  SetupRecord m_record;

 protected:
  int DriverCount() const override { return 6; }
  short MinimumHostVersion() const override { return 260; }
  std::vector<tessaly_plugin::ParamRow> Parameters() override { return {}; }
  int RunDialog() override;

 private:
  // The set-up loaded, the dialog run and on OK the set-up written back.
  int LoadAndRun();
};

}  // namespace tessaly_rigprep
