/*
 * Keeps a tool bar's icon size, label position and hidden buttons in members, shows them on the Qt
 * widget and stores them in the application's settings. A change goes into the members first and
 * then through ApplyOptions, which brings the whole widget in line with them. DoDefaultSetup takes
 * the two picture resources, reads the stored state and applies it, so the bar needs its control
 * id and its buttons by then. The setters do not store anything; SaveState does, and Customize
 * calls it after OK. Drop-down menus are built apart from these options and routed to the docking
 * frame.
 */
#include "norvatui/ToolBarEx.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "core/WinApp.h"
#include "gui/CmdRouting.h"
#include "gui/FrameWnd.h"
#include "gui/Menu.h"

// The control id names the section, 700 giving Toolbars\Bar700, so bars with the same id share
// their settings.
CString CToolBarEx::StateSection() const { return CString::Formatted("Toolbars\\Bar%d", GetDlgCtrlID()); }

BOOL CToolBarEx::DoDefaultSetup(UINT nIDSmall, UINT nIDLarge) {
  CToolBarResource probe;
  // One of the two resources is enough. With neither, the bar is left as it was, ids and options
  // included.
  if (!FindToolBarResource(nIDSmall, probe) && !FindToolBarResource(nIDLarge, probe)) return FALSE;
  m_nSmall = nIDSmall;
  m_nLarge = nIDLarge;
  RestoreState();
  ApplyOptions();
  return TRUE;
}

void CToolBarEx::ApplyOptions() {
  QToolBar* bar = GetToolBarWidget();
  if (!bar) return;
  CToolBarResource pictures;
  // Without a large strip the next line falls back to the small one; with neither found the
  // buttons keep their pictures.
  const bool large = m_nIconOptions == ioLargeIcons && FindToolBarResource(m_nLarge, pictures);
  if (large || FindToolBarResource(m_nSmall, pictures)) SetButtonPictures(pictures.strip, pictures.cx, pictures.cy);
  switch (m_nTextOptions) {
    case toTextLabels: bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon); break;
    case toTextOnRight: bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon); break;
    default: bar->setToolButtonStyle(Qt::ToolButtonIconOnly); break;
  }
  // Visibility is set both ways, so a button taken off the hidden list shows up again.
  for (int i = 0; i < GetCount(); ++i)
    if (QAction* action = GetButtonAction(i)) action->setVisible(!IsButtonHidden(GetItemID(i)));
}

BOOL CToolBarEx::AddDropDownButton(UINT nIDButton, UINT nIDMenu) {
  QToolBar* bar = GetToolBarWidget();
  QAction* action = GetButtonAction(CommandToIndex(nIDButton));
  CMenu menu;
  // Checked before the popup is made, so a refusal leaves the button and its present menu alone.
  if (!bar || !action || !menu.LoadMenu(nIDMenu) || !menu.GetSubMenu(0)) return FALSE;
  auto* popup = new QMenu(bar);
  menu.GetSubMenu(0)->FillQtMenu(*popup);
  if (CFrameWnd* frame = GetDockingFrame()) {
    // The route holds its own share of the flag and can read it after the bar is gone; once it is
    // false the route names no target.
    const std::shared_ptr<bool> alive = m_alive;
    const CommandRoute route = [frame, alive]() -> std::vector<CCmdTarget*> {
      if (!*alive) return {};
      return {frame};
    };
    for (QAction* item : popup->actions())
      if (GetActionCommandId(item)) ConnectActionCommand(item, route);
    ConnectMenuCmdUI(popup, route);
  }
  // Must precede the sweep below: it detaches the button's former menu, which the sweep then finds
  // on no button and deletes.
  action->setMenu(popup);
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  // Menus of buttons since replaced go with this one's predecessors.
  std::erase_if(m_dropMenus, [this](QMenu* m) {
    for (int i = 0; i < GetCount(); ++i)
      if (QAction* a = GetButtonAction(i); a && a->menu() == m) return false;
    m->deleteLater();
    return true;
  });
  m_dropMenus.push_back(popup);
  return TRUE;
}

