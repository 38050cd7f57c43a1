// The templates of the machine command dialogs and of the merge and
// subroutine pages: controls with their ids, texts and places (pixels).
#include <initializer_list>

#include "forms/CamForms.h"
#include "forms/CamFormsInternal.h"
#include "TemplateParts.h"

namespace camforms {

namespace {

// The default style of Item: visible and reachable with the Tab key.
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
// WS_GROUP opens a new group that runs, in item order, up to the next control with the same flag.
// The arrow keys move within a group, and automatic radio buttons clear each other only inside it.
constexpr DWORD kFirst = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
// Has neither WS_TABSTOP nor WS_GROUP, so a control with this style is skipped by Tab and does not
// split a radio group that it stands in.
constexpr DWORD kLabel = WS_VISIBLE;

// The box is given by its edges, left, top, right and bottom, and not by width and height. For
// example 96, 82, 226, 106 is a field 130 pixels wide and 24 high. A style passed by the caller
// replaces kTab entirely, so extra flags are combined with it, as in kTab | BS_BITMAP.
DlgItemTemplate Item(DlgItemKind kind, UINT id, const char* text, int l, int t, int r, int b, DWORD style = kTab) {
  return DlgItemTemplate{kind, id, text, RECT{l, t, r, b}, style};
}
// The id is 0, so the label cannot be looked up by an id of its own. A text that has to be changed
// or hidden at run time needs Named instead.
DlgItemTemplate Label(const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Static, 0, text, l, t, r, b, kLabel);
}
// The frame is a drawing only. It does not open a radio group: that is done by the radio button
// whose first argument is true, wherever the frame lies.
DlgItemTemplate Group(const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Group, 0, text, l, t, r, b, kLabel);
}
// The text starts empty, so a field shows nothing until the dialog's own code fills it.
DlgItemTemplate Edit(UINT id, int l, int t, int r, int b) { return Item(DlgItemKind::Edit, id, "", l, t, r, b); }
// Pass first = true for the button that opens each set of choices. In dialog 319, 1075 and 1083
// choose start or stop and 1084 opens the direction pair. Without the flag there, all four would
// form one set and picking a direction would clear the start choice.
DlgItemTemplate Radio(UINT id, const char* text, int l, int t, int r, int b, bool first = false) {
  return Item(DlgItemKind::Radio, id, text, l, t, r, b, first ? kFirst : kTab);
}
// Check boxes are independent of each other, so they need no group start. One placed after radio
// buttons stays in their group for the arrow keys but is not cleared by them.
DlgItemTemplate Check(UINT id, const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Check, id, text, l, t, r, b);
}

// A page: the sheet has the buttons.
using templateparts::Page;

// A dialog with OK and Cancel at the bottom right.
DlgTemplate Dialog(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  // Item order matters, because it sets the tab order and the extent of the radio groups; the
  // caller's controls come first and the buttons last. The free area ends at cy - 36. A control
  // may reach lower only if it stays left of cx - 180, as the turret frame of dialog 329 does: it
  // runs down to 450 but ends at x = 450, and OK starts at 640 - 180 = 460.
  DlgTemplate t = Page(id, caption, cx, cy, items);
  // kFirst closes the last radio group of the caller, so the buttons are not part of it. In a 380
  // by 262 dialog OK covers 200..282 across and 226..252 down.
  t.items.push_back(Item(DlgItemKind::DefButton, IDOK, "OK", cx - 180, cy - 36, cx - 98, cy - 10, kFirst));
  // Stays in the group that OK opens, so the arrow keys move between the two buttons. In the same
  // 380 by 262 dialog it covers 290..370 across, 8 pixels to the right of OK.
  t.items.push_back(Item(DlgItemKind::Button, IDCANCEL, "Anuluj", cx - 90, cy - 36, cx - 10, cy - 10));
  return t;
}

}  // namespace

