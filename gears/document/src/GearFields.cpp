/*
 * Turns the gear's stored numbers into edit-field text and back, in the units the user has chosen.
 * One set of unit settings, g_units, steers both directions; until SetGearUnitSettings or
 * SetGearDisplayFormat is called, metric defaults hold. Lengths are stored in millimetres: showing
 * applies the scale and then the inch conversion, and reading undoes both. The DDX functions go
 * through ShowKind, which formats or reads according to the direction of the exchange, and the DDV
 * functions then test the stored value against its limits.
 */
#include "gearsdoc/GearFields.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DataExchange.h"
#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "gears/GearDesigner.h"

namespace zovor {

namespace {

struct UnitText {
  int decimals;
  CString text;
};

// units is 1 for millimetres and 2 for inches. diameterFactor is 2 when a stored radius is to be
// shown as a diameter and 1 in radius mode.
struct GearUnits {
  double scale = 1.0;
  double diameterFactor = 2.0;
  int units = 1;
  UnitText length{5, "mm"};
  UnitText angle{3, "Deg"};
  UnitText pitch{4, "tpi"};
  UnitText module{4, "Mod"};
};

// Shared by all formatting and reading here, so a change also alters how text already standing in
// a field will be read.
GearUnits g_units;

bool Inches() { return g_units.units == 2; }

// Drops the zeros behind the last decimal point or comma; false when a
// value that is not zero now reads as zero. A text ending in the point gets
// a zero digit.
bool TrimNumberText(CString& text, double value) {
  // Both searches give -1 when nothing is found, so the larger one is the last separator of either
  // sort. Without a separator the text is left alone, which keeps the zeros of "100".
  const int point = std::max(text.ReverseFind('.'), text.ReverseFind(','));
  if (point < 0) return true;
  int end = text.GetLength();
  while (end > point + 1 && text[end - 1] == '0') --end;
  text = text.Left(end);
  // With 5 decimals 0.000004 prints as "0.00000" and is cut to "0."; false tells FormatValue to
  // try one more decimal.
  if (value != 0.0 && (text == "0." || text == "-0." || text == "0," || text == "-0,")) return false;
  if (end == point + 1) text += '0';
  return true;
}

// The edit field's text as a number: empty is 0, the unit text behind the
// number is cut; false when no digit or point is left.
bool ReadFieldNumberText(const char* windowText, double& number) {
  // Only the first 30 characters count, and leading blanks are among them because trimming comes
  // afterwards.
  CString text = CString(windowText ? windowText : "").Left(30);
  text.Trim();
  if (text.IsEmpty()) text = "0.0";
  int end = text.GetLength();
  // Walks back from the end to the last digit, point or comma, which drops the unit: "12,5 mm"
  // becomes "12,5" and is read as 12.5. Text such as "mm" runs down to 0 and is refused.
  while (end > 0) {
    const char c = text[end - 1];
    if ((c >= '0' && c <= '9') || c == '.' || c == ',') break;
    --end;
  }
  if (end == 0) return false;
  text = text.Left(end);
  text.Replace(',', '.');
  number = textnum::ToDouble(text.GetString());
  return true;
}

// The reverse of the Format functions for the length kinds. At scale 2 an entry of 1 inch is
// stored as 12.7 mm, and a shown diameter of 50 mm at scale 1 is stored as the radius 25. Angles,
// pitches and modules pass through unchanged.
double ToStored(int kind, double number) {
  const double inch = Inches() ? kMmPerInch : 1.0;
  switch (kind) {
    case kGearLength: return number * inch / g_units.scale;
    case kGearDiameter: return number * inch / (g_units.diameterFactor * g_units.scale);
    case kGearUnscaledLength: return number * inch;
    default: return number;
  }
}

// Converts the unit only; callers multiply by the scale first where it applies.
double ToShown(double value) { return Inches() ? value / kMmPerInch : value; }

// When filling the dialog, the exact value is handed over along with its text, so that an
// untouched field can return it later. When saving, text is parsed only if that exact value cannot
// be used.
void ShowKind(CDataExchange* pDX, int nIDC, int kind, double& value) {
  CDialogItems& items = *pDX->m_pDlgItems;
  if (!pDX->m_bSaveAndValidate) {
    items.SetItemNumber(nIDC, FormatGearValue(kind, value).GetString(), value, kind);
    return;
  }
  // A field the user left alone, in the units it was written in, gives
  // back the value it was given, not its rounded text.
  if (items.GetItemNumber(nIDC, kind, value, [kind](double exact) { return FormatGearValue(kind, exact); })) return;
  // ReadGearValue assigns value only after the text has been parsed, so bad input does not
  // overwrite it here.
  if (!ReadGearValue(kind, items.GetItemText(nIDC).GetString(), value)) FailExchange(pDX, IDS_GEAR_BAD_LENGTH);
}

// The comparison uses stored units; limitFactor affects just the limits printed in the message. A
// value that is not a number fails both comparisons and is reported as out of range.
void CheckRange(CDataExchange* pDX, double value, double minVal, double maxVal, const UnitText& unit,
                double limitFactor) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  FailExchange(pDX, IDS_GEAR_VALUE_RANGE,
               FormatValue(unit.decimals, minVal * limitFactor, unit.text.GetString()),
               FormatValue(unit.decimals, maxVal * limitFactor, unit.text.GetString()));
}

}  // namespace

