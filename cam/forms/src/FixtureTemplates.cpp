// The templates of the work-group and fixture-offset dialogs, the repeat
// sheet's pages, and the rename, tool renumbering and rotary axis dialogs:
// each control by its id, text and box (left, top, width, height in
// pixels). The report lists (1066 of the work groups and of the tool
// renumbering) are made by their windows over the space left for them.
#include <initializer_list>

#include "forms/RepeatForms.h"
#include "forms/WorkGroupForms.h"
#include "TemplateParts.h"

namespace {

using namespace templateparts;

// OK and Cancel at the bottom right.
DlgTemplate Dialog(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  // The caller's controls go in first and the two buttons after them. In a 460 by 330 dialog OK
  // covers 264..354 across and Cancel 360..450, both from 292 to 320 down, which leaves a margin
  // of 10 pixels. Controls should therefore end above cy - 38 or stay left of cx - 196.
  DlgTemplate t = Page(id, caption, cx, cy, items);
  // The group start keeps OK out of a radio group that the caller's last controls may have opened.
  t.items.push_back(Ctl(DlgItemKind::DefButton, IDOK, "OK", cx - 196, cy - 38, 90, 28, kGroupStart));
  t.items.push_back(Ctl(DlgItemKind::Button, IDCANCEL, "Anuluj", cx - 100, cy - 38, 90, 28));
  return t;
}

// The X, Y, Z fields of a point under a frame.
void AddPoint(DlgTemplate& t, const char* frame, int x, int y, UINT first) {
  // Uses three consecutive ids from first on, so the caller has to keep first + 1 and first + 2
  // free in the same dialog.
  t.items.push_back(Frame(frame, x, y, 200, 118));
  const char* axes[] = {"X", "Y", "Z"};
  // Rows are 30 pixels apart, and labels sit 2 pixels lower than their fields to line up with the
  // text. With y = 76 the fields start at 98, 128 and 158, and with first = 1053 they get the ids
  // 1053, 1054 and 1055.
  for (int i = 0; i < 3; ++i) {
    t.items.push_back(Text(axes[i], x + 14, y + 24 + 30 * i, 20));
    t.items.push_back(Field(first + i, x + 40, y + 22 + 30 * i, 146));
  }
}

}  // namespace

