/*
 * Lets the user choose a font, starting from and ending in the LOGFONT m_lf. An installed chooser
 * function takes the place of the Qt dialog; otherwise m_lf is converted to a QFont, shown, and
 * converted back on OK.
 */
#include "gui/FontDialog.h"

#include <QFontDialog>

#include <cstring>
#include <utility>

#include "gui/Font.h"
#include "gui/Wnd.h"

namespace {
std::function<bool(LOGFONT&)>& Chooser() {
  static std::function<bool(LOGFONT&)> chooser;
  return chooser;
}

LOGFONT LogFontFromQFont(const QFont& font, const LOGFONT& base) {
  // Starting from base keeps the fields a QFont does not supply here, such as lfQuality.
  LOGFONT lf = base;
  const QByteArray face = font.family().toUtf8();
  std::memset(lf.lfFaceName, 0, sizeof(lf.lfFaceName));
  // The last byte stays zero from the memset, so a long face name is cut but still terminated.
  std::strncpy(lf.lfFaceName, face.constData(), sizeof(lf.lfFaceName) - 1);
  // pixelSize() is -1 for a font set in points. Then 12 points become 12 * 96 / 72 = 16, stored as
  // -16 for a character height.
  if (font.pixelSize() > 0) lf.lfHeight = -font.pixelSize();
  else if (font.pointSizeF() > 0) lf.lfHeight = -static_cast<LONG>(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  lf.lfWeight = font.bold() ? 700 : 400;
  lf.lfItalic = font.italic() ? 1 : 0;
  lf.lfUnderline = font.underline() ? 1 : 0;
  lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
  return lf;
}
}  // namespace

CFontDialog::CFontDialog(const LOGFONT* lplfInitial, DWORD dwFlags, CWnd* pParentWnd)
    : m_dwFlags(dwFlags), m_pParent(pParentWnd) {
  if (lplfInitial) m_lf = *lplfInitial;
}

// Gives tenths of a point at 96 dpi, with 48 added to round to the nearest. A height of -11 gives
// (7920 + 48) / 96 = 83, or 8.3 points.
int CFontDialog::GetSize() const {
  const long pixels = m_lf.lfHeight < 0 ? -static_cast<long>(m_lf.lfHeight) : static_cast<long>(m_lf.lfHeight);
  return static_cast<int>((pixels * 720 + 48) / 96);
}

void CFontDialog::SetChooser(std::function<bool(LOGFONT&)> chooser) { Chooser() = std::move(chooser); }

int CFontDialog::DoModal() {
  // The chooser is handed m_lf itself, not a copy.
  if (Chooser()) return Chooser()(m_lf) ? IDOK : IDCANCEL;
  if (!EnsureWidgetApplication()) return IDCANCEL;
  EnsureFontSubstitutes();
  CWnd* owner = CWnd::GetSafeOwner(m_pParent);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, QFontFromLogFont(m_lf), owner ? owner->GetSafeHwnd() : nullptr);
  if (!ok) return IDCANCEL;
  m_lf = LogFontFromQFont(chosen, m_lf);
  return IDOK;
}