void SetGearUnitSettings(double scale, bool radiusMode, int units, int lengthDecimals, const char* lengthText,
                         int angleDecimals, const char* angleText, int pitchDecimals, const char* pitchText,
                         int moduleDecimals, const char* moduleText) {
  // ToStored divides by the scale, so 0 is replaced by 1.
  g_units.scale = scale != 0.0 ? scale : 1.0;
  g_units.diameterFactor = radiusMode ? 1.0 : 2.0;
  g_units.units = units == 2 ? 2 : 1;
  g_units.length = {lengthDecimals, lengthText ? lengthText : ""};
  g_units.angle = {angleDecimals, angleText ? angleText : ""};
  g_units.pitch = {pitchDecimals, pitchText ? pitchText : ""};
  g_units.module = {moduleDecimals, moduleText ? moduleText : ""};
}

// Besides choosing the unit, this puts the scale back to 1 and switches radius mode off.
void SetGearDisplayFormat(int units) {
  const bool inch = units == 2;
  SetGearUnitSettings(1.0, false, inch ? 2 : 1, inch ? 6 : 5, inch ? "IN" : "mm", 3, "Deg", 4, "tpi", 4, "Mod");
}

int GearLengthDecimals() { return g_units.length.decimals; }
CString GearLengthText() { return g_units.length.text; }

// Writes a number with at most the given decimals, cut to the range 0 to 9, and drops trailing
// zeros. Decimals are added when a small value would read as zero: 0.000004 at 5 decimals comes
// out with 6.
CString FormatValue(int decimals, double value, const char* unitText) {
  int d = std::clamp(decimals, 0, 9);
  CString text;
  // Beyond a million in either direction the exponent form is used and its zeros are kept; exactly
  // 1e6 still prints in the plain form.
  if (std::fabs(value) > 1e6) {
    text.Format("%#.*E", d, value);
  } else {
    for (;;) {
      text.Format("%.*f", d, value);
      if (TrimNumberText(text, value) || d >= 9) break;
      ++d;
    }
  }
  // The blank is added even when the unit is empty; ReadFieldNumberText cuts it off again.
  text += ' ';
  text += unitText ? unitText : "";
  return text;
}

CString FormatLength(double value) {
  return FormatValue(g_units.length.decimals, ToShown(value * g_units.scale), g_units.length.text.GetString());
}
// With the default factor of 2 a stored 10 mm is shown as "20.0 mm"; in radius mode it is shown as
// "10.0 mm".
CString FormatDiameter(double value) {
  return FormatValue(g_units.length.decimals, ToShown(value * g_units.scale * g_units.diameterFactor),
                     g_units.length.text.GetString());
}
CString FormatUnscaledLength(double value) {
  return FormatValue(g_units.length.decimals, ToShown(value), g_units.length.text.GetString());
}
CString FormatAngle(double value) {
  return FormatValue(g_units.angle.decimals, value, g_units.angle.text.GetString());
}
CString FormatPitch(double value) {
  return FormatValue(g_units.pitch.decimals, value, g_units.pitch.text.GetString());
}
CString FormatModule(double value) {
  return FormatValue(g_units.module.decimals, value, g_units.module.text.GetString());
}
// Fit errors can be tiny, so they use a fixed exponent form with six decimals and bypass the
// trimming in FormatValue.
CString FormatFitError(double value) {
  return CString::Formatted("%#.6e %s", ToShown(value * g_units.scale), g_units.length.text.GetString());
}

