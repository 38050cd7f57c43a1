// The engraving dialog: a skinned main dialog (CDataDlg) with the font and
// its preview, the justification, the levels and the text's size, and four
// pages in its tab control: the text, its position, the base line and the
// engraving tool. These classes are the engraving plug-in's own; the
// drilling plug-ins' dialog of the same name is another class.
#pragma once

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "engraving/EngraveWorker.h"
#include "plugin/DrillPages.h"
#include "plugin/Wizard.h"

namespace tessaly_engraving {

enum : UINT {
  IDD_ENGRAVE_MAIN = 142,
  IDB_ENGRAVE_BACKGROUND = 134,
  IDB_ENGRAVE_TOOL = 131,
  IDC_ENGRAVE_TABS = 1031,
  IDC_ENGRAVE_FONT = 1060,
  IDC_ENGRAVE_PREVIEW = 1062,
};

class CEngraveTextPage : public tessaly_plugin::CMyPropertyPage {
 public:
  enum : UINT { IDD = 147 };
  CEngraveTextPage();
  CString m_strText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
};

class CEngravePosnPage : public tessaly_plugin::CMyPropertyPage {
 public:
  enum : UINT { IDD = 148 };
  CEngravePosnPage();
  double m_dX = 0, m_dY = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CDataDlg;

// Only its base-line fields of m_params are its own.
class CEngraveBasePage : public tessaly_plugin::CMyPropertyPage {
 public:
  enum : UINT { IDD = 149 };
  explicit CEngraveBasePage(CEngraveWorker* worker);
  EngraveParams m_params;
  CDataDlg* m_pMain = nullptr;

  // The fields of the base line's kind enabled, the others disabled.
  void EnableFields();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  CEngraveWorker* m_pWorker;
  BOOL m_bContours = FALSE;
};

// Only its tool fields of m_params are its own.
class CEngraveToolPage : public tessaly_plugin::CMyPropertyPage {
 public:
  enum : UINT { IDD = 141 };
  CEngraveToolPage();
  EngraveParams m_params;

  void EnableFields();

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CDataDlg : public tessaly_plugin::CSkinDialogPage {
 public:
  explicit CDataDlg(CEngraveWorker* worker, CWnd* pParent = nullptr);
  ~CDataDlg() override;

  tessaly_plugin::CTabCtrlEx m_tabs;
  // The main dialog's own fields of m_params: the font and its kind, the
  // flags of the dialog, the justification, the levels and the text size.
  EngraveParams m_params;
  LOGFONT m_previewFont;
  CEngraveTextPage* m_pText = nullptr;
  CEngraveBasePage* m_pBase = nullptr;

  // The font combo box filled for the kind of font, m_strFont selected.
  void FillFontCombo();
  // The check boxes 1012 and 1013 enabled for TrueType fonts only.
  void EnableGlyphChecks();
  // The preview drawn into the control's rectangle.
  void DrawPreview(CDC* pDC, const RECT& item);
  // The text height and width as the fields show them now.
  void CurrentTextSize(double& height, double& width);

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHelp() override;
  const char* HelpTopic() const override { return "Engraving.htm"; }

 private:
  void TakeFontFromCombo();
  void RepaintPreview();
  CEngraveWorker* m_pWorker;
  CString m_strFontFolder;
};

}  // namespace tessaly_engraving
