/*
 * Converts numbers between the values a program stores and the text shown in dialog fields, with
 * the scale, units, decimals and unit names kept in one shared g_display. StoreDisplayParams fills
 * that state and should run before fields are written or read, because both directions depend on
 * it. Going out, a setter formats the value through WrittenText and leaves the exact number with
 * the field; coming back, a getter first asks for that number and parses the text only if there is
 * none to reuse. The DDX functions pair a getter with a setter, and the DDV functions check the
 * stored result against limits.
 */
#include "plugin/NumberFields.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/MessageService.h"
#include "core/StringTable.h"

namespace tessaly_plugin {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kFeetToMetres = 304.8 / 1000.0;
constexpr double kMetresToFeet = 3.280839895013124;

DisplayParams g_display;

bool Inches() { return g_display.units == 1; }

const char* SkipBlanks(const char* p) {
  while (*p == ' ' || *p == '\t') ++p;
  return p;
}

// The number at the start of a text; the end of what was read in end.
double LeadingNumber(const char* text, const char** end) {
  const char* p = SkipBlanks(text ? text : "");
  // std::from_chars takes no leading plus, so it is skipped by hand, and "+-5" is then refused. On
  // failure, including a number too large for a double, end is set back to the start of the text,
  // which is how ReadField tells a failure from a real 0.
  const bool plus = *p == '+';
  if (plus) ++p;
  const char* last = p + std::strlen(p);
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(p, last, value);
  if (ec != std::errc() || (plus && *p == '-')) {
    *end = text ? text : "";
    return 0.0;
  }
  *end = ptr;
  return value;
}

// The field's whole text as a number (blanks around it allowed).
bool ReadField(CDialogItems& items, int id, double& value) {
  CString text;
  if (!GetEditNumberText(items, id, text)) return false;
  const char* end = nullptr;
  const double v = LeadingNumber(text.GetString(), &end);
  // Only blanks may follow the number: "1 2" reads 1, stops before the 2 and is refused. The
  // caller's value is left untouched on failure.
  if (end == text.GetString() || *SkipBlanks(end) != '\0') return false;
  value = v;
  return true;
}

// One byte is held back for the terminator, which std::to_chars does not write. If the number does
// not fit, the result is an empty string.
void Format(char* out, size_t size, double value, int decimals, std::chars_format form) {
  auto [ptr, ec] = std::to_chars(out, out + size - 1, value, form, decimals);
  *(ec == std::errc() ? ptr : out) = '\0';
}

// "%#.nE" as the platform's run-time library prints it: the point always,
// an upper-case E and three exponent digits.
void FormatExponent(char* out, size_t size, double value, int decimals) {
  char mantissa[64];
  Format(mantissa, sizeof mantissa, value, decimals, std::chars_format::scientific);
  char* e = std::strchr(mantissa, 'e');
  if (!e) {
    std::snprintf(out, size, "%s", mantissa);
    return;
  }
  *e = '\0';
  // The exponent is rebuilt with at least three digits: 1500000 with two decimals arrives as
  // "1.50e+06" and leaves as "1.50E+006". With no decimals a point is added, so 2000000 gives
  // "2.E+006".
  const int exponent = std::atoi(e + 1);
  const int written = std::snprintf(out, size, "%s%sE%c%03d", mantissa, std::strchr(mantissa, '.') ? "" : ".",
                                    exponent < 0 ? '-' : '+', std::abs(exponent));
  // A field too narrow for the number shows nothing rather than a cut one.
  if (written < 0 || static_cast<size_t>(written) >= size) *out = '\0';
}

void ShowAndFail(CDataExchange* pDX, const CString& text) {
  AfxMessageBox(text, MB_OK);
  pDX->Fail();
}

using Parser = BOOL (*)(CDialogItems&, int, double*);
using Setter = void (*)(CDialogItems&, int, double);

void Exchange(CDataExchange* pDX, int id, double* value, Parser parse, Setter set) {
  pDX->PrepareEditCtrl(id);
  CDialogItems& items = *pDX->m_pDlgItems;
  if (pDX->m_bSaveAndValidate) {
    if (!parse(items, id, value)) ShowAndFail(pDX, LoadResString(IDS_PLUGIN_INVALID_NUMBER));
  } else {
    set(items, id, *value);
  }
}

// The value and its limits are compared in stored units, bounds included; factor only converts the
// limits for the message. In inches a limit of 254 is still compared as 254 but shown as 10.
// Nothing is checked while the fields are being filled.
void CheckRange(CDataExchange* pDX, double value, double minVal, double maxVal, double factor, int decimals,
                const CString& unit) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  CString text;
  AfxFormatString2(text, IDS_PLUGIN_VALUE_RANGE, FormatValue(minVal * factor, unit, decimals),
                   FormatValue(maxVal * factor, unit, decimals));
  ShowAndFail(pDX, text);
}

}  // namespace

