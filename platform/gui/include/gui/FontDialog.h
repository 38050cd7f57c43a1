// CFontDialog: the standard font choice over a LOGFONT record. DoModal
// shows the platform's font dialog set to the record; on OK the record
// holds the chosen face, height (in pixels, negative: the character
// height), weight and italic, underline and strike-out flags.
#pragma once

#include <functional>

#include "core/DeviceContext.h"
#include "core/Types.h"

class CWnd;

// Flags of the dialog (the screen's fonts is the only list offered).
enum : DWORD { CF_SCREENFONTS = 0x0001, CF_INITTOLOGFONTSTRUCT = 0x0040 };

class CFontDialog {
 public:
  explicit CFontDialog(const LOGFONT* lplfInitial = nullptr, DWORD dwFlags = CF_SCREENFONTS,
                       CWnd* pParentWnd = nullptr);

  // IDOK or IDCANCEL.
  int DoModal();
  void GetCurrentFont(LOGFONT* lplf) const { *lplf = m_lf; }
  CString GetFaceName() const { return m_lf.lfFaceName; }
  // The record's height as a size in tenths of a point (96 pixels an inch).
  int GetSize() const;

  // Replaces the platform dialog (tests, scripted runs): gets the record to
  // change and answers whether it was accepted.
  static void SetChooser(std::function<bool(LOGFONT&)> chooser);

  LOGFONT m_lf;
  DWORD m_dwFlags;

 private:
  CWnd* m_pParent;
};
