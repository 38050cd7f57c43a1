/*
 * Supplies the main frame's strings, menus, accelerator keys and tool bars from code and registers
 * them under numeric ids. RegisterMainFrameResources does this once, on its first call, and has to
 * run before a frame asks for one of those ids. Menus are registered as functions that fill a
 * given bar, while tool-bar pictures are painted at registration, from the operation icons or by
 * DrawPicture. The popup tables and the per-machine lookups are plain functions that can be called
 * separately. Command numbers tie the parts together: the same number in a menu, a key table, a
 * button and a prompt means the same command.
 */
#include "MainFrameResources.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "core/StringTable.h"
#include "gui/ControlBar.h"
#include "gui/Menu.h"
#include "norvatui/MenuItems.h"
#include "views/OperationIcons.h"

namespace {

// ---------------------------------------------------------------------------
// Strings: the status panes, bar captions, messages and the prompts whose
// second line is a tool-bar button's tip.

constexpr const char kStrings[] =
    "129 \"Tessaly CAM\"\n"
    "378 \"Append\"\n"
    "379 \"Wstaw\"\n"
    "380 \"X\"\n"
    "381 \"0.0\"\n"
    "382 \"Y\"\n"
    "383 \"0.0\"\n"
    "384 \"Z\"\n"
    "385 \"0.0\"\n"
    "34336 \"Tessaly\"\n"
    "34592 \"Skrypty\"\n"
    "34593 \"Pasek narzędzi Ramki głównej\"\n"
    "34595 \"Machining Ops.\"\n"
    "34596 \"Miscellaneous Ops.\"\n"
    "34597 \"Browser\"\n"
    "34768 \"Windows error : Cannot track popup menu.\"\n"
    "34769 \"Windows error : Cannot create popup menu.\"\n"
    "57600 \"Utwórz nowy program\\nNowy\"\n"
    "57601 \"Otwórz istniejący program\\nOtwórz\"\n"
    "57603 \"Zapisz program\\nZapisz\"\n"
    "57607 \"Drukuj\\nDrukuj\"\n"
    "57634 \"Kopiuj zaznaczenie do schowka\\nKopiuj\"\n"
    "57635 \"Wytnij zaznaczenie do schowka\\nWytnij\"\n"
    "57637 \"Wklej ze schowka\\nWklej\"\n"
    "32888 \"Uruchom program\\nUruchom\"\n"
    "32887 \"Resetuj obrabiarkę\\nResetuj\"\n"
    "32892 \"Zatrzymaj program\\nZatrzymaj\"\n"
    "32885 \"Post Process\\nPost Process\"\n"
    "32889 \"Symulacja obrabiarki 3D\\nSymulacja\"\n"
    "33189 \"Wybierz widok ISO\\nWidok ISO\"\n"
    "33222 \"Select plan (XY) view\\nPlan View\"\n"
    "33226 \"Kliknij myszką i przeciągnij, aby powiększyć\\nPowiększ\"\n"
    "33229 \"Scale the view to fit the drawing\\nFit view\"\n"
    "33232 \"Scale the view to fit the previous image\\nPrevious\"\n"
    "33234 \"Wybierz widok z przodu (ZX)\\nWidok z przodu\"\n"
    "33235 \"Select End (ZY) view\\nEnd view\"\n"
    "32930 \"Strona internetowa Corvane\\nStrona internetowa\"\n"
    "32934 \"Menu wizualne\\nMenu wizualne\"\n"
    "32784 \"Addins\"\n"
    "33705 \"Cannot execute\\n\\\"%1\\\"\\nThe file is missing.\"\n"
    "33872 \"&Pomoc\"\n"
    "33890 \"Tutorial\"\n"
    "33968 \"&Obróbka\"\n"
    "34043 \"\\\"Wybrany język będzie obowiązywać przy następnym uruchomieniu programu.\\\"\"\n"
    "34599 \"&Narzędzia\"\n"
    "33171 \"Pokaż lub ukryj paski narzędzi\\nPaski narzędzi\"\n"
    "33173 \"Duże ikony paska narzędzi\\nDuże ikony\"\n"
    "33191 \"Select the user interface language\\nLanguage\"\n"
    "33193 \"Show or hide the Misc. Ops toolbar\\nMisc.Ops ToolBar\"\n"
    "33195 \"Show or hide the Operations toolbar\\nOps ToolBar\"\n"
    "33207 \"Enables use of tabbed toolbars to save screen clutter\\nTabbed Toolbars\"\n"
    "33209 \"Show or hide the browser toolbar\\nBrowser Bar\"\n"
    "33210 \"Dostosuj oddzielnnie każdy pasek narzędzi\\nDostosuj\"\n"
    "33212 \"Show or hide the VBScript macro toolbar\\nMacro toolbar\"\n"
    "59392 \"Pokaż lub Ukryj paski narzędzi (kliknij prawym przyciskiem myszy, aby dostosować)\\nPaski narzędzi\"\n";

// ---------------------------------------------------------------------------
// Menus

using Item = CMenuItemText;

// A list at namespace scope keeps its items for the whole run of the program, so the function
// registered for menu 356 can read them whenever it is called. An item with command 0 and no text
// parts two groups.
const std::initializer_list<Item> kRunItems = {
    {32881, "Szybciej"}, {32891, "Wolniej"}, {0, ""}, {32890, "Po&jedynczy krok"}, {32884, "P&auza"},
    {0, ""}, {32889, "Symulacja obrabiarki 3D"}, {32885, "&Post Process ..."}};

// Registered as menu 360 in the same way as the run items.
const std::initializer_list<Item> kZoomItems = {
    {33227, "Ścieżka &frezu"}, {33229, "Rysunek"}, {33229, "Zakres"}, {33232, "&Poprzedni"}, {33233, "&Wybór"},
    {0, ""}, {33225, "Powiększ kursorem"}, {33224, "Powiększ +"}, {33223, "Pomniejsz -"}};

// The tool bars, tips and language items of both View menus.
void AppendBarItems(CMenu& view) {
  // Builds the tool-bar popup first and then hangs it on the given View menu, with a separator
  // before it. The caller therefore adds its own items first and calls this last.
  CMenu bars;
  bars.CreatePopupMenu();
  AppendMenuItems(bars, {{59392, "Główny"},
                         {33195, "Obróbka"},
                         {33193, "Różne"},
                         {33212, "Skrypty"},
                         {33209, "Przeglądarka"},
                         {0, ""},
                         {33168, "Pokaż wszystkie"},
                         {33171, "Paski narzędzi"},
                         {33173, "Duże ikony paska narzędzi"},
                         {33207, "Paski z zakładkami"},
                         {0, ""},
                         {33210, "Dostosuj..."}});
  view.AppendMenu(MF_SEPARATOR);
  view.AppendMenu(MF_POPUP, &bars, "Paski narzędzi");
  AppendMenuItems(view, {{33220, "Podpow&iedzi"}, {33191, "Język..."}});
}

// Fills the bar registered as 129. It offers no command for saving, closing or printing a program;
// those are in BuildDocumentMenu.
void BuildFrameMenu(CMenu& bar) {
  AppendMenuPopup(bar, "&Plik",
              {{57600, "&Nowy\tCtrl+N"},
               {57601, "&Otwórz...\tCtrl+O"},
               {32908, "Otwórz przykłady ..."},
               {0, ""},
               {32902, "Importuj geometrię z..."},
               {32903, "Importuj z pliku XML..."},
               {0, ""},
               {57606, "Ustawienia &wydruku..."},
               {0, ""},
               {57616, "Ostatnio używany plik"},
               {0, ""},
               {57665, "&Zakończ"}});
  // This popup is put together by hand, not with AppendMenuPopup, because it holds a submenu of
  // its own and takes the shared bar items before it is attached.
  CMenu view;
  view.CreatePopupMenu();
  AppendMenuItems(view, {{33196, "&Opcje ..."}, {33200, "Preferencje..."}});
  CMenu display;
  display.CreatePopupMenu();
  AppendMenuItems(display, {{33174, "Posuwy &i Obroty"}, {33175, "Zmienne użytkownika"}, {33176, "Menu wizualne"}});
  view.AppendMenu(MF_POPUP, &display, "Opcje wyświetlania");
  view.AppendMenu(MF_STRING, 33205, "Wyświetlanie Wizualne");
  AppendBarItems(view);
  bar.AppendMenu(MF_POPUP, &view, "&Widok");
  AppendMenuPopup(bar, "&Pomoc",
              {{32929, "&Tematy pomocy"}, {57664, "&O programie..."}, {0, ""}, {32930, "Strona internetowa Corvane"}});
}

// Fills the bar registered as 130. The key after a tab is just text shown to the user. The key
// itself works through the accelerator table in RegisterMainFrameResources, so both have to be
// changed together: F5 beside 32888 here is matched by F5 with 32888 there.
void BuildDocumentMenu(CMenu& bar) {
  AppendMenuPopup(bar, "&Plik",
              {{57600, "&Nowy\tCtrl+N"},
               {57601, "&Otwórz...\tCtrl+O"},
               {57602, "Za&mknij"},
               {57603, "&Zapisz\tCtrl+S"},
               {57604, "Zapisz &jako..."},
               {0, ""},
               {32902, "Importuj geometrię z..."},
               {32903, "Importuj z pliku XML..."},
               {32900, "Geometria do pliku XML"},
               {0, ""},
               {57607, "&Drukuj...\tCtrl+P"},
               {57606, "Ustawienia &wydruku..."},
               {0, ""},
               {57616, "Ostatnio używany plik"},
               {0, ""},
               {57665, "&Zakończ"}});
  AppendMenuPopup(bar, "&Edycja",
              {{57643, "&Cofnij\tCtrl+Z"},
               {0, ""},
               {57635, "Wy&tnij\tCtrl+X"},
               {57634, "&Kopiuj\tCtrl+C"},
               {57637, "&Wklej\tCtrl+V"},
               {0, ""},
               {57642, "Zaznacz &wszystko\tCtrl+A"}});
  AppendMenuPopup(bar, "&Widok",
              {{33227, "Ścieżka &frezu"},
               {33229, "Rysunek"},
               {33232, "&Poprzedni"},
               {33233, "&Wybór"},
               {33225, "Powiększ kursorem"},
               {0, ""},
               {33222, "Widok XY"},
               {33234, "Widok ZX"},
               {33235, "Widok ZY"},
               {33189, "Widok ISO"},
               {0, ""},
               {33202, "Odśwież\tCtrl+D"},
               {33196, "&Opcje ..."},
               {33200, "Preferencje..."},
               {33205, "Wyświetlanie Wizualne"}});
  // Finds the View menu as the last one added so far: after three popups the count is 3 and the
  // index is 2. The call must stay directly after that popup, or the items would land in another
  // menu.
  AppendBarItems(*bar.GetSubMenu(bar.GetMenuItemCount() - 1));
  AppendMenuPopup(bar, "U&stawienia",
              {{32875, "Typ &maszyny ..."},
               {33073, "&Półfabrykat ..."},
               {0, ""},
               {33076, "Wczytaj ustawienia..."},
               {33082, "Zapisz ustawienia..."}});
  // The tools and machining menus are filled for the machine kind.
  AppendMenuPopup(bar, "&Narzędzia", {});
  AppendMenuPopup(bar, "&Obróbka", {});
  // Also starts without items, and takes its place here so that it stands between the machining
  // and run menus.
  AppendMenuPopup(bar, "M&akra", {});
  AppendMenuPopup(bar, "W&ykonaj",
              {{32888, "&Uruchom program\tF5"},
               {32890, "Po&jedynczy krok\tCtrl+F5"},
               {32884, "P&auza\tCtrl+Shift+F5"},
               {32892, "&Zatrzymaj program\tAlt+F5"},
               {32887, "R&esetuj\tShift+F5"},
               {0, ""},
               {32881, "Szybciej\tF9"},
               {32891, "Wolniej\tF8"},
               {0, ""},
               {32885, "&Post Process ...\tF7"},
               {32889, "Symulacja obrabiarki 3D\tCtrl+F7"}});
  AppendMenuPopup(bar, "&Okno", {{57650, "&Nowe okno"}, {57651, "&Kaskadowo"}, {57652, "&Sąsiadująco"}});
  AppendMenuPopup(bar, "&Pomoc",
              {{32929, "&Tematy pomocy"}, {32934, "Menu wizualne"}, {57664, "&O programie..."}, {0, ""},
               {32930, "Strona internetowa Corvane"}});
}

// Makes a bar with a single popup; the lambdas for menus 356 and 360 supply its text and items.
void BuildDropDown(CMenu& bar, const char* text, const std::initializer_list<Item>& items) {
  AppendMenuPopup(bar, text, items);
}

// ---------------------------------------------------------------------------
// Tool-bar pictures: 16 × 16 (small) and 24 × 24 (large), drawn on a
// transparent strip.

constexpr int kSmall = 16;
// One and a half times kSmall. Pictures are drawn at 16 pixels and scaled up, so the coordinates
// in the drawing code refer to a 16 × 16 cell at both sizes.
constexpr int kLarge = 24;

// A picture is an operation icon (index 0 and up) or one drawn here.
enum Picture : int {
  // Values here must stay below zero, since Strip takes zero and above as a cell of the icon
  // strip. A new picture needs its own value and a case in DrawPicture.
  kNew = -1,
  kOpen = -2,
  kSave = -3,
  kCut = -4,
  kCopy = -5,
  kPaste = -6,
  kPrint = -7,
  kRun = -8,
  kStop = -9,
  kReset = -10,
  kZoom = -11,
  kFit = -12,
  kPrevious = -13,
  kPlanXY = -14,
  kPlanZX = -15,
  kPlanZY = -16,
  kPost = -17,
  kSimulate = -18,
  kArc = -19,
  kHelp = -20,
  kWeb = -21,
};

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 250);
const QColor kBlue(30, 80, 190);
const QColor kGreen(20, 150, 40);
const QColor kRed(200, 30, 30);
const QColor kYellow(235, 190, 60);

