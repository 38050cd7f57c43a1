// The templates of the job dialogs and small prompts: each control by its
// id, text and box (left, top, width, height in pixels).
#include <initializer_list>
#include <utility>

#include "forms/JobForms.h"
#include "forms/JobFormsInternal.h"

namespace jobforms {

namespace {

// The usual style for controls the user can reach with the Tab key. Labels and frames use
// WS_VISIBLE alone and are passed over.
constexpr DWORD kTabStop = WS_VISIBLE | WS_TABSTOP;
// By the Windows rules a group runs from a control with WS_GROUP to the next one that has it, so
// this style both opens a group and closes the one before.
constexpr DWORD kGroupStart = WS_VISIBLE | WS_TABSTOP | WS_GROUP;

// Turns a position and size into the corners that RECT holds: 170, 40, 160, 24 becomes left 170,
// top 40, right 330, bottom 64. A style passed in replaces the default entirely, so it must
// include WS_VISIBLE itself.
DlgItemTemplate Ctl(DlgItemKind kind, UINT id, const char* text, int x, int y, int w, int h, DWORD style = kTabStop) {
  return DlgItemTemplate{kind, id, text, RECT{x, y, x + w, y + h}, style};
}
// Most labels need no id and share 0. The id comes last so that only a label that must be told
// apart, such as 1070 or 1102, has to give one.
DlgItemTemplate Text(const char* text, int x, int y, int w, int h = 22, UINT id = 0) {
  return Ctl(DlgItemKind::Static, id, text, x, y, w, h, WS_VISIBLE);
}
// The frame is drawn around controls but does not own them, and it carries no WS_GROUP. Radio
// buttons inside it are grouped by their own styles, not by the box.
DlgItemTemplate Frame(const char* text, int x, int y, int w, int h) {
  return Ctl(DlgItemKind::Group, 0, text, x, y, w, h, WS_VISIBLE);
}
// Fields start empty and editable. Read-only or multi-line ones are built with Ctl, which takes
// the kind and style directly.
DlgItemTemplate Field(UINT id, int x, int y, int w, int h = 24) { return Ctl(DlgItemKind::Edit, id, "", x, y, w, h); }
// The first button of each set must pass true for the last argument. Otherwise the set would join
// the group before it, and choices that should be independent would become one.
DlgItemTemplate Option(UINT id, const char* text, int x, int y, int w, int h = 22, bool first = false) {
  return Ctl(DlgItemKind::Radio, id, text, x, y, w, h, first ? kGroupStart : kTabStop);
}
DlgItemTemplate Box(UINT id, const char* text, int x, int y, int w, int h = 22) {
  return Ctl(DlgItemKind::Check, id, text, x, y, w, h);
}
// The default button also starts a group, which ends any radio group still open among the controls
// listed before it.
DlgItemTemplate Press(UINT id, const char* text, int x, int y, int w = 96, int h = 28, bool isDefault = false) {
  return Ctl(isDefault ? DlgItemKind::DefButton : DlgItemKind::Button, id, text, x, y, w, h,
             isDefault ? kGroupStart : kTabStop);
}

// One entry of the button row that Make lays out. Position and height are not given here because
// Make works them out for the whole row.
struct Button {
  UINT id;
  const char* text;
  int width = 0;  // 0: the row's common width
};

// A dialog whose buttons stand in a row at the bottom right, the first the
// default.
DlgTemplate Make(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items,
                 std::initializer_list<Button> buttons = {{IDOK, "OK"}, {IDCANCEL, "Anuluj"}}, int buttonWidth = 96) {
  // The dialog's own controls go in first and the row is appended after them, so the buttons come
  // last in the order of the items.
  DlgTemplate t{id, CString(), caption, cx, cy, std::vector<DlgItemTemplate>(items)};
  // Measuring and placing the row must use the same widths, or it would no longer end at the right
  // margin. Both loops therefore go through this function.
  const auto widthOf = [buttonWidth](const Button& b) { return b.width > 0 ? b.width : buttonWidth; };
  // The start is found by going back from a right margin of 10. For a width of 420 and two buttons
  // of 96, 410 less twice 104 is 202.
  int x = cx - 10;
  for (const Button& b : buttons) x -= widthOf(b) + 8;
  // The last button has no gap after it, so one gap is given back: 202 becomes 210. The buttons
  // then cover 210 to 306 and 314 to 410.
  x += 8;
  bool first = true;
  for (const Button& b : buttons) {
    // The row starts 40 above the bottom edge and is 28 high, which leaves 12 below it. Only the
    // first button is made the default, so the order of the list decides which one that is.
    t.items.push_back(Press(b.id, b.text, x, cy - 40, widthOf(b), 28, first));
    first = false;
    x += widthOf(b) + 8;
  }
  return t;
}

// Each method text is used twice, as the name of a narrow radio button and as the wrapped label
// beside it. Sharing one constant keeps the two the same.
constexpr const char* kDxfMethod1 =
    "Optymalizacja prędkości. Załóżmy, że geometria reprezentuje kontury możliwe do obróbki, czyli wszystkie łuki i "
    "linie składające się na kontur, pojawią się obok siebie w pliku DXF";
constexpr const char* kDxfMethod2 =
    "Optymalizuj, aby zminimalizować liczbę utworzonych konturów. Załóżmy, że linie i łuki składające się na kontur "
    "mogą nie pojawiać się obok siebie w pliku DXF. (Może to zająć dużo czasu)";
constexpr const char* kDxfMethod3 =
    "Importuj tylko POLILINIE, Okręgi i Szyki na podstawie grup o tym samym wymiarze okręgów\n(Użyj tej opcji, "
    "jeśli rysunek został przygotowany, aby wskazać, jaka geometria ma zostać zaimportowana).";

}  // namespace

std::vector<DlgTemplate> JobTemplates() {
  // Controls should end above the button row, which begins at the height less 40. In
  // IDD_BILLET_MILL the reset button is placed by hand at 290, which is 330 less 40, so that it
  // lines up with the row, and it ends at 106, well before the row's start at 250. A dialog that
  // gives its own buttons replaces the default pair completely and must list a cancel button
  // itself if it wants one. A doubled ampersand in a text stands for a single visible one, since
  // Windows takes a lone one as a shortcut mark.
  return {
      Make(IDD_BILLET, "Wymiary półfabrykatu", 420, 270,
           {Option(1075, "Określ wymiary materiału", 10, 10, 400, 22, true), Text("Średnica", 34, 42, 130),
            Field(1042, 170, 40, 160), Text("Długość", 34, 72, 130), Field(1053, 170, 70, 160),
            Text("Otwór", 34, 102, 130), Field(1054, 170, 100, 160), Text("Pozycja Z", 34, 132, 130),
            Field(1055, 170, 130, 160), Option(1083, "Użyj profilu ", 10, 172, 150),
            Ctl(DlgItemKind::ComboEdit, 1035, "", 170, 170, 240, 24)}),
      Make(IDD_BILLET_MILL, "Półfabrykat", 460, 330,
           {Option(1075, "Użyj tego konturu", 10, 10, 180, 22, true),
            Ctl(DlgItemKind::ComboEdit, 1035, "", 200, 8, 250, 24), Text("Obramowanie", 34, 44, 150),
            Field(1053, 200, 42, 130), Option(1083, "Określ półfabrykat", 10, 80, 300),
            Frame("Lewy dolny róg", 20, 108, 205, 126), Text("X", 34, 132, 24), Field(1054, 64, 130, 150),
            Text("Y", 34, 164, 24), Field(1055, 64, 162, 150), Text("Z", 34, 196, 24), Field(1056, 64, 194, 150),
            Frame("Prawy górny róg", 235, 108, 215, 126), Text("X", 249, 132, 24), Field(1057, 279, 130, 160),
            Text("Y", 249, 164, 24), Field(1058, 279, 162, 160), Text("Z", 249, 196, 24),
            Field(1059, 279, 194, 160), Press(1008, "Resetuj", 10, 290)}),
      Make(IDD_SIMULATION, "Symulacja obrabiarki", 540, 320,
           {Text("Nazwa symulatora obrabiarki", 10, 10, 520), Ctl(DlgItemKind::ComboList, 1035, "", 10, 34, 520, 24),
            Box(1024, "Użyj lokalnej maszyny", 10, 66, 520),
            Text("Tolerancja łuku do użycia podczas wektorowania łuków", 10, 102, 380),
            Field(1042, 400, 100, 130), Text("Plik danych symulatora (tj. dane programu CNC)", 10, 136, 520),
            Field(1053, 10, 160, 520),
            Box(1027,
                "Include Debug information\n(Only used when developing machine tool simulator,\nor when modifying "
                "existing designs.)",
                10, 196, 520, 66)}),
      Make(IDD_DXF_OPTIONS, "Opcje importowania plików DXF", 640, 540,
           {Option(1075, "Importuj tylko geometrię z warstwy", 10, 10, 300, 22, true),
            Option(1083, "Importuj całą dostępną geometrię", 10, 38, 300), Field(1042, 320, 8, 310),
            Box(1024, "Rozbudowane symbole (nazywane również BLOKAMI)", 10, 70, 620),
            Frame("Jednostki", 10, 100, 620, 54), Option(1089, "mm", 24, 122, 150, 22, true),
            Option(1090, "cale", 190, 122, 150), Frame("Metoda", 10, 160, 620, 216),
            // The long method texts wrap in labels beside their buttons,
            // which keep the texts as their names.
            Option(1084, kDxfMethod1, 24, 191, 18, 22, true), Option(1085, kDxfMethod2, 24, 253, 18),
            Option(1086, kDxfMethod3, 24, 321, 18), Text(kDxfMethod1, 48, 180, 572, 44),
            Text(kDxfMethod2, 48, 236, 572, 56), Text(kDxfMethod3, 48, 304, 572, 56),
            Frame("Importuj jako", 10, 384, 620, 54), Option(1087, "Kontury", 24, 406, 150, 22, true),
            Option(1088, "Profile (dla toczenia)", 190, 406, 300), Text("Ignoruj przerwy mniejsze niż", 10, 454, 220),
            Field(1053, 236, 452, 120), Text("podczas generowania konturów", 366, 454, 264)}),
      Make(IDD_DISPLAY, "Opcje wyświetlania", 560, 420,
           {Box(1024, "Narysuj geometrię na płaszczyźnie powierzchni roboczej", 10, 10, 540),
            Box(1027, "Narysuj geometrię na płaszczyźnie głębokości", 10, 36, 540),
            Box(1028, "Pokaż nazwy geometrii", 10, 62, 540), Box(1029, "Numery segmentów", 10, 88, 540),
            Box(1030, "Pokaż kierunki segmetów", 10, 114, 540), Box(1031, "Enhance profiles (Turning only )", 10, 140, 540),
            Box(1032, "Zidentyfikuj geometrię (gdy istnieje wiele geometrii)", 10, 166, 540),
            Frame("Narzędzie", 10, 196, 265, 110), Option(1075, "Tylko linia środkowa", 22, 216, 245, 22, true),
            Option(1083, "Tool geometry && Envelope", 22, 244, 245), Option(1084, "Animuj rysunek narzędzia", 22, 272, 245),
            Frame("Widok", 285, 196, 265, 138), Option(1089, "Widok z góry", 297, 216, 245, 22, true),
            Option(1090, "Izometryczny", 297, 244, 245), Option(1076, "Widok ZX", 297, 272, 245),
            Option(1077, "Widok ZY", 297, 300, 245)}),
      Make(IDD_DIRECTION, "Nowy kierunek", 400, 230,
           {Ctl(DlgItemKind::Edit, 1042, "", 10, 10, 380, 24, WS_VISIBLE | ES_READONLY),
            Option(1075, "Zgodnie z ruchem zegara", 20, 44, 360, 22, true),
            Option(1083, "Przeciwnie do ruchu zegara", 20, 70, 360), Option(1084, "Niesprecyzowany", 20, 96, 360),
            Field(1053, 10, 130, 380)}),
      Make(IDD_DISTANCE, "Odległość do punktu końcowego", 380, 150,
           {Text("Wprowadź odległość od punktu końcowego wybranego punktu.", 10, 10, 360, 40),
            Field(1042, 10, 56, 200)}),
      Make(IDD_SHOW_HIDE, "Pokaż lub ukryj geometrię", 420, 200,
           {Text("Grupa", 10, 12, 80), Field(1042, 96, 10, 120),
            Text("Użyj grupy \"-1\", aby wskazać WSZYSTKIE grupy \n(np. Wszystko)", 10, 44, 400, 44),
            Box(1024, "Pokaż TYLKO geometrię w tej grupie", 10, 96, 400)}),
      Make(IDD_STATE, "Set Selected item state", 380, 110, {Text("Set new item state for selected operations ", 10, 14, 360)},
           {{IDOK, "Włącz"}, {1008, "Wyłącz"}, {IDCANCEL, "Anuluj"}}),
      Make(IDD_YES_NO_ALL, "Ombrix", 460, 190,
           {Ctl(DlgItemKind::Button, IDI_QUESTION, "?", 12, 12, 44, 44, WS_VISIBLE | BS_BITMAP),
            Ctl(DlgItemKind::MultiEdit, 1042, "", 66, 10, 384, 124, WS_VISIBLE | ES_READONLY)},
           {{1008, "Tak"}, {1016, "Tak dla wszystkich"}, {1017, "Nie"}}, 136),
      Make(IDD_BACKUP_NAME, "Dialog", 440, 190,
           {Text("Wprowadź nową nazwę dla tego pliku kopii zapasowej", 10, 10, 420),
            Text("Wpisz nową nazwę pliku. Musisz przynajmniej zastąpić ~$ znaków na początku nazwy pliku.", 10, 36,
                 420, 44),
            Field(1042, 10, 88, 420)}),
      Make(IDD_NC_INDEX, "Wybierz plik", 440, 170,
           {Text("", 10, 10, 420, 60, 1070), Ctl(DlgItemKind::ComboList, 1035, "", 10, 78, 420, 24)}),
      Make(IDD_EDIT_TOOLDATA, "Edit Tool data", 740, 300,
           {Text("Jest to plik tymczasowy, który można edytować, aby zmienić właściwości narzędzia", 10, 10, 720),
            Ctl(DlgItemKind::MultiEdit, 1042, "", 10, 36, 720, 200, WS_VISIBLE | ES_READONLY)},
           {{1016, "Edytuj geometrię narzędzia (Velder.exe)", 264},
            {1008, "Edytuj parametry narzędzia XML (Notepad.exe)", 308},
            {IDCANCEL, "Anuluj"}}),
      Make(IDD_CUSTOMISE, "Dostosuj paski narzędzi", 420, 170,
           {Ctl(DlgItemKind::ComboList, 1035, "", 10, 10, 400, 24), Box(1024, "Pokaż duże ikony", 10, 46, 400),
            Box(1027, "Pokaż etykiety tekstowe", 10, 74, 400)},
           {{IDOK, "Dostosuj"}, {IDCANCEL, "Gotowe"}}),
      Make(IDD_ZPLANE, "Płaszczyzna Z", 400, 210,
           {Text("", 10, 10, 380, 22, 1102), Text("Z", 10, 42, 30), Field(1042, 44, 40, 160),
            Frame("Co edytować ?", 10, 76, 380, 76), Option(1075, "Wszystkie elementy", 22, 96, 356, 22, true),
            Option(1083, "Tylko podświetlone elementy", 22, 122, 356)}),
      Make(IDD_ZVALUE, "Wartość Z", 340, 140, {Text("Wprowadź wartość Z.", 10, 12, 320), Field(1042, 10, 40, 200)}),
  };
}

}  // namespace jobforms
