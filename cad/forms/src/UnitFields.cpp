/*
 * Moves lengths and angles between edit controls and internal values, and holds the dialogs'
 * message texts. Both the exchange and ReformatUnitEdit read through ReadUnitValue, which cleans
 * the text with ReadEditText and then converts it from display units. Expressions are evaluated
 * only while ReformatUnitEdit runs, which switches this on through the file-wide flag g_evaluate;
 * the exchange therefore relies on a field having been reformatted when the focus left it.
 */
#include "cadforms/UnitFields.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cadmodel/UnitState.h"
#include "cadmodel/UnitValues.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderMessages.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "kintor/Kintor.h"

namespace velder {

namespace {

constexpr size_t kReadChars = 46;

// Set only while ReformatUnitEdit reads a field: the text is then evaluated
// as an expression first.
bool g_evaluate = false;

// The user variables of the unit state's drawing, for reading only: a
// field's expression never changes the drawing.
int FieldVariable(int operation, const char* name, double* value) {
  const IVelderDocument* doc = GetUnitDocument();
  // Every operation except reading a variable is refused with 0, so an expression cannot assign
  // one. Without a drawing there are no variables to find.
  if (operation != kExprReadVariable || !doc || !name || !value) return 0;
  return doc->QueryUserVariable(name, *value) ? 1 : 0;
}

// The text's value as "%f", in at most kReadChars characters; false when it
// cannot be evaluated or its value does not fit.
bool EvaluateFieldText(const std::string& text, std::string& out) {
  double result = 1e32;
  if (EvaluateExpression(FieldVariable, text.c_str(), &result) & kExprFailed) return false;
  char buffer[512];
  // "%f" keeps six decimals, so 1/3 becomes "0.333333". The buffer has room for the largest
  // double, and the check below then refuses results of more than 46 characters instead of cutting
  // digits off. On failure the output is left untouched.
  const int length = std::snprintf(buffer, sizeof buffer, "%f", result);
  if (length <= 0 || static_cast<size_t>(length) > kReadChars) return false;
  out.assign(buffer, static_cast<size_t>(length));
  return true;
}

// One text per line: the id, then the quoted text. %1 and %2 are filled by FormatInserts, so a
// text must not use more places than its caller supplies.
constexpr const char* kStrings = R"texts(; Velder dialog messages
34208 "Wprowadzona wartość wykracza poza dopuszczalny zakres.\nWprowadź wartość z przedziału od %1 do %2"
34209 "Nieprawidłowa wartość Długości/Odległości/Szerokości"
34284 "Ten rysunek nie zawiera żadnych SYMBOLi"
34375 "Musisz wybrać nazwę Symbolu z Pierwszej Listy Symboli"
34376 "Musisz wybrać nazwę Symbolu z Drugiej Listy Symboli"
34377 "Symbole pierwszy i drugi muszą być różne"
34404 "\"%1\", warstwa o tej nazwie już istnieje, wybierz inną nazwę."
34405 "Nie są zaznaczone żadne warstwy"
34406 "Warstwa %1 nie może zostać usunięta, dopóki nie zostanie wybrana warstwa zastępcza."
34407 "Warstwa %1 nie może zostać usunięta, ponieważ wybrana warstwa zastępcza jest tą samą warstwą!"
34414 "Nazwa nie może być pusta."
34672 "Auto"
34674 "Kolor"
34676 "Typ linii"
34677 "Grubość linii"
34678 "Zablokowana"
34679 "Nazwa warstwy"
34681 "Drukuj"
34683 "Warstwa : %1"
34684 "Widoczna"
35244 "Czy chcesz usunąć wszystkie odwołania do symbolu \"%1\"\ni usunąć definicję symbolu z rysunku?\n\n(Ta czynność jest nieodwracalna i nie można jej cofnąć)"
35254 "OK, usuń warstwę %1 i przenieś wszystkie obiekty z warstwy %2 na .."
35256 "Upewnij się, że wszystkie warstwy (zaznaczone) są Widoczne"
35257 "Ukryj wszystkie (wybrane) warstwy"
35258 "Zablokuj wszystkie (wybrane) warstwy\nZablokowane warstwy nie można edytować\ni nie można be \"snapped\" to"
35259 "Odblokuj wszystkie (wybrane) warstwy\nNiezablokowane warstwy można edytować\ni można be \"snapped\" to"
35260 "Nie dołączaj (zaznaczonych) warstw podczas drukowania"
35261 "Uwzględnij (wybrane) warstwy podczas drukowania."
35264 "Czy przełączyć automatyczny wybór warstwy dla (wybranych) warstw ?"
35432 "i\nZamień wszystkie \"%1\" na \"%2\""
35433 "Na rysunku nie ma żadnych symboli"
35434 "Zamień wszystkie \"%1\" na \"%2\""
35650 "Line type ComboBox not subclassed"
35651 "LayerComboBox not sub-classed ?"
)texts";

void Exchange(CDataExchange* pDX, int nIDC, double& value, int kind) {
  // Comes first so that a failure below puts the focus on this field.
  pDX->PrepareEditCtrl(nIDC);
  CDialogItems& items = *pDX->m_pDlgItems;
  if (!pDX->m_bSaveAndValidate) {
    // The exact value and its kind are stored with the text, which is what lets the saving
    // direction return the value without rounding.
    items.SetItemNumber(nIDC, FormatUnitValue(value, kind), value, kind);
    return;
  }
  // A field the user left alone, in the units it was written in, gives
  // back the value it was given, not its rounded text.
  if (items.GetItemNumber(nIDC, kind, value, [kind](double exact) { return FormatUnitValue(exact, kind); })) return;
  // Read into a local variable, so the caller's value is not overwritten by a text that could not
  // be read.
  double read = 0.0;
  if (!ReadUnitValue(items.GetItemText(nIDC), kind, read)) {
    ErrorMessage(kIdsInvalidLength);
    pDX->Fail();
  }
  value = read;
}

}  // namespace

