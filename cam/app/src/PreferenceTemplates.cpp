// The templates of the preference pages and the tuning dialog, their texts,
// and the registration of the forms and the sheet.
#include <initializer_list>

#include "camapp/PreferenceForms.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "forms/FieldExchange.h"
#include "forms/MillingPages.h"

namespace {

using millforms::Box;
using millforms::Control;
using millforms::Field;
using millforms::Frame;
using millforms::Option;
using millforms::Push;
using millforms::Text;

constexpr int kPageCx = 520;
constexpr int kPageCy = 470;

// Overrides the size given by PageTemplate, so that the pages share one size and the sheet need
// not fit each of them separately.
DlgTemplate Page(UINT id, const char* caption, std::initializer_list<DlgItemTemplate> items) {
  DlgTemplate t = millforms::PageTemplate(id, caption, items);
  t.cx = kPageCx;
  t.cy = kPageCy;
  return t;
}

// The arrows are a control of their own with no link to a number field. CPlacesPageForm::OnNotify
// makes the connection by id.
DlgItemTemplate Spin(UINT id, int x, int y) { return Control(DlgItemKind::Spin, id, "", x, y, 20, 24); }
// A radio button whose text runs to two lines.
DlgItemTemplate TallOption(UINT id, const char* text, int x, int y, int w, bool first = false) {
  // WS_GROUP marks where a set of radios begins. Only the first radio of a set may carry it, since
  // a second one would split the set and let two buttons be selected at once. The height of 36
  // leaves room for two lines.
  return Control(DlgItemKind::Radio, id, text, x, y, w, 36, first ? DWORD{WS_GROUP} : DWORD{0});
}
// Shows a value that the user cannot type over. The font page uses it, as its texts change only
// through the font prompt.
DlgItemTemplate ReadOnly(UINT id, int x, int y, int w) { return Field(id, x, y, w, 24, ES_READONLY); }

constexpr const char* kPlacesLabel = "Liczba miejsc dziesiętnych";
constexpr const char* kUnitsLabel = "Oznaczenie jednostek";

// A count with its arrows and a unit text.
DlgTemplate PlacesPage(UINT id, const char* caption) {
  // The ids are a contract with the page classes: 1042 is the count, 1053 the unit text, and 1093
  // the arrows that OnNotify maps to 1042.
  return Page(id, caption,
              {Text(kPlacesLabel, 24, 28, 220), Field(1042, 250, 26, 60), Spin(1093, 312, 26),
               Text(kUnitsLabel, 24, 66, 220), Field(1053, 250, 64, 120)});
}

// Millimetres and inches, each with its arrows and unit text.
DlgTemplate UnitPlacesPage(UINT id, const char* caption, std::initializer_list<DlgItemTemplate> more = {}) {
  // Millimetres use 1042 for the count and 1053 for the unit; inches use 1054 and 1055. Arrows
  // 1093 and 1094 belong to 1042 and 1054. CUnitPlacesPageForm exchanges and steps by these ids,
  // so the layout may move but the ids may not.
  DlgTemplate t = Page(id, caption,
                       {Frame("Metryczne", 12, 8, 496, 110), Text(kPlacesLabel, 28, 38, 220), Field(1042, 260, 36, 60),
                        Spin(1093, 322, 36), Text(kUnitsLabel, 28, 76, 220), Field(1053, 260, 74, 120),
                        Frame("Cale", 12, 128, 496, 110), Text(kPlacesLabel, 28, 158, 220), Field(1054, 260, 156, 60),
                        Spin(1094, 322, 156), Text(kUnitsLabel, 28, 196, 220), Field(1055, 260, 194, 120)});
  // Extra controls go to the end of the list, which also puts them last in the tab order.
  t.items.insert(t.items.end(), more.begin(), more.end());
  return t;
}

// A browse button beside a folder field.
DlgItemTemplate Browse(UINT id, int y) { return Push(id, "Przeglądaj", 404, y - 2, 92, 28); }

// Builds one template per page, plus the tuning dialog. The order here has no effect on the tabs,
// which follow kPages. The ids of the controls repeat from page to page, so a number such as 1024
// has a meaning only together with its page.
std::vector<DlgTemplate> PreferenceTemplates() {
  std::vector<DlgTemplate> t;
  t.push_back(PlacesPage(IDD_PREF_ANGLES, "Kąty"));
  t.push_back(PlacesPage(IDD_PREF_SPINDLE, "Obroty"));
  // The only unit page with an extra control: box 1024 is the fractions switch that CPrefPage4
  // exchanges after its base class has handled the shared fields.
  t.push_back(UnitPlacesPage(
      IDD_PREF_DISTANCE, "Odległość",
      {Box(1024, "Użyj ułamków przy opisywaniu narzędzia np.\n\"Wiertło 1/4\" zamiast \"Wiertło 0.25\"", 24, 252, 470,
           44)}));
  t.push_back(UnitPlacesPage(IDD_PREF_FEED_MIN, "Posuw na min."));
  t.push_back(UnitPlacesPage(IDD_PREF_FEED_REV, "Posuw na obr."));

  // CPrefPage2 exchanges these controls by id: 1042 is the user name, 1053 the company, and the
  // five boxes are separate switches with no effect on one another.
  t.push_back(Page(IDD_PREF_USER, "Nazwa użytkownika",
                   {Text("Nazwa", 24, 26, 90), Field(1042, 120, 24, 376), Text("Firma", 24, 62, 90),
                    Field(1053, 120, 60, 376),
                    Box(1024, "Wyświetl notatki podczas otwierania nowego dokumentu", 24, 104, 480),
                    Box(1027, "Wycinaj i wklejaj operacje za pomocą makr \"Visual Ombrix\"", 24, 134, 480),
                    Box(1028, "Włącz obsługę standardu Unicode dla grawerowania", 24, 164, 480),
                    Box(1029, "Okna dialogowe w stylu Vista przy otwieraniu i zapisywaniu plików", 24, 194, 480),
                    Frame("Use Visual menu style setup dialog", 12, 232, 496, 64),
                    Box(1030, "Użyj okna dialogowego konfiguracji \"Visual\"", 28, 260, 460)}));

  // Boxes 1024 and 1028 exclude each other, as do 1027 and 1029, but that rule is applied in
  // CPrefPage15::OnCommand and not by the template. The four radios stand for the approach values
  // 0 to 3 from left to right, as listed in kApproaches.
  t.push_back(Page(
      IDD_PREF_OPTIONS, "Opcje",
      {Frame("Plik narzędzia i konfiguracja maszyny", 12, 8, 496, 148),
       Box(1024, "Zapisz plik narzędzi automatycznie przy zapisie zadania", 28, 34, 470),
       Box(1027, "Wczytaj ostatnio zapisany plik narzędzi przy rozpoczęciu nowego zadania", 28, 64, 470),
       Box(1028, "Zapisz konfigurację maszyny automatycznie przy zapisie zadania", 28, 94, 470),
       Box(1029, "Wczytaj ostatnią konfigurację maszyny przy rozpoczęciu nowego zadania", 28, 124, 470),
       Frame("Wejście i wyjście z materiału", 12, 166, 496, 62), Option(1075, "Brak", 28, 192, 100, true),
       Option(1083, "Normalne", 138, 192, 110), Option(1084, "Łuk", 258, 192, 100),
       Option(1085, "Równoległe", 368, 192, 120), Frame("Cykle toczenia", 12, 238, 496, 96),
       Box(1030, "Czy używać rozszerzonych cykli stałych toczenia ?", 28, 264, 470),
       Box(1031, "Nie sprawdzaj, czy profile geometrii leżą w całości po jednej stronie osi", 28, 294, 470)}));

  // The boxes are placed by subject, so their ids do not run in order: 1031 and 1032 are the
  // milling and turning tool images, and 1028 comes last. The pen width in 1042 must be 0 to 12,
  // which CPrefPage10 checks during the exchange.
  t.push_back(Page(
      IDD_PREF_SIMULATION, "Symulacja",
      {Frame("Prosta symulacja 2D", 12, 8, 496, 250), Text("Frezowanie", 24, 30, 200),
       Box(1031, "Enable output of milling tool images to cldata", 40, 54, 456),
       Text("Toczenie", 24, 84, 200), Box(1024, "Pokaż limity cykli stałych toczenia/planowania", 40, 108, 456),
       Box(1027, "Pokaż limity cykli stałych toczenia rowków", 40, 134, 456),
       Box(1032, "Enable output of turning tool images to cldata", 40, 160, 456), Text("Ogólne", 24, 190, 200),
       Text("Średnica pióra ustawiona w pikselach\n(przy identyfikacji geometrii)", 40, 210, 330, 42),
       Field(1042, 400, 214, 60), Frame("Symulacja obrabiarki 3D", 12, 266, 496, 90),
       Box(1029, "Zachowaj dane symulatora do dalszej pracy z postprocesorem", 28, 292, 470),
       Box(1030, "Tryb debugowania podczas generowania danych symulatora", 28, 320, 470),
       Frame("Definicje narzędzi", 12, 364, 496, 62),
       Box(1028, "Usuń tymczasowe pliki XML po zakończeniu.", 28, 390, 470)}));

  // The radios select update modes 0, 1 and 2 in the order shown. Only 1075 opens the group. The
  // field and button pairs must agree with kFolderFields, for instance 1053 with 1016, or a browse
  // button would fill the wrong field.
  t.push_back(Page(
      IDD_PREF_FOLDERS, "Foldery",
      {Frame("Programy NC (zazwyczaj ten sam folder, co rysunki Velder)", 12, 8, 496, 180),
       Field(1053, 24, 34, 372), Browse(1016, 34),
       TallOption(1075, "Folder ten jest domyślną lokalizacją programów NC \n(i rysunków), można również użyć innych folderów.",
                  24, 68, 472, true),
       TallOption(1083, "Ten folder jest aktualizowany w każdym przypadku, \ngdy program NC jest ZAPISYWANY w innej lokalizacji.",
                  24, 106, 472),
       TallOption(1084, "Ten folder jest aktualizowany za każdym razem, \ngdy program NC jest OTWIERANY z innej lokalizacji.",
                  24, 144, 472),
       Frame("Inne domyślne lokalizacje ...", 12, 198, 496, 250), Text("Importuj", 24, 220, 372),
       Field(1042, 24, 242, 372), Browse(1008, 242), Text("Postprocesory", 24, 276, 372), Field(1054, 24, 298, 372),
       Browse(1017, 298), Text("Pliki wyjściowe (dla obrabiarki)", 24, 332, 372), Field(1055, 24, 354, 372),
       Browse(1018, 354),
       Text("Pozostaw puste, aby użyć tego samego folderu, \nco plik programu NC", 24, 386, 472, 42)}));

  {
    struct ColourRow {
      UINT id;
      const char* label;
    };
    // Rows follow the colour order of kColourTips, not the order of the ids: row 0 is the
    // background, rows 11 and 12 are the ruler and its text, and row 13 is the contour under the
    // mouse. A row out of place would put a label beside another colour's button.
    constexpr ColourRow kRows[] = {
        {1008, "Tło"},           {1016, "Kontury"},          {1017, "Narzędzia"},       {1018, "Szybkie posuwy"},
        {1019, "Posuwy robocze"}, {1020, "Znaczniki"},        {1021, "Strzałki"},        {1022, "Numery segmentów"},
        {1023, "Nazwy segmentów"}, {1009, "Znaczniki osi"},   {1012, "Półfabrykat"},     {1013, "Linijki"},
        {1014, "Tekst linijki"},  {1015, "Wybrany kontur"},
    };
    DlgTemplate page = Page(IDD_PREF_COLOURS, "Kolory", {Frame("Kolory ekranu", 12, 8, 496, 310)});
    // Fills two columns of seven. Row 9, for example, gets x = 272 and y = 34 + 2 * 40 = 114,
    // which puts it third in the right column. The bound is the number of rows and has to grow
    // with the table.
    for (int i = 0; i < 14; ++i) {
      const int x = i < 7 ? 28 : 272;
      const int y = 34 + (i % 7) * 40;
      page.items.push_back(Text(kRows[i].label, x, y + 2, 140));
      // The caption is empty because the button shows its colour, painted by
      // CPrefPage7::UpdateColourButtons. In the right column it covers 420 to 492, inside the
      // frame that ends at 508.
      page.items.push_back(Push(kRows[i].id, "", x + 148, y - 2, 72, 30));
    }
    page.items.push_back(Box(1024, "Rysuj szybkie posuwy", 28, 334, 260));
    // The ids 1010 and 1011 are kDefaultsButton and kResetButton in the page code and must match
    // them.
    page.items.push_back(Push(1010, "Domyślne", 300, 330, 100, 30));
    page.items.push_back(Push(1011, "Resetuj", 408, 330, 100, 30));
    t.push_back(page);
  }

  // The fields only display the chosen fonts. Button 1008 changes the screen font in 1042, 1053
  // and 1054, and button 1016 the printer font in 1055, 1056 and 1057, with name, size and style
  // in that order.
  t.push_back(Page(IDD_PREF_FONTS, "Czcionki",
                   {Frame("Czcionka ekranu", 12, 8, 496, 116), ReadOnly(1042, 28, 36, 340),
                    Push(1008, "Modifikuj", 396, 34, 100, 28), Text("Rozmiar", 28, 80, 80), ReadOnly(1053, 110, 78, 60),
                    ReadOnly(1054, 190, 78, 178), Frame("Czcionka drukarki", 12, 136, 496, 116),
                    ReadOnly(1055, 28, 164, 340), Push(1016, "Modifikuj", 396, 162, 100, 28),
                    Text("Rozmiar", 28, 208, 80), ReadOnly(1056, 110, 206, 60), ReadOnly(1057, 190, 206, 178)}));

  // Despite its id and caption, this page holds the warning and the button that opens the offset
  // tuning dialog. It belongs to CPrefPage11; the switches for turning cycles are on the options
  // page.
  t.push_back(Page(IDD_PREF_TURNING, "Toczenie",
                   {Frame("Ostrzeżenie", 12, 8, 496, 132),
                    Text("Parametry dostępne pod tym przyciskiem wpływają na procedury odsunięć konturów. Ich zmiana "
                         "może spowodować, że program wygeneruje nieoczekiwane wyniki lub stanie się niestabilny.",
                         28, 34, 464, 62),
                    Text("Nie powinieneś postępować bez konsultacji.", 28, 102, 464),
                    Push(1008, "Edytuj parametry", 28, 156, 180, 30)}));

  // The single box is filled from the application by CPrefPage12 and not from the shared
  // preference fields.
  t.push_back(Page(IDD_PREF_RETRACT, "Wycofaj",
                   {Frame("Ustaw domyślną Płaszczyznę wycofania", 12, 8, 496, 70),
                    Box(1024, "Wycofuj narzędzie do płaszczyzny bezpiecznej", 28, 36, 464)}));

  // The two picture buttons use their bitmap ids as control ids, and CPrefPage13::OnInitDialog
  // loads the images into them by the same numbers. They carry no WS_GROUP, so the radio after the
  // first picture still belongs to the same set.
  t.push_back(Page(IDD_PREF_TABS, "Karty",
                   {Frame("Jak powinny być wyświetlane okna dialogowe z zakładkami.", 12, 8, 496, 250),
                    Option(1075, "Użyj takich zakładek jak ta", 28, 40, 220, true),
                    Control(DlgItemKind::Button, IDB_STACKED_TABS, "", 260, 30, 236, 96, BS_BITMAP),
                    Option(1083, "Use scrolling tabs like this", 28, 166, 220),
                    Control(DlgItemKind::Button, IDB_SCROLLING_TABS, "", 260, 146, 236, 96, BS_BITMAP)}));

  // Box 1024 is the negative Z switch of CPrefPage14. Its height of 44 leaves room for the long
  // text to wrap.
  t.push_back(Page(IDD_PREF_ZPLANES, "Płaszczyzny Z",
                   {Text("Wartości Z pozycji wymiany narzędzia i płaszczyzny wycofania są zwykle dodatnie.", 24, 20,
                         472, 44),
                    Box(1024, "Zezwalaj na wartości ujemne pozycji wymiany narzędzia w osi Z i w wysokości wycofania",
                        24, 76, 472, 44)}));

  {
    // The tuning dialog stands on its own outside the sheet, so it does not take the common page
    // size.
    constexpr int kCx = 660;
    constexpr int kCy = 470;
    struct Row {
      UINT id;
      const char* text;
    };
    // The row order is the order on screen, while the id ties a row to its value in CTuningDlg.
    // Rows can be moved freely as long as id and text stay together; swapping two ids would make
    // the user edit a different tolerance from the one described.
    constexpr Row kRows[] = {
        {1053, "Gap Tolerance - The offsetting routines will report an error if a Contour or Profile contains gaps "
               "larger than this value."},
        {1055, "ZERO - Anything smaller than this value is considered to be zero. Any two values that differ by less "
               "than this are equal."},
        {1042, "Minimum span length - The offsetting routines will ignore any span (line or arc) that is shorter than "
               "the minimum span length."},
        {1054, "Coincident Points - The offsetting routines will consider two points to be coincident if they are "
               "closer than this distance."},
        {1056, "Offset Tolerance - additional error tolerance used when checking if the tool intersects the original "
               "geometry"},
    };
    DlgTemplate dialog = millforms::DialogTemplate(
        IDD_TUNING, "Tuning Ombrix offset routines", kCx, kCy,
        {Frame("Ostrzeżenie", 12, 8, kCx - 24, 72),
         Text("Nie zmieniaj tych parametrów bez wcześniejszej porady producenta. Ich zmiana może spowodować, że "
              "program wygeneruje nieoczekiwane wyniki lub przestanie działać.",
              28, 30, kCx - 56, 44)});
    for (int i = 0; i < 5; ++i) {
      // The rows start at 96 and are 54 apart, so the fifth begins at 312 and its text ends at
      // 356, just above the check box at 368. A sixth row would need the box moved down.
      const int y = 96 + i * 54;
      dialog.items.push_back(Field(kRows[i].id, 24, y + 6, 150));
      // The text starts at 190 and is 660 - 214 = 446 wide, ending at 636, which leaves the same
      // margin of 24 as on the left.
      dialog.items.push_back(Text(kRows[i].text, 190, y, kCx - 214, 44));
    }
    dialog.items.push_back(Box(1024, "Automatycznie zamykaj przerwy, aby kontury i profile były ciągłe\n(może to zmienić promień łuków)", 24, 368, kCx - 48, 44));
    // Placed from the bottom edge: 470 - 36 = 434, below the check box that ends at 412.
    // CTuningDlg handles id 1008 by putting the default values back.
    dialog.items.push_back(Push(1008, "Resetuj", 24, kCy - 36, 100, 26));
    t.push_back(dialog);
  }
  return t;
}

// One entry per line, an id followed by a quoted text. In a raw literal the \n and \" sequences
// stay as typed characters, so they are left for the string table reader and not resolved by the
// compiler. The %1 marks where the folder name goes, and a translation has to keep it.
constexpr const char kPreferenceStrings[] = R"strings(
34007 "Preferencje użytkownika"
34456 "Czy na pewno chcesz zmienić wartości tych parametrów systemu?\nMoże to spowodować, że Tessaly wygeneruje nieoczekiwane wyniki lub stanie się niestabilny."
34457 "Folder \"%1\" : does not exist !\nDo you wish to create it ?"
33577 "The folder cannot be created, a file of that name already exists."
33578 "The folder cannot be created. The path is invalid."
33824 "Importuj rysunek wersja 4 lub plik CAM z tego folderu"
33825 "Zapisz pliki OMBRIX w tym folderze"
33826 "Pliki wyjściowe tworzone przez postprocesor są przechowywane w tym folderze"
33827 "Postprocesory są przechowywane w tym folderze"
34439 "Czy na pewno chcesz zresetować wszystkie kolory do wartości domyślnych"
34440 "Cofnij wszystkie zmiany wprowadzone w kolorach."
33840 "Bold"
33841 "Italic"
33842 "Normalne"
33843 "Strikeout"
33844 "Underline"
)strings";

