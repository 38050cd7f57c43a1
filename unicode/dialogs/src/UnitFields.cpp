#include "glyphery/UnitFields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/CodePage.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageHelpers.h"
#include "glyphery/Resources.h"

namespace glyphery {

namespace {

constexpr double kInch = 25.4;
// The characters of a field text that are read at most.
constexpr size_t kReadChars = 46;

UnitSettings& State() {
  static UnitSettings state;
  return state;
}

// At most 63 characters, never half of one.
CString Room(const char* text) {
  std::u16string units = codepage::ToUtf16(text ? text : "");
  if (units.size() > kFieldRoom - 1) {
    units.resize(kFieldRoom - 1);
    if (!units.empty() && units.back() >= 0xD800 && units.back() < 0xDC00) units.pop_back();
  }
  return CString(codepage::FromUtf16(units));
}

bool IsInches() { return State().units == 1; }
double Scale() {
  // A scale of 0 (or not a number) would make every length unreadable.
  const double scale = State().scale;
  return std::isfinite(scale) && scale != 0.0 ? scale : 1.0;
}

// A model length as the field shows it: times the scale, in inches / 25.4.
double ShownLength(double model) {
  const double shown = model * Scale();
  return IsInches() ? shown / kInch : shown;
}

std::string Fixed(double value, int decimals) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

void FailOn(CDataExchange* pDX, UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  ErrorBox(id, insert1, insert2);
  pDX->Fail();
}

using Parse = bool (*)(const char*, double&);
using Format = CString (*)(double);

// The kind tags the exact value a field is given, which comes back while
// the user leaves the field alone and the units would still show it so.
void Exchange(CDataExchange* pDX, int nIDC, double& value, int kind, Parse parse, Format format) {
  pDX->PrepareEditCtrl(nIDC);
  CDialogItems& items = *pDX->m_pDlgItems;
  if (!pDX->m_bSaveAndValidate) {
    items.SetItemNumber(nIDC, format(value), value, kind);
    return;
  }
  if (items.GetItemNumber(nIDC, kind, value, format)) return;
  double read = 0.0;
  if (!parse(items.GetItemText(nIDC), read)) FailOn(pDX, IDS_INVALID_VALUE);
  value = read;
}

}  // namespace

void SetUnitSettings(double scale, int units, int lengthDecimals, const char* lengthText, int angleDecimals,
                     const char* angleText, int densityDecimals, const char* densityText) {
  UnitSettings& state = State();
  state.scale = scale;
  state.units = units;
  state.lengthDecimals = lengthDecimals;
  state.lengthText = Room(lengthText);
  state.angleDecimals = angleDecimals;
  state.angleText = Room(angleText);
  state.densityDecimals = densityDecimals;
  state.densityText = Room(densityText);
}

const UnitSettings& GetUnitSettings() { return State(); }

CString FormatNumber(double value, int decimals, const char* unitText) {
  const int first = std::max(decimals, 0);
  std::string text;
  for (int k = first;; ++k) {
    text = Fixed(value, k);
    const size_t separator = text.find_last_of(".,");
    if (separator != std::string::npos) {
      while (text.size() > separator + 1 && text.back() == '0') text.pop_back();
    }
    if (value == 0.0 || (text != "0." && text != "-0.")) break;
    if (k >= 9) break;
  }
  if (!text.empty() && text.back() == '.') text += '0';
  const std::string unit = unitText ? unitText : "";
  const auto withUnit = [&](std::string number) { return unit.empty() ? number : number + ' ' + unit; };
  const auto fits = [](const std::string& s) { return codepage::ToUtf16(s).size() < kFieldRoom; };
  std::string shown = withUnit(text);
  if (fits(shown)) return CString(shown);
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%#.*e", std::min(first, 300), value);
  shown = withUnit(buffer);
  return fits(shown) ? CString(shown) : CString("***.***");
}

bool ParseNumber(const char* text, double& value) {
  std::u16string units = codepage::ToUtf16(text ? text : "");
  if (units.size() > kReadChars) units.resize(kReadChars);
  if (units.empty()) units = u"0.0";
  const auto keeps = [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u')' || c == u',' || c == u'.'; };
  while (!units.empty() && !keeps(units.back())) units.pop_back();
  if (units.empty()) return false;
  // Read as the standard conversion does: blanks skipped, the number taken
  // as far as it goes, 0 when there is none.
  std::string narrow = codepage::ToAnsi(codepage::FromUtf16(units));
  if (narrow.size() > 127) narrow.resize(127);
  size_t at = 0;
  while (at < narrow.size() && (narrow[at] == ' ' || (narrow[at] >= '\t' && narrow[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < narrow.size() && (narrow[at] == '+' || narrow[at] == '-')) negative = narrow[at++] == '-';
  double read = 0.0;
  const auto [end, error] = std::from_chars(narrow.data() + at, narrow.data() + narrow.size(), read);
  if (error == std::errc::result_out_of_range) return false;
  if (error != std::errc()) read = 0.0;
  (void)end;
  if (!std::isfinite(read)) return false;
  value = negative ? -read : read;
  return true;
}

CString FormatLength(double model) {
  return FormatNumber(ShownLength(model), State().lengthDecimals, State().lengthText);
}

CString FormatFeed(double model) {
  return FormatNumber(ShownLength(model), State().lengthDecimals, State().lengthText + "/min");
}

CString FormatAngle(double degrees) { return FormatNumber(degrees, State().angleDecimals, State().angleText); }

CString FormatSpeed(double speed) { return FormatNumber(speed, 2, "rpm"); }

bool ParseLength(const char* text, double& model) {
  double read = 0.0;
  if (!ParseNumber(text, read)) return false;
  if (IsInches()) read *= kInch;
  model = read / Scale();
  return true;
}

bool ParseAngle(const char* text, double& degrees) { return ParseNumber(text, degrees); }
bool ParseSpeed(const char* text, double& speed) { return ParseNumber(text, speed); }

int ErrorBox(UINT id, const char* insert1, const char* insert2) {
  RegisterGlypheryStrings();
  return ShowErrorMessage(id, insert1, insert2);
}

void DDX_Length(CDataExchange* pDX, int nIDC, double& model) {
  Exchange(pDX, nIDC, model, kFieldLength, ParseLength, FormatLength);
}
void DDX_Angle(CDataExchange* pDX, int nIDC, double& degrees) {
  Exchange(pDX, nIDC, degrees, kFieldAngle, ParseAngle, FormatAngle);
}
void DDX_Speed(CDataExchange* pDX, int nIDC, double& speed) {
  Exchange(pDX, nIDC, speed, kFieldSpeed, ParseSpeed, FormatSpeed);
}
void DDX_Feed(CDataExchange* pDX, int nIDC, double& model) {
  Exchange(pDX, nIDC, model, kFieldFeed, ParseLength, FormatFeed);
}

void DDV_Length(CDataExchange* pDX, double model, double minimum, double maximum) {
  if (!pDX->m_bSaveAndValidate || (model >= minimum && model <= maximum)) return;
  // The limits without the drawing scale.
  const double factor = IsInches() ? kInch : 1.0;
  FailOn(pDX, IDS_VALUE_OUT_OF_RANGE,
         FormatNumber(minimum / factor, State().lengthDecimals, State().lengthText),
         FormatNumber(maximum / factor, State().lengthDecimals, State().lengthText));
}

void DDV_Angle(CDataExchange* pDX, double degrees, double minimum, double maximum) {
  if (!pDX->m_bSaveAndValidate || (degrees >= minimum && degrees <= maximum)) return;
  FailOn(pDX, IDS_VALUE_OUT_OF_RANGE, FormatAngle(minimum), FormatAngle(maximum));
}

void ReformatField(CDialogItems& items, int nIDC, int kind) {
  if (!items.HasItem(nIDC) || !items.GetItemModify(nIDC)) return;
  const CString text = items.GetItemText(nIDC);
  double value = 0.0;
  switch (kind) {
    case kFieldLength:
      if (ParseLength(text, value)) items.SetItemText(nIDC, FormatLength(value));
      break;
    case kFieldFeed:
      if (ParseLength(text, value)) items.SetItemText(nIDC, FormatFeed(value));
      break;
    case kFieldAngle:
      if (ParseAngle(text, value)) items.SetItemText(nIDC, FormatAngle(value));
      break;
    case kFieldSpeed:
      if (ParseSpeed(text, value)) items.SetItemText(nIDC, FormatSpeed(value));
      break;
    default:
      break;
  }
}

void ShowAndEnable(CDialogItems& items, int nIDC, bool show) {
  items.EnableItem(nIDC, show);
  items.ShowItem(nIDC, show);
}

}  // namespace glyphery
