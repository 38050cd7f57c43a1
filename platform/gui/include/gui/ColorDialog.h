// CColorDialog: the standard colour choice. DoModal shows the platform's
// colour dialog set to the initial colour, with the sixteen custom colours
// the caller's array holds; OK gives the chosen colour (GetColor) and
// writes the custom colours, as the user left them, back into that array.
// Cancel changes neither.
#pragma once

#include <functional>

#include "core/Types.h"

class CWnd;

// Flags of the dialog.
enum : DWORD {
  CC_RGBINIT = 0x0001,          // start with the initial colour (set by the constructor for a colour other than 0)
  CC_FULLOPEN = 0x0002,         // the custom colour part shown at once
  CC_PREVENTFULLOPEN = 0x0004,  // no custom colour part
  CC_SOLIDCOLOR = 0x0080,
  CC_ANYCOLOR = 0x0100,
};

// The dialog's request: flags, the chosen colour (in: the initial one) and
// the caller's sixteen custom colours.
struct CHOOSECOLOR {
  DWORD Flags = 0;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;
};

class CColorDialog {
 public:
  enum : int { kCustomColorCount = 16 };

  explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

  // IDOK or IDCANCEL.
  int DoModal();
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF clr) { m_cc.rgbResult = clr; }

  // The custom colours used when the caller gives none: one array for the
  // process, kept from one dialog to the next.
  static COLORREF* GetSavedCustomColors();

  // Replaces the platform dialog (tests, scripted runs): gets the colour and
  // a copy of the sixteen custom colours to change, and answers whether the
  // choice was accepted.
  using Chooser = std::function<bool(COLORREF& colour, COLORREF* customColors)>;
  static void SetChooser(Chooser chooser);

  CHOOSECOLOR m_cc;

 private:
  CWnd* m_pParent;
};