// Draws a sheet with its top right corner cut off by 4 pixels. For x 3, y 1, width 10 and height
// 14 the cut runs from (9, 1) to (13, 5). The sheet is filled, so it covers what was painted under
// it.
void Page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawPolygon(QPolygon({QPoint(x, y), QPoint(x + w - 4, y), QPoint(x + w, y + 4), QPoint(x + w, y + h),
                          QPoint(x, y + h)}));
  // These two lines close the cut corner into a small triangle, which reads as a fold.
  p.drawLine(x + w - 4, y, x + w - 4, y + 4);
  p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

// Draws two axes from a shared origin at (3, 13), to the right and upwards, with a letter near
// each end. The caller picks the letters, so the three plane views share one drawing.
void Axes(QPainter& p, const char* horizontal, const char* vertical) {
  p.setPen(QPen(kInk, 1));
  p.drawLine(3, 13, 14, 13);
  p.drawLine(3, 13, 3, 2);
  p.setPen(kBlue);
  QFont font("Liberation Sans");
  font.setPixelSize(7);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRect(8, 6, 8, 7), Qt::AlignCenter, horizontal);
  p.drawText(QRect(4, 0, 8, 7), Qt::AlignCenter, vertical);
}

// Paints one picture into a cell whose top left corner is the painter's origin. It changes pen,
// brush, font and render hint and leaves them so; Strip saves and restores the painter around the
// call.
void DrawPicture(QPainter& p, int picture) {
  p.setRenderHint(QPainter::Antialiasing, true);
  switch (picture) {
    case kNew: Page(p, 3, 1, 10, 14); break;
    case kOpen:
      // Shapes are painted from back to front: the folder's back first, then the lighter front
      // flap over it.
      p.setPen(QColor(150, 110, 20));
      p.setBrush(kYellow);
      p.drawRect(1, 4, 12, 10);
      p.setBrush(QColor(250, 215, 110));
      p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
      break;
    case kSave:
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawRect(1, 1, 14, 14);
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 8, 5);
      p.setBrush(QColor(200, 200, 200));
      p.drawRect(4, 9, 8, 6);
      break;
    case kCut:
      p.setPen(QPen(kInk, 1.2));
      p.drawLine(5, 1, 10, 10);
      p.drawLine(11, 1, 6, 10);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(5, 12.5), 2.5, 2.5);
      p.drawEllipse(QPointF(11, 12.5), 2.5, 2.5);
      break;
    case kCopy:
      Page(p, 1, 1, 9, 10);
      // The second sheet is filled and overlaps the first, which puts it in front. Swapping the
      // calls would swap the sheets.
      Page(p, 6, 5, 9, 10);
      break;
    case kPaste:
      p.setPen(QColor(120, 80, 20));
      p.setBrush(QColor(190, 140, 70));
      p.drawRect(1, 2, 11, 13);
      p.setBrush(QColor(160, 160, 160));
      p.drawRect(4, 1, 5, 3);
      Page(p, 7, 6, 8, 9);
      break;
    case kPrint:
      Page(p, 4, 1, 8, 6);
      p.setPen(kInk);
      p.setBrush(QColor(190, 190, 190));
      p.drawRect(1, 7, 14, 6);
      p.setBrush(Qt::white);
      p.drawRect(4, 11, 8, 4);
      break;
    case kRun:
      p.setPen(QColor(10, 100, 20));
      p.setBrush(kGreen);
      p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(14, 8), QPoint(4, 14)}));
      break;
    case kStop:
      p.setPen(QColor(120, 10, 10));
      p.setBrush(kRed);
      p.drawRect(3, 3, 10, 10);
      break;
    case kReset: {
      p.setPen(QPen(kBlue, 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. This arc
      // starts at 90°, the top, and covers 270°, so the top right quarter stays open. The
      // arrowhead below sits on the start of the arc at (8, 3) and points right into the gap.
      p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      p.drawPolygon(QPolygon({QPoint(8, 0), QPoint(12, 3), QPoint(8, 6)}));
      break;
    }
    case kZoom:
    case kFit:
    case kPrevious:
      // The three view pictures share the magnifier. The dashed frame of kFit has to be painted
      // before it, so that the lens lies over the frame.
      if (picture == kFit) {
        p.setPen(QPen(kGreen, 1, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(0, 0, 15, 15);
      }
      p.setPen(QPen(kInk, 1.5));
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
      p.setPen(QPen(QColor(120, 70, 20), 2.5));
      p.drawLine(10, 10, 14, 14);
      // The left arrow of kPrevious is painted after the lens, whose fill would otherwise hide it.
      if (picture == kPrevious) {
        p.setPen(QPen(kBlue, 1.5));
        p.drawLine(4, 6, 9, 6);
        p.drawLine(4, 6, 6, 4);
        p.drawLine(4, 6, 6, 8);
      }
      break;
    case kPlanXY: Axes(p, "X", "Y"); break;
    case kPlanZX: Axes(p, "Z", "X"); break;
    case kPlanZY: Axes(p, "Z", "Y"); break;
    // The braces are needed because a QFont is declared in this case: C++ does not let a switch
    // jump past an initialised variable into a later case of the same scope.
    case kPost: {
      Page(p, 2, 1, 11, 14);
      p.setPen(kBlue);
      QFont font("Liberation Sans");
      font.setPixelSize(8);
      font.setBold(true);
      p.setFont(font);
      p.drawText(QRect(2, 4, 11, 10), Qt::AlignCenter, "G1");
      break;
    }
    case kSimulate:
      p.setPen(kInk);
      p.setBrush(QColor(170, 170, 180));
      // The table comes first as a flat diamond, then the spindle block above it. The green line
      // joins the block's lower edge at y 8 to the table's middle at y 11.
      p.drawPolygon(QPolygon({QPoint(1, 11), QPoint(8, 14), QPoint(15, 11), QPoint(8, 8)}));
      p.setBrush(QColor(110, 120, 140));
      p.drawRect(6, 1, 4, 7);
      p.setPen(kGreen);
      p.drawLine(8, 8, 8, 11);
      break;
    case kArc:
      p.setPen(QPen(kBlue, 2));
      p.setBrush(Qt::NoBrush);
      // The rectangle is centred on (9, 13), and the quarter from 90° to 180° runs from the top at
      // (9, 4) to the left at (2, 13). The rectangle reaches past the cell, but the part that is
      // drawn stays inside. The small circle below marks the centre.
      p.drawArc(QRectF(2, 4, 14, 18), 90 * 16, 90 * 16);
      p.setPen(QPen(kInk, 1));
      p.drawEllipse(QPointF(9, 13), 1, 1);
      break;
    case kHelp:
    // Both pictures start from the same disc. The web one adds a narrow ellipse and a level line
    // to make a globe, the help one a question mark.
    case kWeb: {
      p.setPen(kBlue);
      p.setBrush(picture == kHelp ? QColor(220, 235, 255) : QColor(190, 230, 200));
      p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
      if (picture == kWeb) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 8), 3, 6.5);
        p.drawLine(2, 8, 14, 8);
      } else {
        QFont font("Liberation Sans");
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(1, 1, 14, 14), Qt::AlignCenter, "?");
      }
      break;
    }
    // A number without a case leaves the cell transparent instead of failing.
    default: break;
  }
}

