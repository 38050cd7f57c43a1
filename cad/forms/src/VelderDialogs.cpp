/*
 * Builds the layouts of the drawing dialogs in code, one function for each dialog or wizard page.
 * VelderDialogTemplate picks the builder by dialog id and returns a fresh DlgTemplate by value, so
 * a caller may change its copy freely. RegisterVelderDialogs sends the same templates to
 * RegisterDialogTemplate, once per process. The builders list their items through the small
 * helpers at the top, with rectangles given as left, top, right, bottom. Most texts a form shows
 * at run time start empty here.
 */
#include "cadforms/VelderDialogs.h"

#include "cadforms/LayerForms.h"
#include "cadforms/SymbolForms.h"

#include <initializer_list>

namespace velder {

namespace {

// For labels and group boxes, which the Tab key must skip.
constexpr DWORD kShown = WS_VISIBLE;
constexpr DWORD kTab = WS_VISIBLE | WS_TABSTOP;

// A style passed in replaces the default instead of adding to it, so it must name WS_VISIBLE again
// or the item is created hidden.
DlgItemTemplate Item(DlgItemKind kind, int id, const char* text, RECT rect, DWORD style = kTab) {
  return DlgItemTemplate{kind, static_cast<UINT>(id), text, rect, style};
}
// Id 0 marks a label that is not addressed later. Pass an id when the text is to be found at run
// time.
DlgItemTemplate Label(const char* text, RECT rect, int id = 0) {
  return Item(DlgItemKind::Static, id, text, rect, kShown);
}
DlgItemTemplate Check(int id, const char* text, RECT rect) { return Item(DlgItemKind::Check, id, text, rect); }

// OK and Cancel one above the other at the right.
void AddOkCancel(DlgTemplate& t, int top) {
  // Needs t.cx set already. A dialog 520 wide gives left 424 and right 508, which leaves a margin
  // of 12.
  const int left = t.cx - 96;
  t.items.push_back(Item(DlgItemKind::DefButton, IDOK, "OK", RECT{left, top, left + 84, top + 26}));
  // With top 12, OK spans 12 to 38 and Cancel 44 to 70, a gap of 6.
  t.items.push_back(Item(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{left, top + 32, left + 84, top + 58}));
}

DlgTemplate LineWidth() {
  DlgTemplate t{IDD_LINE_WIDTH, "", "Grubość linii", 520, 150, {}};
  // The assignment replaces the whole item list, so AddOkCancel, which appends, has to come after
  // it.
  t.items = {
      Label("Określ szerokość linii dla wszystkich nowych linii, łuków, okręgów, itp. \nNp. Narysowano linię o "
            "zerowej szerokości, szerokość 1 piksela \nna ekranie i drukarce.",
            RECT{12, 10, 408, 84}),
      Label("Nowa szerokość linii", RECT{12, 104, 170, 124}),
      Item(DlgItemKind::Edit, CLineWidthForm::IDC_WIDTH, "", RECT{176, 102, 330, 126}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate LineType() {
  DlgTemplate t{IDD_LINE_TYPE, "", "Styl Linii", 520, 140, {}};
  // The combo box is created empty; its strings are the document's line types, present once
  // CLineTypeForm has run Init.
  t.items = {
      Label("Wybierz styl linii, który ma być używany dla wszystkich nowych linii, okręgów, łuków itp.",
            RECT{12, 10, 408, 56}),
      Label("Styl linii", RECT{12, 78, 100, 98}),
      Item(DlgItemKind::ComboList, CLineTypeForm::IDC_LINE_TYPE, "", RECT{106, 74, 408, 100}),
  };
  AddOkCancel(t, 12);
  return t;
}

DlgTemplate NewItemName() {
  DlgTemplate t{IDD_NEW_ITEM_NAME, "", "Nowa nazwa elementu...", 440, 120, {}};
  t.items = {
      Label("Wprowadź nazwę nowego elementu\ni wybierz OK, lub Anuluj", RECT{12, 10, 320, 52}),
      Item(DlgItemKind::Edit, CNewItemNameForm::IDC_NAME, "", RECT{12, 62, 320, 86}),
  };
  AddOkCancel(t, 12);
  return t;
}

// Has three answers in a row along the bottom, so it does without AddOkCancel. The "Tak" button
// carries IDOK and so takes the form's OK path, while "Nie" has a command id of its own.
DlgTemplate LayerDelete() {
  using F = CLayerDeleteForm;
  DlgTemplate t{IDD_LAYER_DELETE, "", "Usuń warstwę", 460, 170, {}};
  t.items = {
      Label("", RECT{12, 10, 448, 70}, F::IDC_TEXT),
      Item(DlgItemKind::ComboList, F::IDC_REPLACEMENT, "", RECT{12, 78, 300, 104}),
      Item(DlgItemKind::DefButton, IDOK, "Tak", RECT{184, 130, 264, 156}),
      Item(DlgItemKind::Button, F::IDC_NO, "Nie", RECT{274, 130, 354, 156}),
      Item(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{364, 130, 444, 156}),
  };
  return t;
}

// The caption stays empty here. The first radio button carries WS_GROUP and the other three do
// not, which makes the four one set of exclusive choices.
DlgTemplate ShowLayer() {
  using F = CShowLayerForm;
  DlgTemplate t{IDD_SHOW_LAYER, "", "", 470, 170, {}};
  t.items = {
      Item(DlgItemKind::Group, 0, "Co chcesz zrobić?", RECT{12, 8, 356, 156}, kShown),
      Item(DlgItemKind::Radio, F::IDC_SHOW, "Pokaż tę warstwę", RECT{24, 32, 348, 54}, kTab | WS_GROUP),
      Item(DlgItemKind::Radio, F::IDC_HIDE, "Ukryj tę warstwę", RECT{24, 62, 348, 84}),
      Item(DlgItemKind::Radio, F::IDC_SHOW_OTHERS, "Pokaż wszystkie warstwy oprócz tej warstwy", RECT{24, 92, 348, 114}),
      Item(DlgItemKind::Radio, F::IDC_HIDE_OTHERS, "Ukryj wszystkie warstwy oprócz tej warstwy",
           RECT{24, 122, 348, 144}),
  };
  AddOkCancel(t, 14);
  return t;
}

// At a width of 760 the OK and Cancel column starts at 664, just right of the kind box that ends
// at 652. The colour button is BS_OWNERDRAW, so Windows leaves its painting to the owner.
DlgTemplate LayerProperties() {
  using F = CLayerPropertiesForm;
  DlgTemplate t{IDD_LAYER_PROPERTIES, "", "Informacje o warstwie...", 760, 332, {}};
  t.items = {
      Label("Nazwa warstwy", RECT{12, 14, 150, 34}),
      Item(DlgItemKind::Edit, F::IDC_NAME, "", RECT{156, 12, 420, 36}),
      Label("Styl Linii", RECT{12, 50, 150, 70}),
      Item(DlgItemKind::ComboList, F::IDC_LINE_TYPE, "", RECT{156, 46, 420, 72}),
      Label("Szerokość linii", RECT{12, 86, 150, 106}),
      Item(DlgItemKind::Edit, F::IDC_WIDTH, "", RECT{156, 84, 300, 108}),
      Label("Kolor warswy", RECT{12, 122, 150, 142}),
      Item(DlgItemKind::Button, F::IDC_COLOUR, "Zmień kolor", RECT{156, 118, 300, 146}, kTab | BS_OWNERDRAW),
      Check(F::IDC_USE_WIDTH, "Ustaw szerokość linii, gdy wybrana jest warstwa", RECT{12, 162, 420, 184}),
      Check(F::IDC_USE_LINE_TYPE, "Ustaw styl linii po wybraniu warstwy", RECT{12, 190, 420, 212}),
      Check(F::IDC_VISIBLE, "Ta warstwa jest widoczna", RECT{12, 218, 420, 240}),
      Item(DlgItemKind::Check, F::IDC_LOCKED,
           "Ta warstwa jest zablokowana. Obiekty na tej warstwie nie mogą\nbyć edytowane, usuwane ani "
           "\"przyciągane do\"",
           RECT{12, 246, 420, 290}),
      Check(F::IDC_PRINTABLE, "Narysuj tę warstwę podczas drukowania", RECT{12, 298, 420, 320}),
      Item(DlgItemKind::Group, 0, "Wybierz podczas rysowania", RECT{436, 8, 652, 318}, kShown),
  };
  // The kind buttons are one radio group.
  int top = 32;
  // One radio button for each entry of LayerKindButtons(), in that order. The box ends at 318, so
  // nine rows fit: the ninth spans 272 to 294, while a tenth would end at 324.
  for (const LayerKindButton& b : LayerKindButtons()) {
    // Only the first row opens the group. The 32 here must stay equal to the starting value of
    // top, or no button gets WS_GROUP.
    const DWORD style = top == 32 ? kTab | WS_GROUP : kTab;
    t.items.push_back(Item(DlgItemKind::Radio, b.control, b.text, RECT{448, top, 644, top + 22}, style));
    top += 30;
  }
  AddOkCancel(t, 14);
  return t;
}

// Has an OK button but no Cancel. The ids are plain numbers here; 1306 also appears on the first
// swap page, which does no harm because an id is looked up within one dialog.
DlgTemplate LayerGallery() {
  DlgTemplate t{IDD_LAYER_GALLERY, "", "Galeria warstw", 760, 420, {}};
  t.items = {
      Item(DlgItemKind::Button, 1039, "Nowy", RECT{12, 334, 102, 360}),
      Item(DlgItemKind::Button, 1043, "Usuń", RECT{110, 334, 200, 360}),
      Check(1066, "Auto. wybór", RECT{212, 336, 340, 358}),
      Item(DlgItemKind::Group, 0, "Ustaw. koloru", RECT{352, 326, 640, 410}, kShown),
      Item(DlgItemKind::Radio, 1295, "Wg warstwy", RECT{364, 346, 520, 368}, kTab | WS_GROUP),
      Item(DlgItemKind::Radio, 1306, "Użyj tego koloru", RECT{364, 376, 520, 398}),
      Item(DlgItemKind::Button, 1044, "Kolor", RECT{530, 356, 630, 388}, kTab | BS_OWNERDRAW),
      Item(DlgItemKind::DefButton, IDOK, "OK", RECT{664, 370, 748, 396}),
  };
  return t;
}

// The chosen symbol is shown in an ES_READONLY edit, so its text can be selected and copied but
// not typed over; the choice is made in the list below.
DlgTemplate SymbolList() {
  using F = CSymbolListForm;
  DlgTemplate t{IDD_SYMBOL_LIST, "", "Lista symboli", 420, 360, {}};
  t.items = {
      Label("Bieżący wybrany symbol", RECT{12, 12, 300, 32}),
      Item(DlgItemKind::Edit, F::IDC_CHOSEN, "", RECT{12, 34, 300, 58}, kTab | ES_READONLY),
      Label("Wybierz symbol z listy: -", RECT{12, 70, 300, 90}),
      Item(DlgItemKind::ListBox, F::IDC_LIST, "", RECT{12, 92, 300, 346}),
  };
  AddOkCancel(t, 12);
  return t;
}

// Does not use AddOkCancel, though its buttons sit where AddOkCancel(t, 12) would put them,
// because Cancel differs: its style lacks WS_VISIBLE and has WS_DISABLED, so it starts hidden and
// disabled. The two apply boxes start visible but disabled. Each must be enabled at run time
// before it can be used.
DlgTemplate SymbolPropertiesTemplate() {
  using F = CSymbolPropertiesForm;
  DlgTemplate t{IDD_SYMBOL_PROPERTIES, "", "Właściwości symbolu", 560, 266, {}};
  t.items = {
      Label("Nazwa symbolu", RECT{12, 14, 200, 34}),
      Item(DlgItemKind::ComboList, F::IDC_NAME, "", RECT{206, 10, 440, 36}),
      Label("Skala symbolu", RECT{12, 52, 200, 72}),
      Item(DlgItemKind::Edit, F::IDC_SCALE, "", RECT{206, 50, 340, 74}),
      Label("Kąt symbolu (w stopniach)", RECT{12, 88, 200, 108}),
      Item(DlgItemKind::Edit, F::IDC_ANGLE, "", RECT{206, 86, 340, 110}),
      Check(F::IDC_MIRROR_X, "Lustrzane odbicie X", RECT{12, 126, 300, 148}),
      Check(F::IDC_MIRROR_Y, "Lustrzane odbicie Y", RECT{12, 154, 300, 176}),
      Item(DlgItemKind::Check, F::IDC_APPLY_INSERT, "Ustaw wybrany Symbol tak, jak te parametry",
           RECT{12, 200, 440, 222}, kShown | WS_TABSTOP | WS_DISABLED),
      Item(DlgItemKind::Check, F::IDC_APPLY_DEFAULTS, "Ustaw parametry systemowe tak, jak wybrany Symbol",
           RECT{12, 228, 440, 250}, kShown | WS_TABSTOP | WS_DISABLED),
      Item(DlgItemKind::DefButton, IDOK, "OK", RECT{464, 12, 548, 38}),
      Item(DlgItemKind::Button, IDCANCEL, "Anuluj", RECT{464, 44, 548, 70}, WS_TABSTOP | WS_DISABLED),
  };
  return t;
}

// The wizard pages share one size, 520 by 300, and have no OK or Cancel of their own; the last
// page's text refers to the wizard's buttons. The second radio button is 72 high to hold its three
// lines of text.
DlgTemplate SwapPage1() {
  DlgTemplate t{IDD_SWAP_WIZARD1, "", "Kreator zamiany symboli", 520, 300, {}};
  t.items = {
      Label("Ten kreator przeprowadzi Cię przez proces zamiany dwóch Symboli na rysunku", RECT{12, 12, 508, 52},
            1337),
      Item(DlgItemKind::Group, 0, "Opcje", RECT{12, 64, 508, 212}, kShown),
      Item(DlgItemKind::Radio, 1306, "Zastąp wszystkie kopie 1-go symbolu 2-gim symbolem", RECT{24, 88, 500, 110},
           kTab | WS_GROUP),
      Item(DlgItemKind::Radio, 1308,
           "Zastąp wszystkie kopie 1-go symbolu 2-gim symbolem\nlub\nZastąp wszystkie kopie 2-go symbolu 1-ym "
           "symbolem",
           RECT{24, 124, 500, 196}),
  };
  return t;
}

DlgTemplate SwapPage2() {
  DlgTemplate t{IDD_SWAP_WIZARD2, "", "Wybierz dwa symbole", 520, 300, {}};
  t.items = {
      Label("Pierwszy symbol", RECT{12, 12, 250, 32}),
      Item(DlgItemKind::ListBox, IDC_SWAP_FIRST, "", RECT{12, 36, 250, 288}),
      Label("Drugi symbol", RECT{270, 12, 508, 32}),
      Item(DlgItemKind::ListBox, IDC_SWAP_SECOND, "", RECT{270, 36, 508, 288}),
  };
  return t;
}

// Label 1338 starts empty but has an id, so its text can be set when the page is shown.
DlgTemplate SwapPage3() {
  DlgTemplate t{IDD_SWAP_WIZARD3, "", "Zamiana symboli", 520, 300, {}};
  t.items = {
      Label("Naciśnij \"Zakończ\", aby zamienić symbole, \"Wstecz\", aby zmienić wybór, lub \"Anuluj\", aby "
            "zrezygnować.\nKreatora można użyć ponownie, aby cofnąć zamianę.",
            RECT{12, 12, 508, 92}),
      Label("", RECT{12, 104, 508, 164}, 1338),
  };
  return t;
}

}  // namespace

void RegisterVelderDialogs() {
  // A static local is initialised once, even when threads race, so repeated calls register nothing
  // again.
  static const bool registered = [] {
    // Keep this list in step with the switch in VelderDialogTemplate: an id without a case there
    // would be registered as an empty template.
    for (UINT id : std::initializer_list<UINT>{IDD_LINE_WIDTH, IDD_LINE_TYPE, IDD_NEW_ITEM_NAME, IDD_LAYER_DELETE, IDD_SHOW_LAYER,
                    IDD_LAYER_PROPERTIES, IDD_LAYER_GALLERY, IDD_SYMBOL_LIST, IDD_SYMBOL_PROPERTIES,
                    IDD_SWAP_WIZARD1, IDD_SWAP_WIZARD2, IDD_SWAP_WIZARD3})
      RegisterDialogTemplate(VelderDialogTemplate(id));
    return true;
  }();
  (void)registered;
}

// Works without registration, which is how the tests get their templates.
DlgTemplate VelderDialogTemplate(UINT id) {
  switch (id) {
    case IDD_LINE_WIDTH: return LineWidth();
    case IDD_LINE_TYPE: return LineType();
    case IDD_NEW_ITEM_NAME: return NewItemName();
    case IDD_LAYER_DELETE: return LayerDelete();
    case IDD_SHOW_LAYER: return ShowLayer();
    case IDD_LAYER_PROPERTIES: return LayerProperties();
    case IDD_LAYER_GALLERY: return LayerGallery();
    case IDD_SYMBOL_LIST: return SymbolList();
    case IDD_SYMBOL_PROPERTIES: return SymbolPropertiesTemplate();
    case IDD_SWAP_WIZARD1: return SwapPage1();
    case IDD_SWAP_WIZARD2: return SwapPage2();
    case IDD_SWAP_WIZARD3: return SwapPage3();
    // An unknown id yields a default template, not an error.
    default: return DlgTemplate{};
  }
}

}  // namespace velder
