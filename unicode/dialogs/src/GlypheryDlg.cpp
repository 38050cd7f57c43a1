/*
 * Shows the program's notice and its About box. Both dialogs describe their layout in Template and
 * register the shared resources in their constructors. When the notice opens, OnInitDialog draws
 * the program icon into it and adds a context menu entry that leads to OnAbout.
 */
#include "glyphery/GlypheryDlg.h"

#include <QAction>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "core/StringTable.h"
#include "glyphery/Resources.h"

namespace glyphery {

namespace {

constexpr UINT kIconId = 1000;  // the picture of icon 128 in the dialogs

// Icon 128: a glyph on a blue tile.
QIcon ProgramIcon() {
  // The icon is painted at run time, so no image file is needed. Character 0x03A9 is the Greek
  // capital omega; at 24 pixels it leaves a margin inside the 32 pixel tile.
  QPixmap pixmap(32, 32);
  pixmap.fill(QColor(32, 80, 160));
  QPainter painter(&pixmap);
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPixelSize(24);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(QChar(0x03A9)));
  return QIcon(pixmap);
}

// Sets the icon of the window and the picture inside the dialog. Both exist only once the dialog's
// window has been created, so this has to run after CDialog::OnInitDialog. A dialog without the
// picture control still gets its window icon.
void SetProgramIcon(CDialog& dialog) {
  if (QWidget* window = dialog.GetSafeHwnd()) window->setWindowIcon(ProgramIcon());
  if (CWnd* icon = dialog.GetDlgItem(kIconId)) {
    if (auto* label = qobject_cast<QLabel*>(icon->GetSafeHwnd())) label->setPixmap(ProgramIcon().pixmap(32, 32));
  }
}

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(IDD_ABOUTBOX, pParent) { RegisterGlypheryResources(); }

DlgTemplate CAboutDlg::Template() {
  DlgTemplate t;
  t.id = IDD_ABOUTBOX;
  t.caption = "About Glyphery";
  t.cx = 360;
  t.cy = 110;
  // The static with kIconId is 32 by 32 units, from 16 to 48 both ways.
  t.items = {
      {DlgItemKind::Static, kIconId, "", RECT{16, 16, 48, 48}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Glyphery Version 3.0", RECT{64, 16, 340, 34}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Unicode text dialogs of the Tessaly suite", RECT{64, 38, 340, 56}, WS_VISIBLE},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{258, 72, 340, 98}},
  };
  return t;
}

CGlypheryDlg::CGlypheryDlg(CWnd* pParent) : CDialog(IDD_GLYPHERY_DIALOG, pParent) { RegisterGlypheryResources(); }

DlgTemplate CGlypheryDlg::Template() {
  DlgTemplate t;
  t.id = IDD_GLYPHERY_DIALOG;
  t.caption = "Glyphery";
  t.cx = 460;
  t.cy = 220;
  // The kIconId static runs from 24 to 56 both ways, which gives it the 32 by 32 size of the
  // picture SetProgramIcon puts there. The only button is OK, as the dialog asks for nothing.
  t.items = {
      {DlgItemKind::Group, 0, "", RECT{12, 8, 448, 168}, WS_VISIBLE},
      {DlgItemKind::Static, kIconId, "", RECT{24, 24, 56, 56}, WS_VISIBLE},
      {DlgItemKind::Static, 0,
       "This program gives Unicode support to the precision text of the Tessaly CAD program "
       "and to the engraving routine of the Tessaly CAM program.",
       RECT{72, 24, 436, 70}, WS_VISIBLE},
      {DlgItemKind::Static, 0,
       "This program has no useful function as a stand alone program other than to display this notice.",
       RECT{72, 78, 436, 116}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Glyphery Version 3.0", RECT{72, 122, 436, 140}, WS_VISIBLE},
      {DlgItemKind::Static, 0, "Started by the Tessaly programs when they need it.", RECT{72, 142, 436, 160},
       WS_VISIBLE},
      {DlgItemKind::DefButton, IDOK, "OK", RECT{366, 180, 448, 206}},
  };
  return t;
}

BOOL CGlypheryDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetProgramIcon(*this);
  // The window's menu: "About Glyphery..." when the string is there.
  const CString about = LoadResString(IDS_ABOUTBOX);
  if (!about.IsEmpty()) {
    if (QWidget* window = GetSafeHwnd()) {
      // The window is the parent of both actions, so Qt deletes them together with it and no
      // cleanup is needed here.
      auto* separator = new QAction(window);
      separator->setSeparator(true);
      auto* item = new QAction(QString::fromUtf8(about.GetString()), window);
      // Passing the window as context ends the connection when the window is destroyed, so the
      // captured this pointer is not used by a later trigger.
      QObject::connect(item, &QAction::triggered, window, [this] { OnAbout(); });
      window->addAction(separator);
      window->addAction(item);
      // With this policy Qt builds the context menu from the actions added to the window, in the
      // order they were added: the separator, then the About entry.
      window->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
  }
  return TRUE;
}

void CGlypheryDlg::OnAbout() {
  // The dialog lives on the stack, which works because DoModal returns only after it has closed.
  CAboutDlg about(this);
  about.DoModal();
}

}  // namespace glyphery