// One entry of a tool bar. For a separator the picture field has no effect, although 0 would be a
// valid icon index, because Strip skips entries with command 0 before it looks at the picture.
struct Button {
  UINT command;  // 0 a separator (no picture)
  int picture;
};

// The strip of the buttons' pictures at the size.
QImage Strip(const std::vector<Button>& buttons, int size) {
  // The icon strip is drawn and converted once and then shared by later calls, since RegisterBar
  // calls this function twice for each bar. The format with an alpha channel is needed for the
  // loop below, which turns pure white into transparent. Shades close to white are kept.
  static const QImage icons = [] {
    QImage strip = DrawOperationIcons().convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < strip.height(); ++y)
      for (int x = 0; x < strip.width(); ++x)
        if (strip.pixel(x, y) == white) strip.setPixel(x, y, 0);
    return strip;
  }();
  // The width comes from the buttons with a command, not from the length of the list. The main bar
  // has 24 entries, 6 of them separators, so its small strip holds 18 pictures and is 288 × 16.
  int count = 0;
  for (const Button& b : buttons) count += b.command != 0 ? 1 : 0;
  QImage small(kSmall * count, kSmall, QImage::Format_ARGB32);
  // A new QImage holds undefined pixels, so it has to be cleared before the partly covered cells
  // are painted.
  small.fill(Qt::transparent);
  {
    // The inner block ends the painter before the image is returned or scaled.
    QPainter p(&small);
    int cell = 0;
    for (const Button& b : buttons) {
      // A separator does not move the cell on. In the main bar the fourth entry is a separator, so
      // the cut button, fifth in the list, gets cell 3 at x 48.
      if (b.command == 0) continue;
      if (b.picture >= 0) {
        // Copies one square cell out of the icon strip: picture 5 is taken from x 80.
        p.drawImage(cell * kSmall, 0, icons, b.picture * kSmall, 0, kSmall, kSmall);
      } else {
        // Without the save and restore the translations would add up from cell to cell, and pens,
        // fonts and the clip would leak into the next picture.
        p.save();
        p.translate(cell * kSmall, 0);
        // The clip is set after the move, so it is relative to the cell and keeps wide pens and
        // smoothed edges out of the neighbouring pictures.
        p.setClipRect(0, 0, kSmall, kSmall);
        DrawPicture(p, b.picture);
        p.restore();
      }
      ++cell;
    }
  }
  if (size == kSmall) return small;
  // Width and height both grow by 1.5, so ignoring the aspect ratio distorts nothing: 288 × 16
  // becomes 432 × 24.
  return small.scaled(kLarge * count, kLarge, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Registers one button list under two ids, once for each picture size. The command list keeps the
// zeros of the separators while the picture strip leaves them out, so a reader of the resource
// must count pictures by non-zero commands.
void RegisterBar(UINT small, UINT large, const std::vector<Button>& buttons) {
  std::vector<UINT> commands;
  for (const Button& b : buttons) commands.push_back(b.command);
  RegisterToolBarResource(small, CToolBarResource{commands, Strip(buttons, kSmall), kSmall, kSmall});
  RegisterToolBarResource(large, CToolBarResource{commands, Strip(buttons, kLarge), kLarge, kLarge});
}

// The ids used here are the ones MachineBarsOf gives out, apart from the pair 363 and 364.
// Changing one means changing that table as well.
void RegisterToolBars() {
  const std::vector<Button> mainBar = {
      {57600, kNew},   {57601, kOpen},  {57603, kSave},     {0, 0},         {57635, kCut},      {57634, kCopy},
      {57637, kPaste}, {0, 0},          {57607, kPrint},    {0, 0},         {32888, kRun},      {32892, kStop},
      {32887, kReset}, {0, 0},          {33226, kZoom},     {33229, kFit},  {33232, kPrevious}, {0, 0},
      {33222, kPlanXY}, {33234, kPlanZX}, {33235, kPlanZY}, {0, 0},        {32885, kPost},     {32889, kSimulate}};
  // The same buttons are registered twice because machine kinds 1 and 2 have their own main-bar
  // ids.
  RegisterBar(352, 353, mainBar);
  RegisterBar(354, 355, mainBar);
  // These two bars, 366 and 368, hold the commands of the milling table in MachiningMenuTable, in
  // the same order. The menu's separator falls where the first bar ends, after 15 commands.
  RegisterBar(366, 367,
              {{32990, 2},
               {32988, kArc},
               {32995, 3},
               {32982, 4},
               {33005, 42},
               {32985, 22},
               {32989, 5},
               {32978, 43},
               {32976, 6},
               {32996, 7},
               {33001, 44},
               {32993, 8},
               {33006, 9},
               {32983, 10},
               {32981, 11}});
  RegisterBar(368, 369,
              {{32979, 12},
               {33003, 13},
               {33002, 14},
               {32986, 15},
               {32977, 16},
               {32992, 17},
               {32999, 20},
               {32991, 46},
               {32998, 18},
               {32994, 45},
               {33004, 19},
               {32997, 21},
               {32987, 37},
               {32984, 40}});
  // Bars 372 and 374 follow the turning table in the same way, split after 10 commands. Command
  // 32988 is shared with milling; the other commands have their own numbers, even where the
  // picture is the same, as with icon 2 for 32990 and 33147.
  RegisterBar(372, 373,
              {{33147, 2},
               {32988, kArc},
               {33142, 4},
               {33162, 27},
               {33144, 28},
               {33148, 29},
               {33161, 30},
               {33153, 26},
               {33155, 31},
               {33151, 32}});
  // Icon indices may repeat between bars: icon 12 serves 33139 here and 32979 on bar 368.
  RegisterBar(374, 375,
              {{33138, 33},
               {33160, 38},
               {33136, 34},
               {33139, 12},
               {33158, 13},
               {33157, 35},
               {33145, 15},
               {33150, 36},
               {33137, 16},
               {33149, 17},
               {33154, 18},
               {33159, 19},
               {33152, 21},
               {33146, 37},
               {33143, 40}});
  RegisterBar(363, 364, {{32934, kHelp}, {32930, kWeb}});
}

}  // namespace

