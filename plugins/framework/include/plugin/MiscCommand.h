// The one-command plug-ins: a feed change, a spindle speed and direction,
// block skip, coolant and a machine stop. Each shows the one small dialog
// CMiscDlg, keeps up to five parameters in the host's macro command and
// hands the command to the host as a raw record through the host's
// miscellaneous-command object.
#pragma once

#include <cstdint>

#include "pelmis/PelmisButton.h"
#include "plugin/PluginDialog.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum class MiscKind { Rate, Turn, Jump, Chill, Halt };

// The record the host reads while RouteCommand runs (little-endian).
struct structMiscCommand {
  int16_t code = 0;    // 1000 coolant, 1001 stop, 1003 block skip, 1010 spindle, 1011 feed
  int16_t length = 0;  // 6 for 1000 to 1003, 24 for 1010 and 1011
  int16_t value = 0;   // state, stop flags, spindle 1 / 1001; -1 asks the host for its current values
  int16_t mode = 0;    // spindle direction, feed mode
  double first = 0.0;  // feed: XY feed
  double second = 0.0; // feed: Z feed; spindle: speed
};
static_assert(sizeof(structMiscCommand) == 24);

// The handle-table kind under which the host looks the record up.
inline constexpr uint32_t kMiscRecordKind = 0x4D495343;

enum : UINT {
  IDD_MISC_COMMAND = 5001,
  IDB_MISC_SKIN = 5002,  // the dialog's skin picture
  IDS_MISC_NO_DIRECTION = 17100,  // the spindle dialog's OK without a direction
};

// The texts of the one-command plug-ins beside the shared ones.
#define TESSALY_MISC_TEXTS "17100 \"Wybierz kierunek obrotów wrzeciona: CLW albo ACLW.\"\n"

class CMiscDlg : public CPluginDialog {
 public:
  // The workers pass no parent: the program's active window owns the
  // dialog.
  CMiscDlg(MiscKind kind, const char* title, CWnd* pParent = nullptr);

  CPelmisButton m_btnOK;
  CPelmisButton m_btnCancel;
  CString m_strHelp, m_strNext, m_strBack, m_strOK, m_strCancel, m_strOptions;
  // Values: checks 0/1, the radio group's index (-1 none), two numbers.
  int m_nCheck1 = 0;
  int m_nCheck2 = 0;
  int m_nRadio = -1;
  double m_dValue1 = 0.0;
  double m_dValue2 = 0.0;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  MiscKind m_kind;
  CString m_strTitle;
};

class CMiscWorker : public CWorkerClass {
 public:
  CMiscWorker(MiscKind kind, int callKind, int storedVersion);
  int RouteCommands() override;

  // The parameters: checks (or the spindle/coolant stop flags), the radio
  // choice (state, direction or feed mode) and the two numbers.
  int m_nCheck1 = 0;
  int m_nCheck2 = 0;
  int m_nChoice = 0;
  double m_dValue1 = 0.0;
  double m_dValue2 = 0.0;

 protected:
  short MinimumHostVersion() const override;
  std::vector<ParamRow> Parameters() override;
  void SetDefaults() override;
  int RunDialog() override;

 private:
  // Hands the record to the host through the operation object.
  short Route(structMiscCommand& record);
  MiscKind m_kind;
};

}  // namespace tessaly_plugin