std::vector<DlgTemplate> WorkGroupTemplates() {
  // Built with Page and not Dialog because it has a lone OK button and no Cancel. The button
  // column starts at 444, to the right of the list area.
  std::vector<DlgTemplate> templates;
  // The list of work groups: the list is made over 10..430 x 10..290.
  DlgTemplate groups = Page(IDD_WORK_GROUPS, "Work groups / fixture offsets", 620, 300,
                            {Press(1008, "Dodaj", 444, 10, 166), Press(1016, "Usuń", 444, 46, 166),
                             Press(1017, "Edytuj", 444, 82, 166), Press(1018, "Remove Group Members", 444, 118, 166)});
  // Ends at 262 + 28 = 290, level with the bottom of the list area.
  groups.items.push_back(Ctl(DlgItemKind::DefButton, IDOK, "OK", 444, 262, 166, 28, kGroupStart));
  templates.push_back(groups);

  // The two lists span 10..230 and 370..590, and the four move buttons fill 236..364 between them.
  // The name field has the id 1056, the first one free after the three that AddPoint takes below.
  DlgTemplate edit = Dialog(
      IDD_WORK_GROUP_EDIT, "Define Work Group", 600, 460,
      {Text("Work group name", 10, 12, 250), Field(1056, 270, 10, 310),
       Text("Work group fixture offset number", 10, 44, 250), Field(1042, 270, 42, 120), Spin(1093, 390, 42),
       Text("Wybierz z", 10, 200, 200), List(1066, 10, 224, 220, 180), Text("Current members", 370, 200, 200),
       List(1067, 370, 224, 220, 180), Press(1008, "Dodaj >>", 236, 230, 128), Press(1016, "<< Usuń", 236, 266, 128),
       Press(1017, "Dodaj wszystkie >>", 236, 302, 128), Press(1018, "<< Wyczyść", 236, 338, 128),
       Box(1024, "Adjust Group members XY position", 240, 76, 340, 44)});
  // The frame covers 76..194 down, just above the list captions at 200.
  AddPoint(edit, "Nominalny punkt początkowy", 10, 76, 1053);
  templates.push_back(edit);

  // Two options share the dialog: the combo 1035 belongs to the first, and the register field 1042
  // with its spin 1093 to the second. Each is indented under its option.
  DlgTemplate origin = Dialog(
      IDD_FIXTURE_OFFSET, "Fixture offset", 460, 330,
      {Option(1075, "Use offset register from this workgroup", 10, 10, 430, true),
       Ctl(DlgItemKind::ComboList, 1035, "", 30, 36, 300, 24), Option(1083, "Use this offset register", 10, 72, 430),
       Text("Offset register", 30, 104, 140), Field(1042, 180, 102, 100), Spin(1093, 280, 102)});
  // The empty text gives a frame without a title.
  AddPoint(origin, "", 30, 136, 1053);
  templates.push_back(origin);

  // The X, Y and Z fields have the ids 1042, 1053 and 1054, which are not consecutive, so AddPoint
  // cannot lay them out. Here 1055 is the read-only line at the top, not a Z field. The mouse
  // button starts disabled and has to be enabled before it can be clicked; BS_MULTILINE lets its
  // long caption wrap.
  templates.push_back(Dialog(
      IDD_LOCAL_ORIGIN, "XML ", 460, 240,
      {Field(1055, 10, 10, 440, 24, kTabStop | ES_READONLY), Text("X", 10, 48, 20), Field(1042, 36, 46, 120),
       Text("Y", 10, 80, 20), Field(1053, 36, 78, 120), Text("Z", 10, 112, 20), Field(1054, 36, 110, 120),
       Ctl(DlgItemKind::Button, 1008, "Kliknij tutaj, aby użyć myszy do określenia Lokalnego Układu Współrzędnych",
           170, 46, 280, 56, kTabStop | WS_DISABLED | BS_MULTILINE)}));
  return templates;
}