DisplayParams& Display() { return g_display; }
void ResetDisplayFormats() { g_display = DisplayParams(); }

void StoreDisplayParams(double scale, BOOL radiusProgramming, int units, int lengthDecimals, const char* lengthUnit,
                        int angleDecimals, const char* angleUnit, int feedPerRevDecimals, const char* feedPerRevUnit,
                        int feedPerMinDecimals, const char* feedPerMinUnit, int spindleDecimals,
                        const char* spindleUnit, int surfaceSpeedDecimals, const char* surfaceSpeedUnit) {
  auto text = [](const char* s) { return CString(s ? s : ""); };
  // The length getters divide by scale, so it must not be zero.
  g_display.scale = scale;
  // With radius programming off, a diameter field shows twice the stored value.
  g_display.diameterFactor = radiusProgramming ? 1.0 : 2.0;
  g_display.units = units;
  g_display.lengthDecimals = lengthDecimals;
  g_display.lengthUnit = text(lengthUnit);
  g_display.angleDecimals = angleDecimals;
  g_display.angleUnit = text(angleUnit);
  g_display.feedPerRevDecimals = feedPerRevDecimals;
  g_display.feedPerRevUnit = text(feedPerRevUnit);
  g_display.feedPerMinDecimals = feedPerMinDecimals;
  g_display.feedPerMinUnit = text(feedPerMinUnit);
  g_display.spindleDecimals = spindleDecimals;
  g_display.spindleUnit = text(spindleUnit);
  g_display.surfaceSpeedDecimals = surfaceSpeedDecimals;
  g_display.surfaceSpeedUnit = text(surfaceSpeedUnit);
}

int GetDisplayUnits() { return g_display.units; }

// Cuts the unit off the end by dropping characters until a digit, point or comma: "12.5 mm"
// becomes "12.5". An empty field counts as 0.0, but one with only blanks or letters fails. Text
// beyond 30 characters is ignored. A lone "." passes here and is refused later by ReadField.
BOOL GetEditNumberText(CDialogItems& items, int id, CString& out) {
  CString text = items.GetItemText(id);
  if (text.GetLength() > 30) text = text.Left(30);
  if (text.IsEmpty()) {
    out = "0.0";
    return TRUE;
  }
  int n = text.GetLength();
  while (n > 0) {
    const char c = text[n - 1];
    if ((c >= '0' && c <= '9') || c == ',' || c == '.') break;
    --n;
  }
  if (n == 0) {
    out.Empty();
    return FALSE;
  }
  out = text.Left(n);
  return TRUE;
}

namespace {

double ToLengthUnits(double v) { return Inches() ? v / kMmPerInch : v; }

// The field writers, each with its tag for the exact value it leaves
// behind the rounded text.
enum WrittenKind : int {
  kWrittenLength,
  kWrittenDiameter,
  kWrittenUnscaledLength,
  kWrittenAngle,
  kWrittenFeedPerMin,
  kWrittenFeedPerRev,
  kWrittenSpindleSpeed,
  kWrittenSurfaceSpeed,
};

// Used both to write a field and, through WrittenValue, to render the kept number again for
// comparison, so the two texts cannot drift apart. The getters undo these conversions; a change
// here needs its inverse there.
CString WrittenText(int kind, double value) {
  const DisplayParams& d = g_display;
  switch (kind) {
    case kWrittenLength:
      return FormatValue(ToLengthUnits(value * d.scale), d.lengthUnit, d.lengthDecimals);
    case kWrittenDiameter:
      return FormatValue(ToLengthUnits(value * d.scale * d.diameterFactor), d.lengthUnit, d.lengthDecimals);
    case kWrittenUnscaledLength:
      return FormatValue(ToLengthUnits(value), d.lengthUnit, d.lengthDecimals);
    case kWrittenAngle:
      return FormatValue(value, d.angleUnit, d.angleDecimals);
    case kWrittenFeedPerMin:
      return FormatValue(ToLengthUnits(value * d.scale), d.feedPerMinUnit, d.feedPerMinDecimals);
    case kWrittenFeedPerRev:
      return FormatValue(ToLengthUnits(value * d.scale), d.feedPerRevUnit, d.feedPerRevDecimals);
    case kWrittenSpindleSpeed:
      return FormatValue(value, d.spindleUnit, d.spindleDecimals);
    case kWrittenSurfaceSpeed:
      return FormatValue(Inches() ? value * kMetresToFeet : value, d.surfaceSpeedUnit, d.surfaceSpeedDecimals);
    default:
      return CString();
  }
}

void WriteNumber(CDialogItems& items, int id, int kind, double value) {
  items.SetItemNumber(id, WrittenText(kind, value), value, kind);
}

// The exact value one of the writers gave a field the user left alone, in
// the units it was written in.
bool WrittenValue(const CDialogItems& items, int id, std::initializer_list<int> kinds, double* value) {
  // Without the kept number, 12.3456 shown as "12.35" would come back as 12.35 just by pressing
  // OK. The kind stops a number written under another conversion from being taken.
  for (const int kind : kinds) {
    if (items.GetItemNumber(id, kind, *value, [kind](double v) { return WrittenText(kind, v); })) return true;
  }
  return false;
}

}  // namespace

