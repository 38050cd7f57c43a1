/*
 * Converts between stored values and the texts in dialog fields, in both directions. Lengths are
 * stored in millimetres without the drawing scale; units, scale and diameter programming are
 * applied on the way out and undone on the way in. All of this reads one shared settings object,
 * so the settings must be in place before a text is made or read, and must not change in between.
 * TextFromStoredValue and StoredValueFromText are the two central switches and have to stay
 * inverse to each other. Field texts pass through cleaning and, when enabled, expression
 * evaluation first.
 */
#include "model/UnitFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "kintor/Kintor.h"
#include "model/ExprString.h"

namespace {

constexpr double kMmPerInch = 25.4;
// A foot in millimetres, the product taken in double precision
// (304.79999999999995), and feet per metre.
constexpr double kMmPerFoot = 12 * 25.4;
// About 3.2808, so 100 m/min shows as about 328 feet per minute.
constexpr double kFeetPerMetre = 1000 / (12 * 25.4);
// Field texts are read up to this many characters.
constexpr int kMaxFieldText = 126;
// More decimals than a double holds only pad the text.
constexpr int kMaxDecimals = 20;

struct UnitText {
  int decimals;
  CString text;
};

struct UnitSettings {
  // Multiplies lengths for display and divides them on reading, so it must never be 0.
  double scale = 1.0;
  // 1 shows X values as radii, 2 as diameters.
  double xFactor = 1.0;
  int system = kUnitsMillimetres;
  UnitText length{3, ""};
  UnitText angle{3, ""};
  UnitText feedPerRev{3, ""};
  UnitText feedPerMin{3, ""};
  UnitText spindle{3, ""};
  UnitText surfaceSpeed{1, ""};
  CExprDocument* document = nullptr;
  bool reformatActive = false;
};

// One object for the whole process, without locking. Changing it alters how stored values are
// shown, not the values.
UnitSettings g_units;

bool Inches() { return g_units.system == kUnitsInches; }
// Display divides by this factor and reading multiplies by it.
double InchFactor() { return Inches() ? kMmPerInch : 1.0; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest leading part that forms a decimal number: blanks, a sign,
// digits with an optional point, an optional exponent. 0 when there is none
// or it is out of range; never an infinity or NaN.
double LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  size_t digitsAt = i;
  while (i < s.size() && IsDigit(s[i])) ++i;
  size_t intDigits = i - digitsAt;
  size_t fracDigits = 0;
  if (i < s.size() && s[i] == '.') {
    size_t f = i + 1;
    while (f < s.size() && IsDigit(s[f])) ++f;
    fracDigits = f - i - 1;
    // The point counts only with a digit on at least one side: "5." and ".5" are numbers, a lone
    // "." is not.
    if (intDigits + fracDigits > 0) i = f;
  }
  if (intDigits + fracDigits == 0) return 0.0;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '-' || s[e] == '+')) ++e;
    // An exponent needs a digit: "2e+3" gives 2000, while "2em" stops before the e and gives 2.
    if (e < s.size() && IsDigit(s[e])) {
      while (e < s.size() && IsDigit(s[e])) ++e;
      i = e;
    }
  }
  std::string_view number = s.substr(start, i - start);
  // from_chars takes a minus but rejects a leading plus. It also ignores the locale, so the point
  // is the decimal sign everywhere.
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  double v = 0.0;
  auto r = std::from_chars(number.data(), number.data() + number.size(), v);
  return r.ec == std::errc() ? v : 0.0;
}

int ClampDecimals(int d) { return std::clamp(d, 0, kMaxDecimals); }

// Step one of reading a field: at most 126 characters, blanks and unit text
// cut.
CString CleanFieldText(const char* windowText) {
  std::string_view raw = windowText ? std::string_view(windowText) : std::string_view();
  CString text(raw.substr(0, kMaxFieldText));
  text.Trim();
  StripUnitText(text);
  return text;
}

void SetText(UnitText& unit, int decimals, const char* text) {
  unit.decimals = decimals;
  unit.text = text ? text : "";
}

}  // namespace

// ---------------------------------------------------------------- settings

