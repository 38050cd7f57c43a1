// The templates of the machine command dialogs and of the merge and
// subroutine pages: controls with their ids, texts and places (pixels).
#include <initializer_list>

#include "forms/CamForms.h"
#include "forms/CamFormsInternal.h"
#include "TemplateParts.h"

namespace camforms {

namespace {

constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;
constexpr DWORD kFirst = WS_VISIBLE | WS_TABSTOP | WS_GROUP;
constexpr DWORD kLabel = WS_VISIBLE;

DlgItemTemplate Item(DlgItemKind kind, UINT id, const char* text, int l, int t, int r, int b, DWORD style = kTab) {
  return DlgItemTemplate{kind, id, text, RECT{l, t, r, b}, style};
}
DlgItemTemplate Label(const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Static, 0, text, l, t, r, b, kLabel);
}
DlgItemTemplate Group(const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Group, 0, text, l, t, r, b, kLabel);
}
DlgItemTemplate Edit(UINT id, int l, int t, int r, int b) { return Item(DlgItemKind::Edit, id, "", l, t, r, b); }
DlgItemTemplate Radio(UINT id, const char* text, int l, int t, int r, int b, bool first = false) {
  return Item(DlgItemKind::Radio, id, text, l, t, r, b, first ? kFirst : kTab);
}
DlgItemTemplate Check(UINT id, const char* text, int l, int t, int r, int b) {
  return Item(DlgItemKind::Check, id, text, l, t, r, b);
}

// A page: the sheet has the buttons.
using templateparts::Page;

// A dialog with OK and Cancel at the bottom right.
DlgTemplate Dialog(UINT id, const char* caption, int cx, int cy, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t = Page(id, caption, cx, cy, items);
  t.items.push_back(Item(DlgItemKind::DefButton, IDOK, "OK", cx - 180, cy - 36, cx - 98, cy - 10, kFirst));
  t.items.push_back(Item(DlgItemKind::Button, IDCANCEL, "Anuluj", cx - 90, cy - 36, cx - 10, cy - 10));
  return t;
}

}  // namespace

std::vector<DlgTemplate> Templates() {
  return {
      Dialog(228, "Posuw", 380, 262,
             {Group("Dane wyjściowe w programie NC jako ..", 10, 8, 370, 58),
              Radio(1084, "Posuw na min.", 24, 26, 180, 50, true), Radio(1085, "Posuw na obr.", 190, 26, 360, 50),
              Group("Główny posuw", 10, 64, 370, 114), Label("Posuw", 24, 84, 90, 106), Edit(1056, 96, 82, 226, 106),
              Edit(1057, 236, 82, 360, 106),
              Label("Jaki powinien być użyty posuw wgłębny w osi Z podczas operacji frezowania ?", 10, 118, 370, 150),
              Group("Posuw oś Z", 10, 152, 370, 204), Edit(1058, 96, 172, 226, 196), Edit(1059, 236, 172, 360, 196)}),
      Dialog(209, "Ustaw nowy Posuw", 360, 170,
             {Radio(1075, "Dane wyjściowe jako Posuw na min.", 14, 12, 230, 36, true), Edit(1042, 236, 12, 350, 36),
              Radio(1083, "Dane wyjściowe jako Posuw na obr.", 14, 48, 230, 72), Edit(1053, 236, 48, 350, 72)}),
      Dialog(319, "Obroty", 320, 200,
             {Radio(1075, "Uruchom wrzeciono", 14, 12, 160, 36, true), Radio(1083, "Zatrzymaj wrzeciono", 164, 12, 310, 36),
              Label("Obroty wrzeciona", 14, 54, 130, 76), Edit(1042, 136, 52, 300, 76),
              Radio(1084, "CLW", 14, 92, 120, 116, true), Radio(1085, "ACLW", 130, 92, 240, 116)}),
      Dialog(318, "Sterowanie wrzecionem", 400, 270,
             {Radio(1075, "Uruchom wrzeciono", 14, 12, 190, 36, true), Radio(1083, "Zatrzymaj wrzeciono", 200, 12, 390, 36),
              Radio(1084, "Stała prędkość wrzeciona", 14, 50, 230, 74, true), Edit(1042, 240, 50, 390, 74),
              Radio(1085, "Stała prędkość skrawania", 14, 84, 230, 108), Edit(1053, 240, 84, 390, 108),
              Label("Maksymalna prędkość wrzeciona", 34, 120, 230, 142), Edit(1054, 240, 118, 390, 142),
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
            Label("Płaszczyzna zmiany posuwu (powyżej konturu górnego)", 10, 72, 300, 94), Edit(1054, 306, 70, 430, 94),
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
            Edit(1054, 46, 86, 190, 110), Check(1024, "Idź do Punktu początkowego", 10, 130, 200, 152),
            Check(1027, "Use Datum shift", 10, 158, 200, 180), Group("Parametry", 210, 8, 410, 210),
            Label("1", 222, 28, 240, 50), Edit(1055, 246, 26, 400, 50), Label("2", 222, 58, 240, 80),
            Edit(1056, 246, 56, 400, 80), Label("3", 222, 88, 240, 110), Edit(1057, 246, 86, 400, 110),
            Label("4", 222, 118, 240, 140), Edit(1058, 246, 116, 400, 140), Label("5", 222, 148, 240, 170),
            Edit(1059, 246, 146, 400, 170), Label("6", 222, 178, 240, 200), Edit(1060, 246, 176, 400, 200)}),
  };
}

}  // namespace camforms
