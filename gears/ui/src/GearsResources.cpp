// The gear designer's resources: menus 129 (no document) and 150 (a gear
// open), the keys, tool bars 129 (16 × 15) and 156 (27 × 24) with pictures
// drawn here, the view cursors 133, 134 and 139 (res/make_cursors.py) and
// the program's texts.
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "core/StringTable.h"
#include "gearsdoc/GearCommands.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsui/GearsFrames.h"
#include "gui/ControlBar.h"
#include "gui/Cursor.h"
#include "gui/Menu.h"
#include "norvatui/MenuItems.h"

// Q_INIT_RESOURCE declares a function of its own and so has to be used at global scope; inside
// namespace zovor the name would not resolve. That is why this wrapper stands ahead of the
// namespace.
static void InitGearsUiResources() { Q_INIT_RESOURCE(gearcursors); }

namespace zovor {

namespace {

// The document's own rows of menu items.
void AppendGearItems(CMenu& menu, const std::vector<GearMenuItem>& items) {
  // The rows arrive in a vector while AppendMenuItems is given a braced list here, so each row
  // goes in as a list of one, in the vector's order.
  for (const GearMenuItem& item : items) AppendMenuItems(menu, {{item.id, item.text}});
}

// Both menu builders call this, so the View menu offers the same bar choices with and without a
// document.
void AppendToolBarOptions(CMenu& view) {
  CMenu bars;
  bars.CreatePopupMenu();
  // Rows with id 0 and no text carry no command; they divide the groups.
  AppendMenuItems(bars, {{CMainFrame::ID_LARGE_BARS, "Duże paski narzędzi"},
                {0, ""},
                {CMainFrame::ID_TEXT_LABELS, "Tekst pod ikonami"},
                {CMainFrame::ID_TEXT_RIGHT, "Tekst z prawej strony"},
                {CMainFrame::ID_TEXT_NONE, "Bez tekstu"},
                {0, ""},
                {CMainFrame::ID_ICONS_LARGE, "Duże ikony"},
                {CMainFrame::ID_ICONS_SMALL, "Małe ikony"}});
  view.AppendMenu(MF_POPUP, &bars, "Paski narzędzi");
}

void BuildFrameMenu(CMenu& bar) {
  AppendMenuPopup(bar, "&Plik",
              {{CMainFrame::ID_FILE_NEW, "&Nowy\tCtrl+N"},
               {CMainFrame::ID_FILE_OPEN, "&Otwórz...\tCtrl+O"},
               {0, ""},
               {CMainFrame::ID_APP_EXIT, "&Zakończ"}});
  CMenu view;
  view.CreatePopupMenu();
  AppendToolBarOptions(view);
  bar.AppendMenu(MF_POPUP, &view, "&Widok");
  AppendMenuPopup(bar, "Pomo&c", {{CMainFrame::ID_APP_ABOUT, "&O programie Zovor..."}});
}

// The text after a tab only displays a key. Binding a key to a command is the job of the
// accelerator table in RegisterGearsResources.
void BuildDocumentMenu(CMenu& bar) {
  AppendMenuPopup(bar, "&Plik",
              {{CMainFrame::ID_FILE_NEW, "&Nowy\tCtrl+N"},
               {CMainFrame::ID_FILE_OPEN, "&Otwórz...\tCtrl+O"},
               {ID_GEAR_FILE_SAVE, "&Zapisz\tCtrl+S"},
               {ID_GEAR_FILE_SAVE_AS, "Zapisz &jako..."},
               {0, ""},
               {ID_GEAR_EXPORT, "&Eksportuj..."},
               {ID_GEAR_PROPERTIES, "Wła&ściwości..."},
               {0, ""},
               {CGearsView::ID_FILE_PRINT, "&Drukuj...\tCtrl+P"},
               {CGearsView::ID_FILE_PRINT_PREVIEW, "Podgląd wydr&uku"},
               {0, ""},
               {CMainFrame::ID_APP_EXIT, "&Zakończ"}});
  AppendMenuPopup(bar, "&Edycja",
              {{CGearsView::ID_EDIT_UNDO, "&Cofnij\tCtrl+Z"},
               {0, ""},
               {CGearsView::ID_EDIT_CUT, "Wy&tnij\tCtrl+X"},
               {CGearsView::ID_EDIT_COPY, "&Kopiuj\tCtrl+C"},
               {CGearsView::ID_EDIT_PASTE, "&Wklej\tCtrl+V"}});
  CMenu view;
  view.CreatePopupMenu();
  AppendMenuItems(view, {{CGearsView::ID_REDRAW, "&Refresh"},
                {0, ""},
                {CGearsView::ID_ZOOM_CURSOR, "Kursor"},
                {CGearsView::ID_ZOOM_DYNAMIC, "Powiększenie dynamiczne"},
                {CGearsView::ID_ZOOM_IN, "Powiększ"},
                {CGearsView::ID_ZOOM_OUT, "Pomniejsz"},
                {CGearsView::ID_PAN, "Przesuń"},
                {0, ""},
                {CGearsView::ID_SINGLE_TOOTH, "Pojedynczy &ząb"},
                {CGearsView::ID_ENTIRE_GEAR, "Całe koło"},
                {0, ""},
                {ID_VIEW_TIP_CIRCLE, "Okrąg wierzchołków"},
                {ID_VIEW_PITCH_CIRCLE, "Okrąg podziałowy"},
                {ID_VIEW_BASE_CIRCLE, "Okrąg zasadniczy"},
                {ID_VIEW_ROOT_CIRCLE, "Okrąg stóp"},
                {0, ""}});
  // The settings rows come from the document's code. The list above ends with an empty row and a
  // separator follows here, so they stand as a group of their own.
  AppendGearItems(view, GearSettingsMenuItems());
  view.AppendMenu(MF_SEPARATOR);
  AppendToolBarOptions(view);
  bar.AppendMenu(MF_POPUP, &view, "&Widok");
  CMenu design;
  design.CreatePopupMenu();
  AppendGearItems(design, GearDesignMenu());
  bar.AppendMenu(MF_POPUP, &design, "Konstrukcja");
  AppendMenuPopup(bar, "Pomo&c", {{CMainFrame::ID_APP_ABOUT, "&O programie Zovor..."}});
}

// ---------------------------------------------------------------------------
// Tool-bar pictures, drawn on a 16 × 16 grid and scaled.

enum Picture { kNew, kOpen, kSave, kPrint, kCut, kCopy, kPaste, kZoomWindow, kRedraw, kTooth, kGear, kAbout };

// Leaves white as the painter's brush, so a caller that fills something else afterwards has to set
// its own, as kPrint does for the printer body. The outline's far edges lie at x + w and y + h:
// the kNew page ends at 13 and 14 on the grid.
void DrawPage(QPainter& p, int x, int y, int w, int h) {
  p.setBrush(Qt::white);
  p.drawRect(x, y, w, h);
}

// Works in grid units only; RegisterBar's transform places and scales the result. The brush is not
// reset here: kCut and kZoomWindow stay unfilled because the painter arrives with no brush, which
// holds as long as RegisterBar restores its state after each picture.
void DrawPicture(QPainter& p, Picture picture) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  switch (picture) {
    case kNew: DrawPage(p, 3, 1, 10, 13); break;
    case kOpen:
      p.setBrush(QColor(230, 200, 90));
      p.drawRect(1, 4, 13, 9);
      p.drawRect(1, 2, 5, 2);
      break;
    case kSave:
      p.setBrush(QColor(60, 90, 170));
      p.drawRect(1, 1, 13, 13);
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 7, 5);
      break;
    case kPrint:
      DrawPage(p, 4, 1, 8, 5);
      p.setBrush(QColor(160, 160, 160));
      p.drawRect(1, 6, 14, 6);
      // Drawn last so that the sheet coming out covers the lower part of the printer body.
      DrawPage(p, 4, 10, 8, 4);
      break;
    case kCut:
      p.drawLine(4, 1, 11, 10);
      p.drawLine(11, 1, 4, 10);
      p.drawEllipse(2, 10, 4, 4);
      p.drawEllipse(9, 10, 4, 4);
      break;
    case kCopy:
      DrawPage(p, 1, 1, 8, 10);
      DrawPage(p, 6, 4, 8, 10);
      break;
    case kPaste:
      p.setBrush(QColor(190, 150, 90));
      p.drawRect(2, 2, 11, 12);
      DrawPage(p, 6, 6, 8, 8);
      break;
    case kZoomWindow:
      p.setPen(QPen(Qt::black, 1, Qt::DashLine));
      p.drawRect(1, 1, 9, 9);
      // Back to a solid pen, otherwise the lens and its handle would be dashed like the rectangle.
      p.setPen(QPen(Qt::black, 1.5));
      p.drawEllipse(6, 6, 6, 6);
      p.drawLine(11, 11, 15, 15);
      break;
    case kRedraw: {
      p.setPen(QPen(QColor(0, 120, 0), 2));
      // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
      // arc starts at 30° and spans 280°, ending at 310°, which leaves a gap of 80° on the right.
      // Its start lies near (13, 5), under the arrowhead drawn next.
      p.drawArc(2, 2, 12, 12, 30 * 16, 280 * 16);
      p.setBrush(QColor(0, 120, 0));
      p.drawPolygon(QPolygon({QPoint(12, 1), QPoint(15, 6), QPoint(10, 6)}));
      break;
    }
    case kTooth: {
      QPainterPath tooth;
      // The right flank mirrors the left about x = 8: control points (4, 14) and (5, 6) become
      // (12, 14) and (11, 6). The path is left open, so it is filled but gets no line along the
      // foot.
      tooth.moveTo(1, 15);
      tooth.cubicTo(4, 14, 5, 6, 6, 2);
      tooth.lineTo(10, 2);
      tooth.cubicTo(11, 6, 12, 14, 15, 15);
      p.setBrush(QColor(200, 200, 200));
      p.drawPath(tooth);
      break;
    }
    case kGear: {
      p.setBrush(QColor(200, 200, 200));
      QPolygonF outline;
      // 32 points, 11.25° apart, lie in pairs on the outer and inner radius: 0 and 1 at 7.2, 2 and
      // 3 at 5.2, 4 and 5 at 7.2 again. Four points make a tooth, hence eight teeth. The largest
      // reach is 8 + 7.2 = 15.2, still inside the grid.
      for (int i = 0; i < 32; ++i) {
        const double a = i * 3.14159265358979 / 16.0;
        const double r = (i / 2) % 2 == 0 ? 7.2 : 5.2;
        outline << QPointF(8 + r * std::cos(a), 8 + r * std::sin(a));
      }
      p.drawPolygon(outline);
      p.setBrush(Qt::white);
      p.drawEllipse(QPointF(8, 8), 2, 2);
      break;
    }
    case kAbout: {
      p.setBrush(QColor(60, 90, 170));
      p.drawEllipse(1, 1, 14, 14);
      QFont font = p.font();
      // A pixel size is in grid units here and grows with the painter's scale, as the disc does.
      font.setPixelSize(11);
      font.setBold(true);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, "?");
      break;
    }
  }
}