// Safe to call repeatedly: the static flag is set by a lambda that runs on the first call, and
// later calls do nothing more.
void RegisterMainFrameResources() {
  static const bool registered = [] {
    (void)AppStringTable().AddResource(kStrings);
    RegisterMenuResource(129, BuildFrameMenu);
    RegisterMenuResource(130, BuildDocumentMenu);
    // The lambda adapts BuildDropDown to the form RegisterMenuResource takes, a function of the
    // bar alone.
    RegisterMenuResource(356, [](CMenu& bar) { BuildDropDown(bar, "Wykonaj", kRunItems); });
    RegisterMenuResource(360, [](CMenu& bar) { BuildDropDown(bar, "Powięks&z", kZoomItems); });
    // Several commands have two keys: Ctrl+C and Ctrl+Ins both send 57634, and Ctrl+Z and
    // Alt+Backspace both send 57643. A key must appear once in the table, while a command may
    // repeat. Menus 129 and 130 have their own ids, but this is the one key table registered here.
    RegisterAcceleratorTable(
        129, {{"F1", 57670},           {"Shift+F1", 57669},      {"F3", 57640},         {"F5", 32888},
              {"Ctrl+F5", 32890},      {"Shift+F5", 32887},      {"Alt+F5", 32892},     {"Ctrl+Shift+F5", 32884},
              {"F6", 57680},           {"Shift+F6", 57681},      {"F7", 32885},         {"Ctrl+F7", 32889},
              {"F8", 32891},           {"Ctrl+F8", 32882},       {"Alt+F8", 32893},     {"F9", 32881},
              {"Ctrl+F9", 32883},      {"Alt+F9", 32894},        {"Ctrl+N", 57600},     {"Ctrl+O", 57601},
              {"Ctrl+S", 57603},       {"Ctrl+P", 57607},        {"Ctrl+C", 57634},     {"Ctrl+Ins", 57634},
              {"Ctrl+X", 57635},       {"Shift+Del", 57635},     {"Ctrl+V", 57637},     {"Shift+Ins", 57637},
              {"Ctrl+H", 57641},       {"Ctrl+A", 57642},        {"Ctrl+Z", 57643},     {"Alt+Backspace", 57643},
              {"Ctrl+D", 33202}});
    RegisterToolBars();
    return true;
  }();
  (void)registered;
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference. The same goes for the other table functions below.
const std::vector<CPopupItem>& DigitiseMenuTable() {
  static const std::vector<CPopupItem> table = {
      {32851, "Tryb &frezowania"}, {32849, "Tryb &wiercenia"}, {32852, "XY move"}, {32855, "X move"},
      {32856, "Y move"},           {32857, "Z move"},          {32850, "Erase last"}, {32854, "Replay"},
      {32853, "Zamknij"}};
  return table;
}

const std::vector<CPopupItem>& ViewMenuTable() {
  static const std::vector<CPopupItem> table = {
      {33225, "Powiększ kursorem"}, {33228, "Powiększ dynamicznie"}, {33231, "Przesuń"}, {33229, "Zoom extent"},
      {0, ""},                      {33189, "Widok Iso"},            {33222, "View plan"}, {33234, "Widok ZX"},
      {33235, "Widok ZY"}};
  return table;
}

// ---------------------------------------------------------------------------
// The machining and tools menus of each machine kind

const std::vector<CPopupItem>& MachiningMenuTable(int kind) {
  // A command added here belongs on bar 366 or 368 too if it is to have a button, in the matching
  // position on its side of the separator.
  static const std::vector<CPopupItem> milling = {
      {32990, "&Idź do ..."},          {32988, "Ł&uk do ..."},         {32995, "&Szyk ..."},
      {32982, "&Cykle stałe ..."},     {33005, "Frezowanie &gwintu ..."}, {32985, "Frezowanie &czołowe ..."},
      {32989, "Go&round ..."},         {32978, "&Fazowanie"},          {32976, "&AreaClear ..."},
      {32996, "K&ieszeń ..."},         {33001, "&Kanałek ..."},        {32993, "&Połącz ..."},
      {33006, "Profil &Z ..."},        {32983, "Graw&erowanie ..."},   {32981, "&Digitise ..."},
      {0, ""},                         {32979, "Chło&dziwo ..."},      {33003, "&Stop ..."},
      {33002, "Wrzeciono ..."},        {32986, "&Posuw"},              {32977, "Pomiń &Blok ..."},
      {32992, "&Wstaw ..."},           {32999, "Oś obrotowa"},         {32991, "Indeksowana oś obrotowa ..."},
      {32998, "Powtórz ..."},          {32994, "Lustrzane odbicie ..."}, {33004, "Pod&program ..."},
      {32997, "Funkcja PP ..."},       {32987, "Fixture offset ..."},  {32984, "E&xternal command ..."}};
  static const std::vector<CPopupItem> turning = {
      {33147, "&Idź do ..."},          {32988, "Ł&uk do ..."},         {33142, "Drill ..."},
      {33162, "&Toczenie ..."},        {33144, "&Planowanie ..."},     {33148, "&Toczenie Rowków ..."},
      {33161, "T&repan ..."},          {33153, "Toczenie &profilowe ..."}, {33155, "Thread&cut ..."},
      {33151, "P&artoff ..."},         {0, ""},                        {33138, "Chuck ..."},
      {33160, "Koni&k"},               {33136, "Barfeed ..."},         {33139, "Chłodziwo ..."},
      {33158, "&Stop ..."},            {33157, "Wrzeciono ..."},       {33145, "&Posuw"},
      {33150, "Chwytak części ..."},   {33137, "Pomiń &Blok ..."},     {33149, "&Wstaw ..."},
      {33154, "Powtórz ..."},          {33159, "Podprogram ..."},      {33152, "Funkcja PP ..."},
      {33146, "Fixture offset ..."},   {33143, "&External command ..."}};
  static const std::vector<CPopupItem> none;
  // Kinds other than 1 and 2 get the empty table, so callers receive a valid reference for every
  // number. With kind 3, for example, there is simply nothing to add to the menu.
  return kind == 1 ? milling : kind == 2 ? turning : none;
}

const std::vector<CPopupItem>& ToolsMenuTable(int kind) {
  static const std::vector<CPopupItem> milling = {
      {32980, "Zde&finiuj narzędzie ..."}, {33000, "&Wybierz narzędzie ..."}, {0, ""},
      {33121, "Wczytaj plik narzędzia..."}, {33122, "Zapi&sz plik narzędzia ..."}, {0, ""},
      {33080, "Przenumeruj narzędzia"},  {0, ""},                            {34790, "&Importuj obraz narzędzia..."}};
  // The turning table is a copy of the milling one with its first two entries replaced, so the
  // file, renumber and image commands stay common to both. The replacement goes by position: the
  // define and select entries must remain at 0 and 1 in the milling table. The lambda needs no
  // capture because milling is static.
  static const std::vector<CPopupItem> turning = [] {
    std::vector<CPopupItem> table = milling;
    table[0] = {33141, "Z&definiuj narzędzie ..."};
    table[1] = {33156, "&Wybierz narzędzie ..."};
    return table;
  }();
  static const std::vector<CPopupItem> none;
  return kind == 1 ? milling : kind == 2 ? turning : none;
}

// Looks up the tool-bar ids of a machine kind. The first number of a row is the kind compared
// below. The others are ids registered in RegisterToolBars, in pairs of small and large: for kind
// 1 they are 366 and 367, 368 and 369, then 352 and 353 for the main bar. A row of zeros means
// that the kind has no such bars.
MachineBarResources MachineBarsOf(int kind) {
  static constexpr MachineBarResources kRows[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {1, 366, 367, 368, 369, 352, 353},
      {2, 372, 373, 374, 375, 354, 355},
      {3, 0, 0, 0, 0, 0, 0},
  };
  for (const MachineBarResources& row : kRows)
    if (row.kind == kind) return row;
  // An unknown kind is handed back with zero ids, just like the rows for 0 and 3, so a caller
  // tests the ids and not the kind. Asking for 9 gives 9 followed by six zeros.
  return MachineBarResources{kind, 0, 0, 0, 0, 0, 0};
}
