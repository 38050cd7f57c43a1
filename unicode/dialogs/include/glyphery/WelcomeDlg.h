// The start-up welcome dialogs of the CAD program (CWelcomeDlgCAD, dialog
// 137) and the CAM program (CWelcomeDlgCAM, dialog 138): a painted face
// (COemDialog) with a large heading, a row of shaded buttons each naming a
// way to start, a check box that hides the dialog in future and a
// footnote. A button ends the dialog as OK with its action (1 … 10).
#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "core/Types.h"
#include "gui/Bitmap.h"
#include "gui/Dialog.h"
#include "pelmis/PelmisButton.h"

namespace glyphery {

enum : UINT {
  IDC_WELCOME_LAST = 1039,
  IDC_WELCOME_EXIT = 1040,
  IDC_WELCOME_NEW = 1043,
  IDC_WELCOME_TEMPLATE = 1044,
  IDC_WELCOME_OPEN = 1045,
  IDC_WELCOME_DXF = 1046,
  IDC_WELCOME_NOTES = 1047,
  IDC_WELCOME_HELP = 1048,
  IDC_WELCOME_TUTORIAL = 1049,
  IDC_WELCOME_PREFERENCES = 1050,
  IDC_WELCOME_HIDE = 1062,
};

// A dialog with a painted face: the background picture centred, the
// heading's lines large at the top, the footnote at the lower left and the
// side text at the right, each in its own font on a transparent
// background.
class COemDialog : public CDialog {
 public:
  COemDialog(UINT nIDTemplate, CWnd* pParent);
  ~COemDialog() override;

  // The top of heading line k (from 0) of a heading of `lines` lines.
  static int HeadingLineTop(int lines, int k) { return 85 - 40 * lines + 40 * k; }

  // FALSE when the font cannot be made (the default GUI font then serves).
  BOOL SetHeadingFont(const char* face, BYTE charSet, int height, int weight, bool italic, bool underline);
  BOOL SetTextFont(const char* face, BYTE charSet, int height, int weight, bool italic, bool underline);
  // FALSE, with no picture, when the bitmap cannot be loaded or measured.
  BOOL SetBackground(UINT nIDBitmap);

  CString m_strHeading;
  CString m_strFootnote;
  CString m_strSideText;

 protected:
  BOOL OnEraseBkgnd(CDC* pDC) override;
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;

  // The left edge of the side text in the client area.
  int SideTextLeft();

 private:
  void DrawHeading(CDC& dc, const RECT& client);
  void DrawFootnote(CDC& dc, const RECT& client);
  void DrawSideText(CDC& dc, const RECT& client);
  CFont* TextFont(CFont& fallback);

  CFont m_fontHeading;
  CFont m_fontText;
  bool m_bHeadingFont = false;
  bool m_bTextFont = false;
  CBitmap m_bitmap;
  SIZE m_bitmapSize{0, 0};
  char m_cSeparator = '\n';
};

// What both welcome dialogs share: the buttons, the hide check, the
// headings and the chosen action.
class CWelcomeDlg : public COemDialog {
 public:
  CString m_strFallbackHeading;
  int m_bHide = 0;
  int m_nAction = 0;  // 0 until a button is pressed

  // The buttons of the dialog in the order of their actions' table.
  const std::vector<UINT>& ButtonIds() const { return m_buttonIds; }
  CPelmisButton* GetButton(UINT id);

 protected:
  CWelcomeDlg(UINT nIDTemplate, std::vector<UINT> buttonIds, CWnd* pParent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;

 private:
  std::vector<UINT> m_buttonIds;
  std::vector<std::unique_ptr<CPelmisButton>> m_buttons;
};

class CWelcomeDlgCAD : public CWelcomeDlg {
 public:
  explicit CWelcomeDlgCAD(CWnd* pParent = nullptr);
  static DlgTemplate Template();
};

class CWelcomeDlgCAM : public CWelcomeDlg {
 public:
  explicit CWelcomeDlgCAM(CWnd* pParent = nullptr);
  static DlgTemplate Template();
};

// The action of a welcome button: 1 … 10, 0 for another control.
int WelcomeAction(UINT id);

}  // namespace glyphery
