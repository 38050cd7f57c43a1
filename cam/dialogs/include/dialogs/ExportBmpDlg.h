// The bitmap export dialog (225 "Eksportuj rysunek jako bitmapę"): the
// graphics view captured at the chosen colour depth, shown as a preview and
// written to the named .bmp file on OK.
#pragma once

#include "core/CString.h"
#include "display/Dib.h"
#include "gui/Dialog.h"

class CExportBmpDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 225,
    IDC_FILE_NAME = 1042,
    IDC_MONOCHROME = 1075,
    IDC_EGA = 1083,
    IDC_VGA = 1084,
    IDC_HICOLOR = 1087,
    IDC_TRUECOLOR24 = 1085,
    IDC_TRUECOLOR32 = 1086,
    IDC_PREVIEW = 1016,
    IDC_BROWSE = 1008,
  };
  // The filter of the browse dialog; its second field is the extension.
  static constexpr const char* kFilter = "Pliki obrazów (.bmp)|*.bmp||";

  explicit CExportBmpDlg(CWnd* pParent = nullptr);
  static DlgTemplate Template();

  // The capture mode of a depth choice (0..5); -1 for none.
  static int CaptureModeOfChoice(int choice);
  const CDib& GetPreview() const { return m_preview; }
  int GetCaptureMode() const { return m_nCaptureMode; }

  CString m_strFileName;
  int m_nDepth = -1;
  CWnd* m_pSource = nullptr;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void RefreshPreview();
  void DrawPreview();
  void Browse();
  // Writes the preview over the file through a private folder beside it;
  // the file error's text on failure, empty on success.
  CString WritePreview() const;

  int m_nCaptureMode = 0;
  CDib m_preview;
};

void RegisterExportBmpDialog();
