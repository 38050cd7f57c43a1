// The dialog of the pocket plug-ins: the contour main page's fields (shape,
// levels, passes, tool, speeds and feeds, finish options) with the swathe
// in place of the offset side, on the plug-in's picture. It only edits its
// members; the worker fills them before and reads them after OK.
#pragma once

#include <span>

#include "plugin/ContourPages.h"

namespace tessaly_plugin {

enum : UINT {
  IDD_POCKET = 17033,
  IDB_POCKET = 143,
  IDS_POCKET_HELP_MISSING = 17024,  // "Nie można odnaleźć %1"
};

struct PocketDlgInfo {
  const char* title;
  const char* helpTopic;
  int swatheId;  // 1040, or 1020 where that is free
  const char* swatheLabel;
  bool placeTitle;                            // the title at (0, 7) or where the skin starts it
  std::span<const ContourShapeField> fields;  // this plug-in's rows only
  double swatheMax = 9.9;
  // The free-shape pocket's page: the contour named in a combo box, the
  // Options button to its islands and strategy, the name shared with that
  // page through the wizard.
  CWorkerClass* worker = nullptr;
  CWizardManager* wizard = nullptr;
};

class CPocketDlg : public CSkinDialogPage {
 public:
  explicit CPocketDlg(const PocketDlgInfo& info, CWnd* pParent = nullptr);

  ContourMainValues m_values;  // the offset side is not used
  double m_dSwathe = 0.75;
  CString m_strContour;  // the free-shape pocket's contour name

  // "Ignoruj głębokość skrawania" enabled, or cleared, unchecked and
  // disabled: a finish pass can ignore the tool's cutting depth only when
  // the pocket is deeper than it.
  void UpdateIgnoreCutDepth(BOOL deeperThanTool);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  const char* HelpTopic() const override { return m_info.helpTopic; }
  void OnHelp() override;

 private:
  PocketDlgInfo m_info;
};

}  // namespace tessaly_plugin