struct Button {
  UINT command;  // 0 a separator
  // Not read for a separator; those entries name kNew just to fill the field.
  Picture picture;
};

// The order here fixes both the order of the commands and that of the pictures in the strip. Both
// bars are built from this one list, so a new button needs one entry here and one picture.
const std::vector<Button>& Buttons() {
  static const std::vector<Button> buttons = {
      {CMainFrame::ID_FILE_NEW, kNew},          {CMainFrame::ID_FILE_OPEN, kOpen},
      {ID_GEAR_FILE_SAVE, kSave},               {CGearsView::ID_FILE_PRINT, kPrint},
      {0, kNew},                                {CGearsView::ID_EDIT_CUT, kCut},
      {CGearsView::ID_EDIT_COPY, kCopy},        {CGearsView::ID_EDIT_PASTE, kPaste},
      {0, kNew},                                {CGearsView::ID_ZOOM_CURSOR, kZoomWindow},
      {CGearsView::ID_REDRAW, kRedraw},         {0, kNew},
      {CGearsView::ID_SINGLE_TOOTH, kTooth},    {CGearsView::ID_ENTIRE_GEAR, kGear},
      {0, kNew},                                {CMainFrame::ID_APP_ABOUT, kAbout},
  };
  return buttons;
}

// The command list keeps the zeros but the strip has cells for real buttons only, so the two are
// not indexed alike: Cut is entry 5 among the commands and cell 4 in the strip. The twelve buttons
// make strips of 192 × 15 and 324 × 24 pixels.
void RegisterBar(UINT id, int cx, int cy) {
  std::vector<UINT> commands;
  int count = 0;
  for (const Button& b : Buttons()) {
    commands.push_back(b.command);
    count += b.command != 0 ? 1 : 0;
  }
  QImage strip(cx * count, cy, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it is cleared before the painter draws over it.
  strip.fill(Qt::transparent);
  QPainter p(&strip);
  int cell = 0;
  for (const Button& b : Buttons()) {
    if (b.command == 0) continue;
    // Saving and restoring keeps the transform, pen, brush and font of one picture from reaching
    // the next.
    p.save();
    // The shift comes before the scale so that it counts in strip pixels. In the large bar cell 3
    // starts at 81; with the two calls swapped it would start at 81 × 27 / 16, about 137.
    p.translate(cell * cx, 0);
    // The axes scale separately, since a cell need not be square: 1.6875 by 1.5 for the large bar.
    p.scale(cx / 16.0, cy / 16.0);
    DrawPicture(p, b.picture);
    p.restore();
    ++cell;
  }
  // The painter has to finish with the strip before the image is copied into the resource.
  p.end();
  RegisterToolBarResource(id, CToolBarResource{commands, strip, cx, cy});
}

// The cursors' hot spots (the pictures in res/).
struct CursorPicture {
  // Also part of the picture's resource path: 133 is read from :/gearsui/cursor133.png.
  UINT id;
  POINT hotSpot;
};
constexpr CursorPicture kCursors[] = {{133, {16, 15}}, {134, {16, 16}}, {139, {10, 10}}};

}  // namespace