void SetUnitSettings(double scale, bool radiusProgramming, int unitSystem, int lengthDecimals,
                     const char* lengthText, int angleDecimals, const char* angleText, int feedPerRevDecimals,
                     const char* feedPerRevText, int feedPerMinDecimals, const char* feedPerMinText,
                     int spindleDecimals, const char* spindleText, int surfaceSpeedDecimals,
                     const char* surfaceSpeedText) {
  // Every typed length is divided by the scale: a scale of 0 (a damaged
  // document) would store infinities, so it counts as 1.
  g_units.scale = std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
  // With diameter programming a stored X of 10 is shown as 20.
  g_units.xFactor = radiusProgramming ? 1.0 : 2.0;
  g_units.system = unitSystem;
  SetText(g_units.length, lengthDecimals, lengthText);
  SetText(g_units.angle, angleDecimals, angleText);
  SetText(g_units.feedPerRev, feedPerRevDecimals, feedPerRevText);
  SetText(g_units.feedPerMin, feedPerMinDecimals, feedPerMinText);
  SetText(g_units.spindle, spindleDecimals, spindleText);
  SetText(g_units.surfaceSpeed, surfaceSpeedDecimals, surfaceSpeedText);
}

void GetUnitSettings(double& scale, int& unitSystem, int& lengthDecimals, CString& lengthText, int& angleDecimals,
                     CString& angleText) {
  scale = g_units.scale;
  unitSystem = g_units.system;
  lengthDecimals = g_units.length.decimals;
  lengthText = g_units.length.text;
  angleDecimals = g_units.angle.decimals;
  angleText = g_units.angle.text;
}

void SetRadiusProgramming(bool radius) { g_units.xFactor = radius ? 1.0 : 2.0; }

// Switches the system with the two unit texts given; decimals, scale and the other texts stay as
// they were.
void SetUnitSystem(int unitSystem, const char* lengthText, const char* feedPerMinText) {
  g_units.system = unitSystem;
  g_units.length.text = lengthText ? lengthText : "";
  g_units.feedPerMin.text = feedPerMinText ? feedPerMinText : "";
}

int GetLengthDecimals() { return g_units.length.decimals; }
void SetLengthDecimals(int count) { g_units.length.decimals = count; }
// Also drops the expression document and switches reformatting off.
void ResetUnitSettings() { g_units = UnitSettings(); }

// The document is borrowed and must outlive its use by the expression callbacks.
void SetExpressionDocument(CExprDocument* document) { g_units.document = document; }
CExprDocument* GetExpressionDocument() { return g_units.document; }
void SetReformatActive(bool active) { g_units.reformatActive = active; }
bool IsReformatActive() { return g_units.reformatActive; }

// ---------------------------------------------------------------- formatting

