/*
 * Lets the user pick a colour and edit sixteen custom ones, through an installed chooser function
 * if there is one, else through Qt's dialog. DoModal works on a copy of the custom colours and
 * writes the copy and the result back only on OK, so a cancel leaves the caller's values as they
 * were.
 */
#include "gui/ColorDialog.h"

#include <QColorDialog>

#include <algorithm>
#include <utility>

#include "gui/Wnd.h"

namespace {
CColorDialog::Chooser& InstalledChooser() {
  static CColorDialog::Chooser chooser;
  return chooser;
}

QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
}  // namespace

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : m_pParent(pParentWnd) {
  m_cc.Flags = dwFlags;
  // Black is 0 and does not set the flag, but DoModal then starts from 0 too, so the dialog opens
  // on black either way.
  if (clrInit != 0) m_cc.Flags |= CC_RGBINIT;
  m_cc.rgbResult = clrInit;
  m_cc.lpCustColors = GetSavedCustomColors();
}

COLORREF* CColorDialog::GetSavedCustomColors() {
  // One array for the whole process: dialogs without a custom colour array of their own share it,
  // so colours accepted in one appear in the next.
  static COLORREF saved[kCustomColorCount] = {
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
      RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255)};
  return saved;
}

void CColorDialog::SetChooser(Chooser chooser) { InstalledChooser() = std::move(chooser); }

int CColorDialog::DoModal() {
  COLORREF* custom = m_cc.lpCustColors ? m_cc.lpCustColors : GetSavedCustomColors();
  COLORREF colour = (m_cc.Flags & CC_RGBINIT) ? m_cc.rgbResult : 0;
  COLORREF working[kCustomColorCount];
  std::copy(custom, custom + kCustomColorCount, working);

  if (InstalledChooser()) {
    // The chooser may change both arguments before it refuses; they are locals, so nothing reaches
    // the caller.
    if (!InstalledChooser()(colour, working)) return IDCANCEL;
  } else {
    if (!EnsureWidgetApplication()) return IDCANCEL;
    // The platform dialog keeps one set of custom colours for the process:
    // it shows the caller's, and the set it had before is put back after.
    QColor before[kCustomColorCount];
    for (int i = 0; i < kCustomColorCount; ++i) {
      before[i] = QColorDialog::customColor(i);
      QColorDialog::setCustomColor(i, ToQColor(working[i]));
    }
    CWnd* owner = CWnd::GetSafeOwner(m_pParent);
    QColorDialog dialog(ToQColor(colour), owner ? owner->GetSafeHwnd() : nullptr);
    const bool accepted = dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid();
    // This runs on cancel too, because Qt's own set has to be put back in both cases.
    for (int i = 0; i < kCustomColorCount; ++i) {
      working[i] = FromQColor(QColorDialog::customColor(i));
      QColorDialog::setCustomColor(i, before[i]);
    }
    if (!accepted) return IDCANCEL;
    colour = FromQColor(dialog.selectedColor());
  }
  m_cc.rgbResult = colour;
  std::copy(working, working + kCustomColorCount, custom);
  return IDOK;
}