// Builds a new list on each call, with the dialogs first and the four sheet pages after them. The
// entries made with Dialog get OK and Cancel added, while those made with Page hold just the
// controls listed. Control ids are unique within a template but not across them: 1042 is the
// spindle speed in 319, the dwell time in 222 and a multi-line text in 247, so an id means
// something only together with its dialog.
std::vector<DlgTemplate> Templates() {
  // Fields between radio buttons do not break their group: in 318 the edit 1042 stands between
  // 1084 and 1085, which remain one choice. On the subroutine page 1084 does not open a group,
  // although it lies in a second frame, so start, end and execute are one choice of three. The
  // spins there use kLabel, which leaves Tab to the edits beside them. The BS_BITMAP buttons of
  // the merge page show their text until an image is set, and then the image alone.
  return {
      Dialog(228, "Posuw", 380, 262,
             {Group("Dane wyjściowe w programie NC jako ..", 10, 8, 370, 58),
              Radio(1084, "Posuw na min.", 24, 26, 180, 50, true), Radio(1085, "Posuw na obr.", 190, 26, 360, 50),
              Group("Główny posuw", 10, 64, 370, 114), Label("Posuw", 24, 84, 90, 106), Edit(1056, 96, 82, 226, 106),
              Edit(1057, 236, 82, 360, 106),
              Label("Jaki powinien być użyty posuw wgłębny w osi Z podczas operacji frezowania ?", 10, 118, 370, 150),
              Group("Posuw oś Z", 10, 152, 370, 204), Edit(1058, 96, 172, 226, 196), Edit(1059, 236, 172, 360, 196)}),
      Dialog(209, "Ustaw nowy Posuw", 360, 170,
             {Radio(1075, "Dane wyjściowe jako Posuw na min.", 14, 12, 256, 36, true), Edit(1042, 260, 12, 350, 36),
              Radio(1083, "Dane wyjściowe jako Posuw na obr.", 14, 48, 256, 72), Edit(1053, 260, 48, 350, 72)}),
      Dialog(319, "Obroty", 320, 200,
             {Radio(1075, "Uruchom wrzeciono", 14, 12, 156, 36, true), Radio(1083, "Zatrzymaj wrzeciono", 160, 12, 314, 36),
              Label("Obroty wrzeciona", 14, 54, 130, 76), Edit(1042, 136, 52, 300, 76),
              Radio(1084, "CLW", 14, 92, 120, 116, true), Radio(1085, "ACLW", 130, 92, 240, 116)}),
      Dialog(318, "Sterowanie wrzecionem", 400, 270,
             {Radio(1075, "Uruchom wrzeciono", 14, 12, 190, 36, true), Radio(1083, "Zatrzymaj wrzeciono", 200, 12, 390, 36),
              Radio(1084, "Stała prędkość wrzeciona", 14, 50, 230, 74, true), Edit(1042, 240, 50, 390, 74),
              Radio(1085, "Stała prędkość skrawania", 14, 84, 230, 108), Edit(1053, 240, 84, 390, 108),
              Label("Maksymalna prędkość wrzeciona", 34, 112, 236, 150), Edit(1054, 240, 118, 390, 142),
              Radio(1086, "CLW", 14, 160, 120, 184, true), Radio(1087, "CCLW", 130, 160, 240, 184)}),
      Dialog(205, "Sterowanie chłodziwem", 320, 180,
             {Group("Nowy status chłodziwa", 10, 8, 310, 126), Radio(1075, "Włącz chłodziwo", 24, 28, 300, 50, true),
              Radio(1083, "Wyłącz chłodziwo", 24, 56, 300, 78),
              Radio(1084, "Włącz chłodziwo przez narzędzie", 24, 84, 300, 106)}),
      Dialog(222, "Dwell", 300, 110, {Label("Przerwa czasowa", 14, 16, 140, 38), Edit(1042, 146, 14, 290, 38)}),
      Dialog(316, "Pomiń blok", 400, 190,
             {Radio(1075, "Start block skip", 14, 12, 200, 36, true), Radio(1083, "End block skip", 210, 12, 390, 36),
              Label("Block skip codes are used to make a section of the NC program \"optional\". \nThe section of "
                    "program between block skip codes is executed at the operators discretion.",
                    14, 48, 390, 140)}),
      Dialog(323, "Stop", 340, 200,
             {Group("Polecenia zatrzymania maszyny", 10, 8, 330, 84),
              Radio(1075, "Zatrzymanie maszyny (M00)", 24, 28, 320, 50, true),
              Radio(1083, "Warunkowe zatrzymanie (M01)", 24, 56, 320, 78),
              Check(1024, "Zatrzymaj wrzeciono", 24, 94, 320, 116), Check(1027, "Wyłącz chłodziwo", 24, 122, 320, 144)}),
      Dialog(246, "Indeksowana oś obrotowa", 520, 420,
             {Radio(1075, "A: oś obrotowa równoległa do osi X", 14, 12, 330, 34, true),
              Radio(1083, "B: oś obrotowa równoległa do osi Y", 14, 38, 330, 60),
              Radio(1084, "C: oś obrotowa równoległa do osi Z", 14, 64, 330, 86),
              Label("Kąt w stopniach", 14, 102, 150, 124), Edit(1042, 156, 100, 330, 124),
              Radio(1085, "Bezwzględne", 14, 140, 180, 162, true), Radio(1086, "Przyrostowe", 190, 140, 360, 162),
              Label("Jeśli współrzędne są przyrostowe, kierunek jest krytyczny", 14, 168, 510, 188),
              Radio(1087, "Zgodnie z ruchem zegara", 14, 196, 250, 218, true),
              Radio(1088, "Przeciwnie do ruchu zegara", 260, 196, 510, 218),
              Label("Niektóre stoły obrotowe mogą poruszać się tylko w jednym kierunku; \nodpowiedzialny za to jest "
                    "postprocesor, upewnij się, że wygenerowany program CNC bierze to pod uwagę",
                    14, 226, 510, 290),
              Label("Jeśli współrzędne kątowe są bezwzględne, niektóre stoły obrotowe mogą zignorować określony kierunek "
                    "i wybrać najkrótszy kierunek lub jedyny kierunek, w którym mogą się poruszać.",
                    14, 296, 510, 370)}),
      Dialog(255, "Lustrzane odbicie", 360, 200,
             {Check(1024, "Lustro względem  X ...", 14, 14, 190, 38), Edit(1042, 200, 14, 350, 38),
              Check(1027, "Lustro względem  Y ...", 14, 50, 190, 74), Edit(1053, 200, 50, 350, 74),
              Check(1028, "Anuluj wszystkie ustawienia lustrzanego odbicia", 14, 92, 350, 116)}),
      Dialog(247, "Wstaw / Uwaga", 420, 300,
             {Item(DlgItemKind::MultiEdit, 1042, "", 10, 10, 410, 170),
              Label("Wprowadzone tutaj informacje zostaną przekazane bezpośrednio do programu NC. Postprocesor nie "
                    "modyfikuje go ani nie zmienia w żaden sposób, z tym wyjątkiem, że każda wprowadzona linia może "
                    "otrzymać numer bloku na wyjściu.",
                    10, 178, 410, 250)}),
      Page(IDD_MERGE_CONTOURS, "Scalanie konturów", 440, 330,
           {Group("Górny kontur", 10, 8, 430, 92), Item(DlgItemKind::ComboEdit, 1035, "", 22, 28, 290, 52),
            Item(DlgItemKind::Button, 1008, "Wybierz na ekranie", 300, 26, 420, 54, kTab | BS_BITMAP),
            Label("Wysokość Z", 22, 62, 140, 84), Edit(1042, 146, 60, 290, 84),
            Group("Dolny kontur", 10, 98, 430, 182), Item(DlgItemKind::ComboEdit, 1036, "", 22, 118, 290, 142),
            Item(DlgItemKind::Button, 1016, "Wybierz na ekranie", 300, 116, 420, 144, kTab | BS_BITMAP),
            Label("Wysokość Z", 22, 152, 140, 174), Edit(1053, 146, 150, 290, 174),
            Group("Kierunek", 10, 188, 210, 252), Radio(1075, "Do przodu", 22, 206, 200, 226, true),
            Radio(1083, "Do tyłu", 22, 228, 200, 248), Group("Offset", 220, 188, 430, 276),
            Radio(1084, "Lewy", 232, 206, 420, 226, true), Radio(1085, "Prawy", 232, 228, 420, 248),
            Radio(1086, "Brak", 232, 250, 420, 270), Label("Naddatek XY", 10, 286, 100, 308),
            Edit(1054, 104, 284, 210, 308), Label("Naddatek Z", 220, 286, 310, 308), Edit(1055, 314, 284, 430, 308)}),
      Page(IDD_MERGE_OPTIONS, "Opcje", 440, 330,
           {Label("Liczba pośrednich konturów", 10, 12, 300, 34), Edit(1042, 306, 10, 430, 34),
            Label("Maximum span length on surface", 10, 42, 300, 64), Edit(1053, 306, 40, 430, 64),
            Label("Płaszczyzna zmiany posuwu (powyżej konturu górnego)", 10, 66, 300, 100), Edit(1054, 306, 70, 430, 94),
            Check(1024, "Użyj współrzędnych powierzchni części (postprocesor)", 10, 102, 430, 124),
            Check(1027, "Użyj obróbki Stały poziom oś Z", 10, 128, 430, 150),
            Radio(1075, "Dwukierunkowa", 30, 154, 430, 174, true),
            Radio(1083, "Obróbka do góry (jest wolniejsza)", 30, 176, 430, 196),
            Radio(1084, "Obróbka tylko w dół", 30, 198, 430, 218),
            Check(1028, "Wycofaj narzędzie na końcu", 10, 224, 430, 246),
            Check(1029, "Nie wycofuj podczas przemieszczania do punktu początkowego otwartego konturu", 10, 250, 430, 280),
            Check(1030, "Force 1 to 1 machining if the number of spans on top and bottom contours is the same", 10, 284,
                  430, 314)}),
      Page(IDD_SUBROUTINE, "Podprogram", 420, 300,
           {Group("Określ podprogram", 10, 8, 410, 132), Radio(1075, "Start podprogramu", 22, 26, 200, 48, true),
            Radio(1083, "Koniec podprogramu", 210, 26, 400, 48), Label("Nazwa podprogramu", 22, 60, 180, 82),
            Edit(1042, 186, 58, 400, 82), Label("Numer podprogramu", 22, 96, 180, 118), Edit(1053, 186, 94, 376, 118),
            Item(DlgItemKind::Spin, 1094, "", 378, 94, 400, 118, kLabel), Group("Wykonaj podprogram", 10, 140, 410, 250),
            Radio(1084, "Wykonaj podprogram", 22, 158, 400, 180), Item(DlgItemKind::ComboList, 1035, "", 22, 184, 400, 208),
            Label("Liczba powtórzeń", 22, 218, 180, 240), Edit(1054, 186, 216, 376, 240),
            Item(DlgItemKind::Spin, 1095, "", 378, 216, 400, 240, kLabel),
            Label("(Zobacz \"Opcje\" dla parametrów wywołania podprogramu)", 10, 260, 410, 290)}),
      Page(IDD_SUBROUTINE_OPTIONS, "Opcje", 420, 300,
           {Group("Początek", 10, 8, 200, 120), Label("X", 22, 28, 40, 50), Edit(1042, 46, 26, 190, 50),
            Label("Y", 22, 58, 40, 80), Edit(1053, 46, 56, 190, 80), Label("Z", 22, 88, 40, 110),
            Edit(1054, 46, 86, 190, 110), Check(1024, "Idź do Punktu początkowego", 10, 130, 208, 152),
            Check(1027, "Use Datum shift", 10, 158, 200, 180), Group("Parametry", 210, 8, 410, 210),
            Label("1", 222, 28, 240, 50), Edit(1055, 246, 26, 400, 50), Label("2", 222, 58, 240, 80),
            Edit(1056, 246, 56, 400, 80), Label("3", 222, 88, 240, 110), Edit(1057, 246, 86, 400, 110),
            Label("4", 222, 118, 240, 140), Edit(1058, 246, 116, 400, 140), Label("5", 222, 148, 240, 170),
            Edit(1059, 246, 146, 400, 170), Label("6", 222, 178, 240, 200), Edit(1060, 246, 176, 400, 200)}),
  };
}