void CToolBarEx::SetIconOptions(int nIconOptions) {
  m_nIconOptions = nIconOptions == ioLargeIcons ? ioLargeIcons : ioSmallIcons;
  ApplyOptions();
}

void CToolBarEx::SetTextOptions(int nTextOptions) {
  // The enumeration covers 0 to 2, so 9 becomes 2.
  m_nTextOptions = std::clamp(nTextOptions, 0, 2);
  ApplyOptions();
}

void CToolBarEx::HideButton(UINT nID, bool bHide) {
  // Removing the id first keeps it from being listed twice when a hidden button is hidden again.
  std::erase(m_hidden, nID);
  if (bHide && nID != 0) m_hidden.push_back(nID);
  ApplyOptions();
}

bool CToolBarEx::IsButtonHidden(UINT nID) const { return std::find(m_hidden.begin(), m_hidden.end(), nID) != m_hidden.end(); }

void CToolBarEx::SaveState() const {
  CWinApp* app = AfxGetApp();
  if (!app || !IsWindow()) return;
  const CString section = StateSection();
  app->WriteProfileInt(section.GetString(), "IconOptions", m_nIconOptions);
  app->WriteProfileInt(section.GetString(), "TextOptions", m_nTextOptions);
  CString hidden;
  // Ids 21 and 35 become "21,35"; an empty list writes an empty string, which replaces an older
  // entry.
  for (UINT id : m_hidden) hidden += CString::Formatted(hidden.IsEmpty() ? "%u" : ",%u", id);
  app->WriteProfileString(section.GetString(), "Hidden", hidden.GetString());
}

// Changes the members without touching the widget; ApplyOptions has to follow for the bar to show
// them. The current options serve as defaults, while the hidden list is replaced outright.
void CToolBarEx::RestoreState() {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  const CString section = StateSection();
  m_nIconOptions = app->GetProfileInt(section.GetString(), "IconOptions", m_nIconOptions) == 1 ? ioLargeIcons
                                                                                               : ioSmallIcons;
  m_nTextOptions = std::clamp(static_cast<int>(app->GetProfileInt(section.GetString(), "TextOptions", m_nTextOptions)),
                              0, 2);
  m_hidden.clear();
  const CString hidden = app->GetProfileString(section.GetString(), "Hidden", "");
  for (const QString& part : QString::fromUtf8(hidden.GetString()).split(',', Qt::SkipEmptyParts)) {
    bool ok = false;
    const uint id = part.trimmed().toUInt(&ok);
    // Takes whole numbers from 1 to 65535: of "x,,70000,20" just 20 is left.
    if (ok && id != 0 && id <= 0xFFFF) m_hidden.push_back(id);
  }
}

void CToolBarEx::Customize() {
  QToolBar* bar = GetToolBarWidget();
  if (!bar) return;
  QDialog dialog(bar->window());
  dialog.setWindowTitle(bar->windowTitle());
  auto* layout = new QVBoxLayout(&dialog);
  auto* list = new QListWidget(&dialog);
  // Filled in step with the list's rows, since buttons without an action are skipped for both; row
  // n belongs to ids[n].
  std::vector<UINT> ids;
  for (int i = 0; i < GetCount(); ++i) {
    QAction* action = GetButtonAction(i);
    if (!action) continue;
    auto* item = new QListWidgetItem(action->icon(), action->text(), list);
    item->setCheckState(IsButtonHidden(GetItemID(i)) ? Qt::Unchecked : Qt::Checked);
    ids.push_back(GetItemID(i));
  }
  layout->addWidget(list);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  // Cancel leaves here, before the hidden list is touched.
  if (dialog.exec() != QDialog::Accepted) return;
  m_hidden.clear();
  for (int row = 0; row < list->count(); ++row)
    if (list->item(row)->checkState() != Qt::Checked) m_hidden.push_back(ids[static_cast<size_t>(row)]);
  ApplyOptions();
  SaveState();
}