bool TrimTrailingZeros(CString& text, double value) {
  // Without a separator this is -1 and nothing is cut, so "100" keeps its zeros.
  const int sep = std::max(text.ReverseFind('.'), text.ReverseFind(','));
  if (sep >= 0) {
    // One digit stays behind the point: "12.500" becomes "12.5" and "3.000" becomes "3.0".
    std::string& s = text.str();
    while (static_cast<int>(s.size()) - 1 > sep && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
  }
  // The result tells FormatNumber whether the text will do. It is false when the text shows zero
  // but the value is larger than 0.00001.
  if (std::fabs(value) <= 0.00001) return true;
  return !(text == "0.0" || text == "-0.0");
}

CString FormatNumber(int decimals, double value, const char* unitText) {
  int d = ClampDecimals(decimals);
  CString text;
  // Values above a million use exponent form: 2500000 with two decimals gives "2.50E+06". The #
  // flag keeps the point even with no decimals.
  if (std::fabs(value) > 1000000.0) {
    text.Format("%#.*E", d, value);
  } else {
    // The digits are made without a sign, so the zero test need not deal with one.
    const double magnitude = std::fabs(value);
    text.Format("%.*f", d, magnitude);
    // A small value gains decimals until a non-zero digit shows.
    for (;;) {
      // With 3 decimals, 0.0004 first gives "0.000", trimmed to "0.0" and refused; the next try
      // with 4 decimals gives "0.0004". The limit of 10 ends the search.
      ++d;
      if (TrimTrailingZeros(text, magnitude) || d >= 10) break;
      text.Format("%.*f", d, magnitude);
    }
    // The sign returns only if the text still shows something other than zero, so -0.000004 with 3
    // decimals reads "0.0" and not "-0.0".
    if (value < 0.0 && LeadingNumber(text.str()) != 0.0) text.Insert(0, '-');
  }
  // The blank is added even when the unit text is empty. StripUnitText removes both when the text
  // is read back.
  text += ' ';
  text += unitText;
  return text;
}

void GetKindFormat(int kind, int& decimals, CString& unitText) {
  const UnitSettings& u = g_units;
  // Kinds without a case below use the length format.
  const UnitText* t = &u.length;
  switch (kind) {
    case kKindAngle: t = &u.angle; break;
    case kKindFeedPerMin: t = &u.feedPerMin; break;
    case kKindFeedPerRev: t = &u.feedPerRev; break;
    case kKindSpindleSpeed: t = &u.spindle; break;
    case kKindSurfaceSpeed: t = &u.surfaceSpeed; break;
    default: break;
  }
  decimals = t->decimals;
  unitText = t->text;
}

// In inches at scale 1, a stored 25.4 shows as 1.0; in millimetres at scale 2, a stored 50 shows
// as 100.0. Angles and spindle speeds are shown unconverted. An unknown kind gives an empty text.
CString TextFromStoredValue(int kind, double v) {
  const UnitSettings& u = g_units;
  switch (kind) {
    case kKindLength: return FormatNumber(u.length.decimals, v * u.scale / InchFactor(), u.length.text);
    case kKindXValue:
      return FormatNumber(u.length.decimals, v * u.scale * u.xFactor / InchFactor(), u.length.text);
    case kKindUnscaledLength: return FormatNumber(u.length.decimals, v / InchFactor(), u.length.text);
    case kKindAngle: return FormatNumber(u.angle.decimals, v, u.angle.text);
    case kKindFeedPerMin: return FormatNumber(u.feedPerMin.decimals, v * u.scale / InchFactor(), u.feedPerMin.text);
    case kKindFeedPerRev: return FormatNumber(u.feedPerRev.decimals, v * u.scale / InchFactor(), u.feedPerRev.text);
    case kKindSpindleSpeed: return FormatNumber(u.spindle.decimals, v, u.spindle.text);
    case kKindSurfaceSpeed:
      // Converted by unit system but not by the drawing scale, because a cutting speed does not
      // grow with the part.
      return FormatNumber(u.surfaceSpeed.decimals, Inches() ? v * kFeetPerMetre : v, u.surfaceSpeed.text);
    case kKindReal: return FormatNumber(6, v, "");
    case kKindInteger: {
      // Truncated like a C cast, but never outside the int range.
      const double t = std::isnan(v) ? 0.0 : std::trunc(std::clamp(v, -2147483648.0, 2147483647.0));
      return CString::Formatted("%d", static_cast<int>(t));
    }
    default: return CString();
  }
}

CString FormatLength(double stored) { return TextFromStoredValue(kKindLength, stored); }
void FormatLength(CString& out, double stored) { out = FormatLength(stored); }
void FormatLength(CString& out, const double* stored) { out = FormatLength(stored ? *stored : 0.0); }
CString FormatDiameter(double stored) { return TextFromStoredValue(kKindXValue, stored); }
void FormatDiameter(CString& out, double stored) { out = FormatDiameter(stored); }
CString FormatAngle(double stored) { return TextFromStoredValue(kKindAngle, stored); }
CString FormatFeedPerMin(double stored) { return TextFromStoredValue(kKindFeedPerMin, stored); }
CString FormatFeedPerRev(double stored) { return TextFromStoredValue(kKindFeedPerRev, stored); }

CString FormatColourText(BYTE red, BYTE green, BYTE blue) {
  return CString::Formatted("rgb(%d,%d,%d)", red, green, blue);
}

bool FormatMetricToolSize(double diameter, CString& out) {
  // Accepts sizes in steps of 0.2 mm: 6.2 gives 1.0 and passes, 6.35 gives 1.75 and is refused. An
  // infinite diameter turns into NaN here and is refused as well.
  const double f = (diameter - std::floor(diameter)) * 5.0;
  if (!std::isfinite(f) || std::fabs(f - std::round(f)) > 0.0055) return false;
  CString text = CString::Formatted("%.3f", std::round(diameter * 100.0) / 100.0);
  // The point stops the trimming of zeros, so "10.000" becomes "10." and then "10", not "1".
  text.TrimRight('0');
  text.TrimRight('.');
  out = text + "mm";
  return true;
}

namespace {

CString ExprLengthText(const CExprString& expr, bool showError) {
  // Works on a copy, so evaluating for display leaves the caller's expression untouched.
  CExprString e = expr;
  if (e.m_dwStatus == CExprString::kNotEvaluated) e.Evaluate(GetExpressionDocument());
  // Only the field text marks a failed evaluation; FormatExprLength goes on to the cases below.
  if (showError && (e.m_dwStatus & CExprString::kFailed))
    return CString::Formatted("<error> %s", e.m_strText.GetString());
  if (e.m_dwStatus & CExprString::kExpression)
    return CString::Formatted("%s %s", e.m_strText.GetString(), g_units.length.text.GetString());
  // A plain number is formatted from its stored value; an expression, handled above, keeps its
  // typed text.
  return e.IsXValue() ? FormatDiameter(e.m_dValue) : FormatLength(e.m_dValue);
}

}  // namespace

CString FormatExprLength(const CExprString& expr) { return ExprLengthText(expr, false); }
CString ExprLengthFieldText(const CExprString& expr) { return ExprLengthText(expr, true); }

// The text is evaluated first to find out whether it is an expression. If it is not, the number is
// read again through StoredValueFromText, which turns the typed units into the stored ones.
bool ReadExprLengthText(const char* windowText, CExprString& expr) {
  CString text = CleanFieldText(windowText);
  CExprString read(text, expr.m_nKind);
  read.Evaluate(GetExpressionDocument());
  if (!(read.m_dwStatus & CExprString::kExpression)) {
    const int kind = expr.IsXValue() ? kKindXValue : kKindLength;
    read = CExprString(StoredValueFromText(kind, windowText), expr.m_nKind);
  }
  // Text, value and status are copied one by one, so the kind of the caller's expression stays as
  // it was.
  expr.m_strText = read.m_strText;
  expr.m_dValue = read.m_dValue;
  expr.m_dwStatus = read.m_dwStatus;
  return true;
}

// Replaces the unit text without converting the number. A text with nothing left after stripping
// becomes "0.0" with the current unit.
CString TextForLengthExpression(const char* text) {
  CString t = text;
  if (!StripUnitText(t)) t = "0.0";
  return CString::Formatted("%s %s", t.GetString(), g_units.length.text.GetString());
}

// ---------------------------------------------------------------- parsing

bool StripUnitText(CString& text) {
  if (text.IsEmpty()) return false;
  std::string& s = text.str();
  size_t keep = s.size();
  // Cuts from the end back to a digit, comma, point or closing bracket: "12.5 mm" becomes "12.5"
  // and "(3+4) mm" becomes "(3+4)". A text of letters alone ends up empty and gives false.
  while (keep > 0) {
    const char c = s[keep - 1];
    if (IsDigit(c) || c == ',' || c == '.' || c == ')' || c == '}') break;
    --keep;
  }
  s.erase(keep);
  return !s.empty();
}

double ParseLengthText(const char* text) {
  // Reads the number directly, without field cleaning or expressions. Division is possible because
  // SetUnitSettings never stores a zero scale.
  return LeadingNumber(text ? text : "") * InchFactor() / g_units.scale;
}

// An empty field counts as zero. Formulas are worked out only while reformatting is active;
// otherwise the text passes as typed, and StoredValueFromText then reads only its leading number,
// 2 from "2+3".
bool ReadFieldText(const char* windowText, CString& out) {
  CString text = CleanFieldText(windowText);
  if (text.IsEmpty()) {
    out = "0.0";
    return true;
  }
  if (!g_units.reformatActive) {
    out = text;
    return true;
  }
  double result = 1e32;
  const int flags = EvaluateExpression(DialogExprVariableCallback, text, &result);
  // A failed evaluation leaves an empty text, which StoredValueFromText reads as 0 for the numeric
  // kinds that use LeadingNumber.
  if (flags & kExprFailed) out.Empty();
  else out.Format("%f", result);
  return true;
}

// Undoes TextFromStoredValue, so a factor changed in one must change in the other.
double StoredValueFromText(int kind, const char* windowText) {
  CString text;
  ReadFieldText(windowText, text);
  const UnitSettings& u = g_units;
  const double n = LeadingNumber(text.str());
  switch (kind) {
    case kKindLength:
    case kKindFeedPerMin:
    case kKindFeedPerRev: return n * InchFactor() / u.scale;
    // With diameter programming in millimetres at scale 1, a typed 20 is stored as 10.
    case kKindXValue: return n * InchFactor() / (u.scale * u.xFactor);
    case kKindUnscaledLength: return n * InchFactor();
    case kKindAngle:
    case kKindSpindleSpeed:
    case kKindReal: return n;
    // 100 feet per minute become 30.48 metres per minute.
    case kKindSurfaceSpeed: return Inches() ? n * kMmPerFoot / 1000 : n;
    // Read from the text and not from n, so the integer does not pass through a double here.
    case kKindInteger: return textnum::ToInt(text.str());
    default: return 0.0;
  }
}

// The evaluator's callback has no parameter for a document, so the one set by
// SetExpressionDocument is used.
int DialogExprVariableCallback(int operation, const char* name, double* value) {
  return CallExprVariable(g_units.document, operation, name, value);
}