namespace {

// For labels, frames and other controls that take no Tab stop but have to be found by id at run
// time. It differs from Label and Group in the id and from a plain Item call in the style.
DlgItemTemplate Named(DlgItemKind kind, UINT id, const char* text, int l, int t, int r, int b) {
  return Item(kind, id, text, l, t, r, b, kLabel);
}
// Placed right after its edit field, with the field as the Tab stop. In dialog 329 the number
// field ends at 434 and its spin begins at 436. Templates stands before this helper and writes out
// the same Item call for its spins.
DlgItemTemplate Spin(UINT id, int l, int t, int r, int b) { return Named(DlgItemKind::Spin, id, "", l, t, r, b); }

}  // namespace

// Radio ids do not follow the order on screen. In dialog 329 the tool kinds run 1075, 1083, 1088,
// 1084 and so on, so a kind cannot be worked out as the id minus 1075; it has to be matched id by
// id. The ids also change meaning between the dialogs: 1076 is a view choice in 329 and the front
// turret in 332, and 1044 is one of the stacked fields in 329 and the description in 332.
std::vector<DlgTemplate> ToolTemplates() {
  // In 329 the edits 1058, 1044, 1051 and 1050 share one box, 372..452 by 134..158, beside the
  // label 1101, so just one of them can be used at a time. The template marks all four visible and
  // leaves the choice to the window. The turret controls 1126, 1127 and 1128 have ids for the same
  // kind of run-time change. Dialogs 303 and 304 have the same caption and differ by id: 303 asks
  // for radius and length registers, 304 for Z and X offset registers. The tooltip entry uses Page
  // and brings its own Cancel, so it has no OK.
  return {
      Dialog(329, "Zdefiniuj narzędzie", 640, 460,
             {Group("Rodzaj narzędzia", 10, 8, 250, 292), Radio(1075, "Frez trzpieniowy", 22, 28, 244, 50, true),
              Radio(1083, "Frez trzpieniowy kulowy", 22, 54, 244, 76), Radio(1088, "Frez do rowków", 22, 80, 244, 102),
              Radio(1084, "Wiertło", 22, 106, 244, 128), Radio(1085, "Rozwiertak", 22, 132, 244, 154),
              Radio(1086, "Gwintownik", 22, 158, 244, 180), Radio(1079, "Frez do gwintu", 22, 184, 244, 206),
              Radio(1080, "Fazownik", 22, 210, 244, 232), Radio(1087, "Nawiertak", 22, 236, 244, 258),
              Radio(1081, "Jedno punkt. frez do gwintu", 22, 256, 244, 284),
              Label("Średnica", 256, 16, 368, 38), Edit(1042, 372, 14, 452, 38),
              Label("Lead", 256, 46, 368, 68), Edit(1053, 372, 44, 452, 68),
              Label("Długość", 256, 76, 368, 98), Edit(1054, 372, 74, 452, 98),
              Label("Długość ostrza", 256, 106, 368, 128), Edit(1055, 372, 104, 452, 128),
              Named(DlgItemKind::Static, 1101, "Tip Rad.", 256, 136, 368, 158), Edit(1058, 372, 134, 452, 158),
              Edit(1044, 372, 134, 452, 158), Edit(1051, 372, 134, 452, 158), Edit(1050, 372, 134, 452, 158),
              Label("Numer narzędzia", 256, 166, 368, 188), Edit(1057, 372, 164, 434, 188), Spin(1093, 436, 164, 452, 188),
              Named(DlgItemKind::Static, 1072, "", 462, 8, 630, 190),
              Radio(1089, "Z góry", 462, 196, 630, 218, true), Radio(1090, "Z boku", 462, 220, 630, 242),
              Radio(1076, "Iso", 462, 244, 630, 266),
              Label("Opis", 10, 300, 86, 322), Edit(1056, 90, 298, 630, 322),
              Label("Nazwa rysunku", 10, 334, 120, 356), Item(DlgItemKind::ComboList, 1035, "", 124, 332, 330, 356),
              Item(DlgItemKind::Button, 1008, "Kolor narzędzia", 342, 330, 480, 358),
              Item(DlgItemKind::Button, 1016, "Switch Units", 490, 330, 630, 358),
              Named(DlgItemKind::Group, 1126, "Głowica (widoczna tylko podczas toczenia)", 10, 366, 450, 450),
              Radio(1077, "Przednia", 22, 388, 120, 410, true), Radio(1078, "Tylna", 22, 418, 120, 440),
              Named(DlgItemKind::Static, 1127, "Z axis offset", 130, 388, 230, 410), Edit(1059, 234, 386, 440, 410),
              Named(DlgItemKind::Static, 1128, "X axis offset", 130, 418, 230, 440), Edit(1060, 234, 416, 440, 440)}),
      Dialog(332, "Definiowanie narzędzia tokarskiego", 660, 480,
             {Group("Rodzaj narzędzia", 10, 8, 200, 180), Radio(1075, "Toczenie", 22, 26, 194, 48, true),
              Radio(1083, "Wytaczanie", 22, 51, 194, 73), Radio(1085, "Gwintowanie", 22, 76, 194, 98),
              Radio(1084, "Toczenie rowków", 22, 101, 194, 123), Radio(1078, "Czołowe", 22, 126, 194, 148),
              Radio(1079, "Button", 22, 151, 194, 173),
              Group("Ręka", 10, 186, 200, 278), Radio(1086, "Prawy", 22, 204, 194, 226, true),
              Radio(1087, "Lewy", 22, 228, 194, 250), Radio(1088, "Żaden", 22, 252, 194, 274),
              Group("Strona", 10, 286, 200, 356), Radio(1089, "the Front", 22, 304, 194, 326, true),
              Radio(1090, "the Rear", 22, 328, 194, 350),
              Label("Primary Angle", 212, 16, 352, 38), Edit(1053, 356, 14, 452, 38),
              Label("Included Angle", 212, 46, 352, 68), Edit(1054, 356, 44, 452, 68),
              Label("Promień wierzchołka", 212, 76, 352, 98), Edit(1055, 356, 74, 452, 98),
              Label("Z offset", 212, 106, 352, 128), Edit(1056, 356, 104, 452, 128),
              Label("X offset", 212, 136, 352, 158), Edit(1057, 356, 134, 452, 158),
              Label("Szerokość", 212, 166, 352, 188), Edit(1058, 356, 164, 452, 188),
              Label("Głębokość skrawania", 212, 196, 352, 218), Edit(1059, 356, 194, 452, 218),
              Label("Numer narzędzia", 212, 226, 352, 248), Edit(1045, 356, 224, 432, 248), Spin(1093, 434, 224, 452, 248),
              Named(DlgItemKind::Static, 1072, "", 462, 8, 650, 248),
              Group("Głowica", 212, 256, 650, 356), Radio(1076, "Głowica przednia", 224, 276, 400, 298, true),
              Radio(1077, "Głowica tylnia", 224, 318, 400, 340), Label("Z axis offset", 410, 276, 510, 298),
              Edit(1060, 514, 274, 640, 298), Label("X axis offset", 410, 318, 510, 340), Edit(1043, 514, 316, 640, 340),
              Label("Opis", 10, 368, 86, 390), Edit(1044, 90, 366, 650, 390),
              Label("Nazwa rysunku", 10, 402, 120, 424), Item(DlgItemKind::ComboList, 1035, "", 124, 400, 330, 424),
              Item(DlgItemKind::Button, 1008, "Kolor narzędzia", 342, 398, 480, 426),
              Item(DlgItemKind::Button, 1016, "Switch units", 490, 398, 650, 426)}),
      Dialog(303, "Wybierz narzędzie", 520, 340,
             {Label("Nowe narzędzie", 10, 14, 130, 36), Item(DlgItemKind::ComboList, 1035, "", 134, 12, 510, 36),
              Label("Korekcja promienia", 10, 46, 150, 68), Edit(1053, 154, 44, 230, 68), Spin(1094, 232, 44, 250, 68),
              Label("Korekcja długości", 270, 46, 400, 68), Edit(1054, 404, 44, 490, 68), Spin(1095, 492, 44, 510, 68),
              Label("Obroty wrzeciona", 10, 78, 150, 100), Edit(1055, 154, 76, 300, 100),
              Radio(1075, "Clw", 320, 78, 400, 100, true), Radio(1083, "Aclw", 410, 78, 500, 100),
              Group("Dane wyjściowe w programie NC jako ..", 10, 108, 510, 156),
              Radio(1084, "Posuw na min.", 22, 128, 250, 150, true), Radio(1085, "Posuw na obr.", 260, 128, 500, 150),
              Label("Posuw", 10, 168, 150, 190), Edit(1056, 154, 166, 320, 190), Edit(1057, 330, 166, 510, 190),
              Label("Posuw oś Z", 10, 200, 150, 222), Edit(1058, 154, 198, 320, 222), Edit(1059, 330, 198, 510, 222),
              Check(1024, "Włącz chłodziwo po zmianie narzędzia", 10, 234, 510, 256),
              Check(1027, "Wymuś zmianę narzędzia, aby ponownie wybrać to samo narzędzie", 10, 262, 510, 284)}),
      Dialog(304, "Wybierz narzędzie", 540, 350,
             {Label("Nowe narzędzie", 10, 14, 130, 36), Item(DlgItemKind::ComboList, 1035, "", 134, 12, 530, 36),
              Label("Z offset register", 10, 46, 140, 68), Edit(1042, 144, 44, 210, 68), Spin(1093, 212, 44, 230, 68),
              Label("X offset register", 260, 46, 390, 68), Edit(1053, 394, 44, 460, 68), Spin(1094, 462, 44, 480, 68),
              Radio(1075, "Stała prędkość wrzeciona", 10, 80, 250, 102, true), Edit(1054, 260, 78, 420, 102),
              Radio(1083, "Stała prędkość skrawania", 10, 110, 250, 132), Edit(1056, 260, 108, 420, 132),
              Label("Maksymalna prędkość wrzeciona", 30, 140, 250, 162), Edit(1058, 260, 138, 420, 162),
              Radio(1084, "CLW", 10, 176, 100, 198, true), Radio(1085, "CCLW", 110, 176, 200, 198),
              Radio(1086, "Dane wyjściowe jako Posuw na min.", 10, 210, 250, 232, true), Edit(1055, 260, 208, 420, 232),
              Radio(1087, "Dane wyjściowe jako Posuw na obr.", 10, 240, 250, 262), Edit(1057, 260, 238, 420, 262),
              Check(1024, "Włącz chłodziwo po zmianie narzędzia", 10, 274, 530, 296)}),
      Page(330, "ToolTips", 300, 190,
           {Item(DlgItemKind::Button, 1008, "Show ALL tool tips.", 20, 16, 280, 44),
            Item(DlgItemKind::Button, 1016, "Show ONLY Geometry names", 20, 54, 280, 82),
            Item(DlgItemKind::Button, 1017, "Do NOT show Tooltips", 20, 92, 280, 120),
            Item(DlgItemKind::Button, IDCANCEL, "Anuluj", 190, 150, 280, 176)}),
  };
}

}  // namespace camforms