std::vector<DlgTemplate> RepeatTemplates() {
  // Shared by the six repeat pages so that they all have the same size within the sheet.
  constexpr int cx = 460, cy = 330;
  // Six sheet pages come first, then three separate dialogs. Control ids repeat from page to page,
  // since they need to be unique only within one dialog window: 1053 is the X spacing on the grid
  // page but the Y mirror position on the mirror page. The tool renumbering dialog passes no
  // controls, so its template holds just OK and Cancel. In the rotary axis dialog the C option
  // starts disabled, and the labels 1002 and 1003 have ids so that they can be reached at run
  // time. A doubled && shows as one &, because a single & marks a shortcut letter.
  return {
      Page(IDD_REPEAT_GRID, "Powtórz", cx, cy,
           {Frame("Czy to początek lub koniec sekwencji powtarzania?", 10, 8, 440, 56),
            Option(1075, "Sekwencja początkowa", 24, 30, 200, true), Option(1083, "Sekwencja końcowa", 230, 30, 200),
            Frame("Repeat on a grid", 10, 72, 440, 246), Field(1042, 24, 96, 80), Spin(1093, 104, 96),
            Text("At", 134, 98, 30), Field(1053, 168, 96, 120), Text("w osi X", 296, 98, 140),
            Text("Kąt względem osi X", 24, 134, 260), Field(1054, 296, 132, 140), Field(1055, 24, 176, 80),
            Spin(1094, 104, 176), Text("At", 134, 178, 30), Field(1056, 168, 176, 120), Text("w osi Y", 296, 178, 140),
            Text("Skew (internal angle)", 24, 214, 260), Field(1057, 296, 212, 140)}),
      Page(IDD_REPEAT_ARC, "Powtórz - Łuk", cx, cy,
           {Text("You can combine the \"Step and Repeat\" parameters defined on the Repeat Grid page with a Step and "
                 "Repeat around an arc.",
                 10, 8, 440, 44),
            Frame("Repeat about an arc", 10, 56, 440, 262),
            Box(1024,
                "Obróć każdą kopię.\n(Jeśli nie zaznaczone, każda kopia \nma taką samą orientację względem osi X)",
                24, 78, 410, 64),
            Field(1042, 24, 156, 80), Spin(1093, 104, 156), Text("At", 134, 158, 30), Field(1053, 168, 156, 120),
            Text("w osi C", 296, 158, 140), Text("Środek X", 24, 200, 120), Field(1054, 150, 198, 140),
            Text("Środek Y", 24, 234, 120), Field(1055, 150, 232, 140)}),
      Page(IDD_REPEAT_MIRROR, "Lustrzane odbicie", cx, cy,
           {Text("Check the boxes and enter the X and Y coordinates about which the machining is mirrored.", 10, 8,
                 440, 44),
            Box(1024, "Lustrzane odbicie względem X ...", 10, 66, 260), Field(1042, 280, 64, 160),
            Box(1027, "Lustrzane odbicie względem Y ...", 10, 102, 260), Field(1053, 280, 100, 160)}),
      Page(IDD_REPEAT_SCALE, "Skala", cx, cy,
           {Text("Check \"Skaluj geometrię\" and enter the scale factor and the centre of the scaling.", 10, 8, 440, 44),
            Box(1024, "Skaluj geometrię", 10, 60, 300), Frame("Współczynnik skali", 10, 90, 200, 60),
            Field(1042, 24, 114, 170), Text("X", 230, 114, 20), Field(1053, 256, 112, 160), Text("Y", 230, 146, 20),
            Field(1054, 256, 144, 160)}),
      Page(IDD_REPEAT_ROTATE, "Obrót", cx, cy,
           {Text("Check the box and enter the angle of the rotation about a point of the XY plane.", 10, 8, 440, 44),
            Box(1028, "Obróć o ...", 10, 62, 160), Field(1054, 180, 60, 160), Text("w punkcie:-", 10, 100, 160),
            Text("X", 30, 134, 20), Field(1055, 56, 132, 160), Text("Y", 30, 166, 20), Field(1056, 56, 164, 160)}),
      Page(IDD_REPEAT_SHIFT, "Translate", cx, cy,
           {Text("Check the box and enter the shift of the cutter path in X and Y.", 10, 8, 440, 44),
            Box(1024, "Translate (shift in X && Y) the cutter path relative to the geometry", 10, 58, 440, 40),
            Text("Przesunięcie X", 10, 114, 160), Field(1042, 180, 112, 160), Text("Przesunięcie Y", 10, 148, 160),
            Field(1053, 180, 146, 160)}),
      Dialog(IDD_RENAME, "Zmień nazwę", 360, 130, {Text("Wprowadź nazwę konturu", 10, 10, 340), Field(1042, 10, 36, 340)}),
      Dialog(IDD_RENUMBER_TOOLS, "Przenumeruj narzędzia", 480, 360, {}),
      Dialog(IDD_ROTAXIS, "Oś obrotowa", 500, 380,
             {Frame("Nowy stan osi obrotowej", 10, 8, 480, 132),
              Option(1075, "Włącz oś A (równoległa do X)", 24, 28, 450, true),
              Option(1083, "Włącz oś B (równoległa do Y)", 24, 54, 450),
              Option(1084, "Włącz oś C (równoległa do Z)", 24, 80, 450, false, WS_DISABLED),
              Option(1085, "Wyłącz osie A / B / C", 24, 106, 450), Text("", 10, 152, 240, 22, 1002),
              Field(1042, 260, 150, 180), Text("Wartość promienia", 10, 186, 240, 22, 1003), Field(1053, 260, 184, 180),
              Frame("Supress move", 10, 218, 480, 116),
              Box(1024, "Supress XYZ move to Rotary axis alignment move", 24, 238, 450),
              Text("When the rotary axis does not lie at the XYZ origin, the program outputs a move that brings the "
                   "spindle into line with the axis.",
                   24, 266, 450, 60)}),
  };
}
