// CToolBarEx: Norvat's tool bar. It shows a tool-bar resource with small
// or large pictures (the icon option) and with or without button texts
// (the text option), gives buttons drop-down menus, lets the user hide
// buttons, and keeps its options and hidden buttons in the settings store
// under "Toolbars" / "Bar<id>".
#pragma once

#include <vector>

#include "gui/ControlBar.h"

class QMenu;

class CToolBarEx : public CToolBar {
 public:
  // Icon options.
  enum : int { ioSmallIcons = 0, ioLargeIcons = 1 };
  // Text options: texts under the pictures, beside them, none.
  enum : int { toTextLabels = 0, toTextOnRight = 1, toNoTextLabels = 2 };

  // Pictures of the small and the large resource (the buttons are those
  // already loaded), the saved options and hidden buttons applied. FALSE
  // when neither resource exists.
  BOOL DoDefaultSetup(UINT nIDSmall, UINT nIDLarge);
  // The button of the command opens the first sub-menu of the menu
  // resource; FALSE when the bar has no such button or no such menu.
  BOOL AddDropDownButton(UINT nIDButton, UINT nIDMenu);

  void SetIconOptions(int nIconOptions);
  int GetIconOptions() const { return m_nIconOptions; }
  bool HasLargeIcons() const { return m_nIconOptions == ioLargeIcons; }
  void SetTextOptions(int nTextOptions);
  int GetTextOptions() const { return m_nTextOptions; }
  // Hides or shows the button of the command.
  void HideButton(UINT nID, bool bHide);
  bool IsButtonHidden(UINT nID) const;

  void SaveState() const;
  void RestoreState();
  // The dialog in which the user chooses the buttons shown.
  void Customize();

 private:
  void ApplyOptions();
  CString StateSection() const;
  UINT m_nSmall = 0;
  UINT m_nLarge = 0;
  int m_nIconOptions = ioSmallIcons;
  int m_nTextOptions = toNoTextLabels;
  std::vector<UINT> m_hidden;
  std::vector<QMenu*> m_dropMenus;
};
