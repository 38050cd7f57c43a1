// The window of the services library's language selection: a dialog with
// the sorted language list, the current language and OK / Cancel, run
// over the caller's window. Programs install it once at start-up.
#pragma once

#include "services/LanguageDlg.h"

class CQtLanguageDlgHost : public CLanguageDlgHost {
 public:
  // dialog.m_pParent is the caller's CWnd (or null).
  int DoModal(CLanguageDlg& dialog) override;
};

// Installs the host for the life of the process (later calls do nothing).
void InstallLanguageDlgHost();