CString FormatGearValue(int kind, double value) {
  switch (kind) {
    case kGearLength: return FormatLength(value);
    case kGearDiameter: return FormatDiameter(value);
    case kGearUnscaledLength: return FormatUnscaledLength(value);
    case kGearAngle: return FormatAngle(value);
    case kGearPitch: return FormatPitch(value);
    case kGearModule: return FormatModule(value);
    default: return FormatValue(6, value, "");
  }
}

// On false, value keeps what it held.
bool ReadGearValue(int kind, const char* text, double& value) {
  double number = 0.0;
  if (!ReadFieldNumberText(text, number)) return false;
  value = ToStored(kind, number);
  return true;
}

// Converts the text directly, without the comma handling and unit cutting of ReadFieldNumberText,
// and reports no failure.
double ReadLengthText(const char* text) { return ToStored(kGearLength, textnum::ToDouble(text ? text : "")); }
double ReadUnscaledLengthText(const char* text) {
  return ToStored(kGearUnscaledLength, textnum::ToDouble(text ? text : ""));
}

void DDX_Length(CDataExchange* pDX, int nIDC, double& value) {
  pDX->PrepareEditCtrl(nIDC);
  ShowKind(pDX, nIDC, kGearLength, value);
}
void DDX_Angle(CDataExchange* pDX, int nIDC, double& value) {
  pDX->PrepareEditCtrl(nIDC);
  ShowKind(pDX, nIDC, kGearAngle, value);
}
void DDX_Pitch(CDataExchange* pDX, int nIDC, double& value) {
  pDX->PrepareEditCtrl(nIDC);
  // Cleared before the read, so a pitch text that cannot be parsed leaves 0 rather than the former
  // value.
  if (pDX->m_bSaveAndValidate) value = 0.0;
  ShowKind(pDX, nIDC, kGearPitch, value);
}
void DDX_Module(CDataExchange* pDX, int nIDC, double& value) {
  pDX->PrepareEditCtrl(nIDC);
  ShowKind(pDX, nIDC, kGearModule, value);
}

void DDV_Length(CDataExchange* pDX, double value, double minVal, double maxVal) {
  // The factor is 1 / 25.4, so that a limit kept as 100 mm is named as 3.937008 at six inch
  // decimals.
  CheckRange(pDX, value, minVal, maxVal, g_units.length, Inches() ? 0.03937007874015748 : 1.0);
}
void DDV_Angle(CDataExchange* pDX, double value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, g_units.angle, 1.0);
}
void DDV_Module(CDataExchange* pDX, double value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, g_units.module, 1.0);
}

// Rewrites what the user typed in the standard form, for instance "12,5" as "12.5 mm" in a length
// field. Fields that are absent or unmodified are skipped, and text that cannot be read stays as
// typed.
void ReformatEditField(CDialogItems& dialog, int nIDC, int kind) {
  if (!dialog.HasItem(nIDC) || !dialog.GetItemModify(nIDC)) return;
  const CString text = dialog.GetItemText(nIDC);
  // This is a range test on the kind constants, so their numeric order matters here.
  if (kind >= kGearLength && kind <= kGearPitch) {
    double value = 0.0;
    if (ReadGearValue(kind, text.GetString(), value)) dialog.SetItemText(nIDC, FormatGearValue(kind, value).GetString());
  } else if (kind == kGearPlain) {
    dialog.SetItemText(nIDC, FormatValue(6, textnum::ToDouble(text.GetString()), "").GetString());
  }
  // Set after the text is replaced, so the field still counts as edited by the user.
  dialog.SetItemModify(nIDC, true);
}

// The places %1 and %2 in the range text match the lower and upper limit that CheckRange passes,
// in that order.
void RegisterGearFieldMessages() {
  static const char kResource[] =
      "32881 \"The value entered is outside of the acceptable range.\\nEnter a value between %1 and %2\"\n"
      "32882 \"Nieprawidłowa długość / odległość / szerokość\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
}

}  // namespace zovor