// The pages in the order of their tabs.
constexpr UINT kPages[] = {IDD_PREF_USER,    IDD_PREF_OPTIONS,  IDD_PREF_SIMULATION, IDD_PREF_FOLDERS,
                           IDD_PREF_COLOURS, IDD_PREF_FONTS,    IDD_PREF_DISTANCE,   IDD_PREF_FEED_MIN,
                           IDD_PREF_FEED_REV, IDD_PREF_ANGLES,  IDD_PREF_SPINDLE,    IDD_PREF_RETRACT,
                           IDD_PREF_TURNING, IDD_PREF_TABS,     IDD_PREF_ZPLANES};

}  // namespace

// Does its work in the initialiser of a static local, so it runs once however often the function
// is called; later calls return at once.
void RegisterPreferenceForms() {
  static const bool done = [] {
    for (const DlgTemplate& t : PreferenceTemplates()) RegisterDialogTemplate(t);
    // Ties a page class to its template and to the data it edits. The class numbers do not follow
    // the tabs: CPrefPage1 is the tenth tab and CPrefPage2 the first. A wrong id here would give a
    // class controls whose numbers mean something else.
    RegisterNcFormClass<CPrefPage1, CPreferencesFields>(IDD_PREF_ANGLES);
    RegisterNcFormClass<CPrefPage2, CPreferencesFields>(IDD_PREF_USER);
    RegisterNcFormClass<CPrefPage3, CPreferencesFields>(IDD_PREF_FOLDERS);
    RegisterNcFormClass<CPrefPage4, CPreferencesFields>(IDD_PREF_DISTANCE);
    RegisterNcFormClass<CPrefPage5, CPreferencesFields>(IDD_PREF_FEED_MIN);
    RegisterNcFormClass<CPrefPage6, CPreferencesFields>(IDD_PREF_FEED_REV);
    RegisterNcFormClass<CPrefPage7, CPreferencesFields>(IDD_PREF_COLOURS);
    RegisterNcFormClass<CPrefPage8, CPreferencesFields>(IDD_PREF_FONTS);
    RegisterNcFormClass<CPrefPage9, CPreferencesFields>(IDD_PREF_SPINDLE);
    RegisterNcFormClass<CPrefPage10, CPreferencesFields>(IDD_PREF_SIMULATION);
    RegisterNcFormClass<CPrefPage11, CPreferencesFields>(IDD_PREF_TURNING);
    RegisterNcFormClass<CPrefPage12, CPreferencesFields>(IDD_PREF_RETRACT);
    RegisterNcFormClass<CPrefPage13, CPreferencesFields>(IDD_PREF_TABS);
    RegisterNcFormClass<CPrefPage14, CPreferencesFields>(IDD_PREF_ZPLANES);
    RegisterNcFormClass<CPrefPage15, CPreferencesFields>(IDD_PREF_OPTIONS);
    // The tuning dialog works on CTuningFields instead of the preference fields, matching the
    // object that CPrefPage11::OnEditParameters passes to RunNcDialog. It is not listed in kPages,
    // since it is opened from a button and is not a tab.
    RegisterNcFormClass<CTuningDlg, CTuningFields>(IDD_TUNING);
    CNcSheetInfo sheet;
    sheet.nCaption = IDS_PREFERENCES;
    // The tabs appear in the order of kPages. A new page needs a template, a class registration
    // and an entry in that list; without the entry it would be registered but not part of the
    // sheet.
    sheet.pages.assign(std::begin(kPages), std::end(kPages));
    RegisterNcSheet(CPreferencesFields::kDialogId, sheet);
    EnsureDataExchangeStrings();
    EnsureNumberFieldStrings();
    // Adds the texts of the sheet, its questions and the font styles to the application's string
    // table, where the page code looks them up by id.
    [[maybe_unused]] const StringTableResult added = AppStringTable().AddResource(kPreferenceStrings);
    return true;
  }();
  (void)done;
}
