// CPelmisButton: the shaded push button of the suite's dialogs. It takes
// over an ordinary dialog button (push button, check box or radio button,
// which keeps its kind) and draws its face from textured images in shades
// of the button colours, tinted with a chosen colour and lighter while the
// mouse is over it.
#pragma once

#include <memory>

#include "core/CString.h"
#include "core/DeviceContext.h"
#include "gui/Wnd.h"
#include "pelmis/ShadeImage.h"

class CPelmisButton : public CWnd {
 public:
  // Shading kinds of SetShade.
  enum : int {
    SHS_DIAGONAL = 1,
    SHS_VSHADE = 2,
    SHS_HSHADE = 3,
    SHS_VBUMP = 4,
    SHS_HBUMP = 5,
    SHS_SOFTBUMP = 6,
    SHS_HARDBUMP = 7,
    SHS_METAL = 8,
  };

  // The text alignment of the button's style: left, right, anything else
  // centred.
  enum : DWORD { kAlignLeft = 0x0100, kAlignRight = 0x0200, kAlignMask = 0x0300 };

  CPelmisButton();
  ~CPelmisButton() override;

  // Returns the previous text colour.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return m_textColor; }
  // The tip shown over the button; checkedText (when not empty) while a
  // check box or radio button is checked.
  void SetToolTipText(LPCSTR text, LPCSTR checkedText = "");
  // Builds the faces for the button's present size.
  void SetShade(int shadeId, BYTE granularity = 8, BYTE highlight = 10, BYTE coloring = 0, COLORREF color = 0);
  // face at most 31 characters; FALSE when the font cannot be made.
  BOOL SetFont(LPCSTR face, BYTE charSet, LONG height, LONG weight, BYTE italic, BYTE underline);

  const ShadeImages& GetImages() const { return m_images; }
  bool IsHovering() const { return m_bHover; }
  // Where a text of the width starts in the text rectangle for the style.
  static int TextLeft(DWORD style, const RECT& textRect, int textWidth);

 protected:
  void OnPaint() override;
  void OnSize(UINT nType, int cx, int cy) override;
  BOOL OnEraseBkgnd(CDC* pDC) override;
  bool OnWidgetEvent(QEvent* event) override;

 private:
  void Shade();
  void UpdateToolTip();

  ShadeImages m_images;
  int m_nBorder = 4;
  COLORREF m_textColor = RGB(0, 0, 0);
  bool m_bHover = false;
  CString m_strTip;
  CString m_strCheckedTip;
  CFont m_font;
  bool m_bHasFont = false;
  struct ShadeRequest {
    int kind;
    int granularity;
    int highlight;
    int colouring;
    COLORREF colour;
  };
  std::unique_ptr<ShadeRequest> m_pShade;
};
