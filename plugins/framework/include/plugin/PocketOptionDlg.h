// The free-shape pocket's options page: the islands (other contours of the
// document that the clearing leaves standing) chosen between two sorted
// lists, and the clearing strategy with its picture, cutting angle and
// initial go-round. It only edits its members; the worker fills them
// before the wizard and reads them after OK.
#pragma once

#include "core/CString.h"
#include "plugin/Wizard.h"
#include "plugin/Worker.h"

namespace tessaly_plugin {

enum : UINT {
  IDD_POCKET_OPTIONS = 132,
  IDB_POCKET_OPTIONS = 144,
  IDB_STRATEGY_INWARDS = 17034,
  IDB_STRATEGY_ONE_WAY = 17035,
  IDB_STRATEGY_TWO_WAY = 17036,
  IDB_STRATEGY_OUTWARDS = 17037,
};

enum : int {
  IDC_AVAILABLE_CONTOURS = 1040,
  IDC_ISLANDS = 1041,
  IDC_ADD_ISLAND = 1005,
  IDC_REMOVE_ISLAND = 1004,
  IDC_STRATEGY_PICTURE = 1042,
  IDC_CUT_ANGLE = 1010,
  IDC_INITIAL_GOROUND = 1006,
};

// The area-clearance style of a strategy: contouring inwards and outwards
// 3, one-way linear 1, two-way linear 2; -1 for another value.
short AreaClearStyle(int strategy);

class CPocketOptionDlg : public CSkinDialogPage {
 public:
  CPocketOptionDlg(CWorkerClass& worker, CWizardManager& wizard, CWnd* pParent = nullptr);

  CString m_strIslands;  // names joined with ","
  double m_dCutAngle = 0;
  int m_bInitialGoround = 0;
  int m_nStrategy = 0;  // 0 inwards, 1 outwards, 2 one-way, 3 two-way linear

  // The field between the n-th and the (n+1)-th separator (from 0); the
  // last field for n equal to the number of separators; empty beyond that.
  static CString GetToken(const CString& text, int n, char separator);
  static UINT GetStrategyBitmapId(int strategy);
  void SetStrategy(int strategy);
  // ">>>" and "<<<": the selected entries moved to the other list, from
  // the last selected to the first; with none selected, a beep.
  void OnAddIsland();
  void OnRemoveIsland();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  const char* HelpTopic() const override { return "HollowFree.htm"; }
  void OnHelp() override;

 private:
  void MoveSelected(int from, int to);
  // The entry equal to the name (letter case ignored) moved from the
  // available contours to the islands; FALSE when there is none.
  BOOL MoveListItem(const CString& name);
  LRESULT OnDrawItem(WPARAM wParam, LPARAM lParam);

  CWorkerClass& m_worker;
  CWizardManager& m_wizard;
};

}  // namespace tessaly_plugin