BOOL GetLengthValue(CDialogItems& items, int id, double* value) {
  // Three kinds are accepted because the feed fields are read through this getter too, and all
  // three are written with the same scale and inch conversion.
  if (WrittenValue(items, id, {kWrittenLength, kWrittenFeedPerMin, kWrittenFeedPerRev}, value)) return TRUE;
  // Typed text is turned back to millimetres before the scale is removed: "2" in inches at scale 2
  // gives 50.8 / 2 = 25.4.
  double v = 0;
  if (!ReadField(items, id, v)) return FALSE;
  *value = (Inches() ? v * kMmPerInch : v) / g_display.scale;
  return TRUE;
}

// Also divides by the diameter factor: 50 typed at factor 2 and scale 1 stores 25.
BOOL GetDiameterValue(CDialogItems& items, int id, double* value) {
  if (WrittenValue(items, id, {kWrittenDiameter}, value)) return TRUE;
  double v = 0;
  if (!ReadField(items, id, v)) return FALSE;
  *value = (Inches() ? v * kMmPerInch : v) / (g_display.diameterFactor * g_display.scale);
  return TRUE;
}

BOOL GetUnscaledLengthValue(CDialogItems& items, int id, double* value) {
  if (WrittenValue(items, id, {kWrittenUnscaledLength}, value)) return TRUE;
  double v = 0;
  if (!ReadField(items, id, v)) return FALSE;
  *value = Inches() ? v * kMmPerInch : v;
  return TRUE;
}

BOOL GetPlainValue(CDialogItems& items, int id, double* value) {
  if (WrittenValue(items, id, {kWrittenAngle, kWrittenSpindleSpeed}, value)) return TRUE;
  double v = 0;
  if (!ReadField(items, id, v)) return FALSE;
  *value = v;
  return TRUE;
}

// In inch mode the field is in feet, so 100 typed stores 30.48.
BOOL GetSurfaceSpeedValue(CDialogItems& items, int id, double* value) {
  if (WrittenValue(items, id, {kWrittenSurfaceSpeed}, value)) return TRUE;
  double v = 0;
  if (!ReadField(items, id, v)) return FALSE;
  *value = Inches() ? v * kFeetToMetres : v;
  return TRUE;
}

// Unlike the field getters, this ignores whatever follows the number and gives 0.0 for null or
// unreadable text.
double TextToPlainValue(const char* text) {
  const char* end = nullptr;
  return LeadingNumber(text, &end);
}

double TextToLength(const char* text) {
  const double v = TextToPlainValue(text);
  return (Inches() ? v * kMmPerInch : v) / g_display.scale;
}

double TextToValue(const char* text, int kind) {
  if (kind == 0) return TextToLength(text);
  if (kind == 3) return TextToPlainValue(text);
  return 0.0;
}

// Zeros go but the separator stays: "12.500" becomes "12.5" and "10.00" becomes "10.", while "100"
// has no separator and is left alone. FALSE means a nonzero value was reduced to "0." or "-0.",
// which tells FormatValue to try more decimals.
BOOL TrimTrailingZeros(double value, char* text) {
  char* separator = std::strrchr(text, '.');
  if (char* comma = std::strrchr(text, ','); comma > separator) separator = comma;
  if (separator) {
    size_t n = std::strlen(text);
    while (n > static_cast<size_t>(separator - text) + 1 && text[n - 1] == '0') text[--n] = '\0';
  }
  if (value == 0.0) return TRUE;
  return std::strcmp(text, "0.") != 0 && std::strcmp(text, "-0.") != 0;
}