// The work sits in the initialiser of a local static, so it runs on the first call and later calls
// do nothing. In the text rows a doubled backslash keeps the \n inside the quoted text, while the
// single one ends the row.
void RegisterGearsResources() {
  static const bool registered = [] {
    // Has to precede the cursor registration, whose pictures are named by paths in this embedded
    // resource.
    InitGearsUiResources();
    RegisterGearCommandStrings();
    RegisterMenuResource(CMainFrame::IDR_MAINFRAME, BuildFrameMenu);
    RegisterMenuResource(CMainFrame::IDR_GEARTYPE, BuildDocumentMenu);
    // Registered under the frame's id, yet it also holds keys for commands that only the document
    // menu lists, such as Ctrl+S.
    RegisterAcceleratorTable(CMainFrame::IDR_MAINFRAME,
                             {{"Ctrl+N", CMainFrame::ID_FILE_NEW},
                              {"Ctrl+O", CMainFrame::ID_FILE_OPEN},
                              {"Ctrl+S", ID_GEAR_FILE_SAVE},
                              {"Ctrl+P", CGearsView::ID_FILE_PRINT},
                              {"Ctrl+C", CGearsView::ID_EDIT_COPY}});
    RegisterBar(CMainFrame::IDR_MAINFRAME, 16, 15);
    RegisterBar(CMainFrame::IDR_LARGE_BAR, 27, 24);
    for (const CursorPicture& c : kCursors)
      RegisterCursorResource(c.id, CString::Formatted(":/gearsui/cursor%u.png", c.id).GetString(), c.hotSpot);
    (void)AppStringTable().AddResource(
        "129 \"Zovor\"\n"
        "131 \"OLE Library initialization failed.\"\n"
        "32930 \"Version %s\"\n"
        "32821 \"Redraw the current view\\nRedraw\"\n"
        "32848 \"Select zoom window using the cursor\\nZoom Cursor\"\n"
        "32849 \"Zoom using the mouse pointer\\nZoom In or Out\"\n"
        "32850 \"Zoom in or out as the cursor is moved\\nZoom Dynamic\"\n"
        "32851 \"Show the entire gear\\nEntire gear\"\n"
        "32852 \"Zoom in\\nZoom In\"\n"
        "32853 \"Zoom out\\nZoom Out\"\n"
        "32854 \"Use the mouse to pan the drawing\\nPan\"\n"
        "32855 \"Show just one tooth of the gear\\nSIngle Tooth\"\n"
        "32824 \"Display a single Tooth\\nSingle Tooth\"\n");
    return true;
  }();
  (void)registered;
}

}  // namespace zovor
