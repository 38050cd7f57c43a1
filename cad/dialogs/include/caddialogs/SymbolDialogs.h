// The drawing program's symbol dialogs in windows: the symbol list, the
// symbol properties and the three-page swap wizard, each over its form or
// rules of cadforms/SymbolForms.h; and the drawing's symbol commands that
// run them.
#pragma once

#include "cadforms/SymbolForms.h"
#include "caddialogs/LayerDialogs.h"
#include "gui/PropertySheet.h"
#include "norvatui/AutoComboBox.h"

class CVelderDoc;
class CVelderSymCall;

// "Lista symboli" (236): OK gives the chosen name in m_strName.
class CListSmblDlg : public velder::CVelderFormDialog {
  velder::CSymbolListForm m_form;

 public:
  CListSmblDlg(const CVelderDoc* doc, const char* preset, CWnd* pParent = nullptr);
  CString& m_strName;

 protected:
  BOOL OnInitDialog() override;
};

// "Właściwości symbolu" (328) in mode 0 (defaults) or 1 (one insert).
class CSymbolDialog : public velder::CVelderFormDialog {
  velder::CSymbolPropertiesForm m_form;

 public:
  CSymbolDialog(const CVelderDoc* doc, int mode, const velder::SymbolProperties& preset, CWnd* pParent = nullptr);
  velder::SymbolProperties& m_values;

 protected:
  BOOL OnInitDialog() override;

 private:
  CAutoComboBox m_names;
};

// What the swap wizard's pages share.
struct SwapSymbolsData {
  CVelderDoc* doc = nullptr;
  CString first;
  CString second;
  int bothWays = 0;
};

class CSwapsymWiz1 : public CPropertyPage {
 public:
  enum : int { IDC_TEXT = 1337, IDC_ONE_WAY = 1306, IDC_BOTH_WAYS = 1308 };
  explicit CSwapsymWiz1(SwapSymbolsData& data);
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;

 private:
  SwapSymbolsData& m_data;
};

class CSwapsymWiz2 : public CPropertyPage {
 public:
  explicit CSwapsymWiz2(SwapSymbolsData& data);
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  SwapSymbolsData& m_data;
};

class CSwapsymWiz3 : public CPropertyPage {
 public:
  enum : int { IDC_DESCRIPTION = 1338 };
  explicit CSwapsymWiz3(SwapSymbolsData& data);
  BOOL OnSetActive() override;

 private:
  SwapSymbolsData& m_data;
};

// The wizard's sheet with its three pages.
class CSwapSymbolsWizard : public CPropertySheet {
 public:
  explicit CSwapSymbolsWizard(CVelderDoc* doc, CWnd* pParent = nullptr);
  SwapSymbolsData m_data;

 private:
  CSwapsymWiz1 m_page1;
  CSwapsymWiz2 m_page2;
  CSwapsymWiz3 m_page3;
};

namespace velder {

// The drawing's commands. Each returns the dialog's end code (0 when no
// dialog was shown).
// Properties for new inserts (34284 and no dialog without definitions).
int RunSymbolDefaults(CVelderDoc& doc, CWnd* parent);
// Properties of one insert: defaults and/or a replacing copy after OK.
int RunInsertProperties(CVelderDoc& doc, CVelderSymCall* insert, CWnd* parent);
// Delete a definition: the list, then the question 35244.
int RunDeleteSymbol(CVelderDoc& doc, CWnd* parent);
// The swap wizard; the inserts are swapped after Finish.
int RunSwapSymbols(CVelderDoc& doc, CWnd* parent);

}  // namespace velder