// The caller's buffer must hold 128 bytes: up to 64 for the number, the rest for a space and the
// unit. Magnitudes above 1000000 switch to exponent form; exactly 1000000 does not.
void FormatValue(double value, const char* unitText, int decimals, char* out) {
  constexpr size_t kSize = 64;
  if (decimals < 0) decimals = 0;
  if (std::fabs(value) > 1000000.0) {
    FormatExponent(out, kSize, value, decimals);
  } else {
    int n = decimals;
    // Adds decimals until something other than zero shows: 0.0004 with two decimals gives "0." at
    // 2 and 3, then "0.0004" at 4. The loop gives up after nine decimals.
    for (;;) {
      Format(out, kSize, value, n, std::chars_format::fixed);
      ++n;
      if (TrimTrailingZeros(value, out) || n >= 10) break;
    }
  }
  const size_t used = std::strlen(out);
  std::snprintf(out + used, 2 * kSize - used, " %s", unitText ? unitText : "");
}

CString FormatValue(double value, const char* unitText, int decimals) {
  char out[128];
  // Cutting the unit to 60 characters lets the longest number, the space and the unit fit in out.
  FormatValue(value, unitText ? CString(unitText).Left(60).GetString() : "", decimals, out);
  return CString(out);
}

void SetLengthText(CDialogItems& items, int id, double value) { WriteNumber(items, id, kWrittenLength, value); }

void SetDiameterText(CDialogItems& items, int id, double value) { WriteNumber(items, id, kWrittenDiameter, value); }

void SetUnscaledLengthText(CDialogItems& items, int id, double value) {
  WriteNumber(items, id, kWrittenUnscaledLength, value);
}

void SetAngleText(CDialogItems& items, int id, double value) { WriteNumber(items, id, kWrittenAngle, value); }

void SetFeedPerMinText(CDialogItems& items, int id, double value) { WriteNumber(items, id, kWrittenFeedPerMin, value); }

void SetFeedPerRevText(CDialogItems& items, int id, double value) { WriteNumber(items, id, kWrittenFeedPerRev, value); }

void SetSpindleSpeedText(CDialogItems& items, int id, double value) {
  WriteNumber(items, id, kWrittenSpindleSpeed, value);
}

void SetSurfaceSpeedText(CDialogItems& items, int id, double value) {
  WriteNumber(items, id, kWrittenSurfaceSpeed, value);
}

CString FormatValueText(double value, int kind) {
  switch (kind) {
    case 0:
      return WrittenText(kWrittenLength, value);
    case 2:
      return WrittenText(kWrittenUnscaledLength, value);
    case 3:
      return WrittenText(kWrittenAngle, value);
    default:
      return CString();
  }
}

void DDX_Length(CDataExchange* pDX, int id, double* value) { Exchange(pDX, id, value, GetLengthValue, SetLengthText); }
void DDX_Diameter(CDataExchange* pDX, int id, double* value) {
  Exchange(pDX, id, value, GetDiameterValue, SetDiameterText);
}
// Feeds are read as lengths but written under their own kind, which selects the feed's unit and
// decimals.
void DDX_FeedPerRev(CDataExchange* pDX, int id, double* value) {
  Exchange(pDX, id, value, GetLengthValue, SetFeedPerRevText);
}
void DDX_FeedPerMin(CDataExchange* pDX, int id, double* value) {
  Exchange(pDX, id, value, GetLengthValue, SetFeedPerMinText);
}
void DDX_Angle(CDataExchange* pDX, int id, double* value) { Exchange(pDX, id, value, GetPlainValue, SetAngleText); }
void DDX_SpindleSpeed(CDataExchange* pDX, int id, double* value) {
  Exchange(pDX, id, value, GetPlainValue, SetSpindleSpeedText);
}

// The DDV functions test the stored value, so they belong after the DDX call that fills it.
void DDV_MinMaxLength(CDataExchange* pDX, double* value, double minVal, double maxVal) {
  CheckRange(pDX, *value, minVal, maxVal, Inches() ? kInchPerMm : 1.0, g_display.lengthDecimals, g_display.lengthUnit);
}
void DDV_MinMaxFeedPerMin(CDataExchange* pDX, double* value, double minVal, double maxVal) {
  CheckRange(pDX, *value, minVal, maxVal, Inches() ? kInchPerMm : 1.0, g_display.feedPerMinDecimals,
             g_display.feedPerMinUnit);
}
void DDV_MinMaxAngle(CDataExchange* pDX, double* value, double minVal, double maxVal) {
  CheckRange(pDX, *value, minVal, maxVal, 1.0, g_display.angleDecimals, g_display.angleUnit);
}
void DDV_MinMaxValue(CDataExchange* pDX, double* value, double minVal, double maxVal) {
  CheckRange(pDX, *value, minVal, maxVal, 1.0, g_display.spindleDecimals, g_display.spindleUnit);
}

}  // namespace tessaly_plugin