void RegisterFormStrings() {
  // The initialiser of a local static runs once, which is why every function that needs a text can
  // call this freely.
  static const bool registered = [] {
    (void)VelderStrings().AddResource(kStrings);
    return true;
  }();
  (void)registered;
}

bool ReadEditText(const char* text, CString& out) {
  std::string s = text ? text : "";
  // The limit is applied before anything else, so a longer expression is evaluated in its
  // shortened form.
  if (s.size() > kReadChars) s.resize(kReadChars);
  if (s.empty()) {
    out = "0.0";
    return true;
  }
  // An expression that ends in a name ("2*pi", "2*srednica") is taken
  // whole; only a text that cannot be evaluated as typed loses its unit.
  std::string value;
  // Tried on the whole text first, since stripping would cut "2*pi" down to "2".
  if (g_evaluate && EvaluateFieldText(s, value)) {
    out = value.c_str();
    return true;
  }
  // The cast is needed because isdigit is undefined for negative char values, which accented
  // letters can have. "12.5 mm" loses its two letters and the space and leaves "12.5".
  const auto keeps = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == ')' || c == ',' || c == '.'; };
  while (!s.empty() && !keeps(s.back())) s.pop_back();
  // Second attempt on the stripped text. The same string can serve as input and output because the
  // result is assigned only after the evaluation. A failure empties it, which the return value
  // reports.
  if (g_evaluate && !s.empty() && !EvaluateFieldText(s, s)) s.clear();
  out = s.c_str();
  return !s.empty();
}

// The value is left unchanged when the text cannot be read. The number is taken in the display
// units of the kind and handed back as an internal value.
bool ReadUnitValue(const char* text, int kind, double& value) {
  CString read;
  if (!ReadEditText(text, read)) return false;
  value = StringToUnitValue(read, kind);
  return true;
}

void DDX_Length(CDataExchange* pDX, int nIDC, double& value) {
  RegisterFormStrings();
  Exchange(pDX, nIDC, value, kUnitScaledLength);
}

void DDX_Angle(CDataExchange* pDX, int nIDC, double& value) {
  RegisterFormStrings();
  Exchange(pDX, nIDC, value, kUnitAngle);
}

void DDV_MinMaxAngle(CDataExchange* pDX, double value, double minimum, double maximum) {
  // Loading is not checked. Both bounds are allowed values, and a NaN fails both comparisons and
  // so counts as out of range.
  if (!pDX->m_bSaveAndValidate || (value >= minimum && value <= maximum)) return;
  RegisterFormStrings();
  double scale = 1.0;
  int units = 0, lengthPlaces = 0, anglePlaces = 0, densityPlaces = 0;
  CString lengthText, angleText, densityText;
  // The call delivers all unit settings together; only the angle's decimal places and unit text
  // are used, so the limits appear in the form in which the user types angles.
  GetUnitSettings(scale, units, lengthPlaces, lengthText, anglePlaces, angleText, densityPlaces, densityText);
  char low[64];
  char high[64];
  FormatNumber(low, sizeof low, minimum, anglePlaces, angleText);
  FormatNumber(high, sizeof high, maximum, anglePlaces, angleText);
  ErrorMessage(kIdsValueOutOfRange, low, high);
  pDX->Fail();
}

BOOL ReformatUnitEdit(CDialogItems& items, int nIDC, int kind) {
  if (kind < kUnitScaledLength || kind > kUnitSpeed) return FALSE;
  // A field the user did not touch is left alone, so that its stored exact value is not replaced
  // by rounded text.
  if (!items.HasItem(nIDC) || !items.GetItemModify(nIDC)) return FALSE;
  // Clears the flag on every way out, including the early return and an exception, so a later
  // exchange does not evaluate expressions. It sets false instead of restoring the old state, so
  // these calls must not be nested.
  struct Evaluating {
    Evaluating() { g_evaluate = true; }
    ~Evaluating() { g_evaluate = false; }
  } evaluating;
  double value = 0.0;
  // A speed is read with the angle's conversion but written back in its own format below. If
  // reading fails, the typed text stays in the field for the user to correct.
  if (!ReadUnitValue(items.GetItemText(nIDC), kind == kUnitSpeed ? kUnitAngle : kind, value)) return FALSE;
  items.SetItemText(nIDC, FormatUnitValue(value, kind));
  return TRUE;
}

}  // namespace velder
