// The notice a start by hand shows (dialog 102 "Glyphery") and the about
// box (dialog 100) its menu opens.
#pragma once

#include "gui/Dialog.h"

namespace glyphery {

class CAboutDlg : public CDialog {
 public:
  explicit CAboutDlg(CWnd* pParent = nullptr);
  static DlgTemplate Template();
};

class CGlypheryDlg : public CDialog {
 public:
  explicit CGlypheryDlg(CWnd* pParent = nullptr);
  static DlgTemplate Template();

  // The about box, as the notice's menu item opens it.
  void OnAbout();

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace glyphery
