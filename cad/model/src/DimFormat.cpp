/*
 * Turns a dimension value in millimetres or degrees into its drawing text, with the tolerance as a
 * second text. FormatValue starts Format, which builds the tolerance pair first, then the number,
 * its sign, an optional line in the other unit and the prefix, and last may let the user edit the
 * result. Format and FormatPosition call each other and share m_text as their work area. Both
 * leave a non-empty m_text as it is, so it must be emptied before each nested call.
 */
#include "cadmodel/DimFormat.h"

#include <cmath>

#include "cadmodel/DimensionFlags.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderDocument.h"
#include "cadmodel/VelderText.h"
#include "norvat/StringUtils.h"

using namespace velder;

namespace {

// Drawing values holding the upper and lower tolerances.
constexpr int kAngularUpper = 55;
constexpr int kAngularLower = 56;
constexpr int kLinearUpper = 57;
constexpr int kLinearLower = 58;
constexpr int kRadialUpper = 59;
constexpr int kRadialLower = 60;
// The style of dimension texts.
constexpr int kDimensionStyleKind = 8;

const char* const kDegreeSign = "\xC2\xB0";
const char* const kDiameterSign = "\xC3\x98";

IDimFormatPrompts* g_prompts = nullptr;

int LineCount(const CString& text) { return CStringUtils::GetLineCount(text.c_str()); }

// Tolerance values are written without trailing zeros and without a
// trailing point.
void StripTrailingZeros(CString& text) {
  // Meant for text with a decimal point: 12.500 gives 12.5 and 3.000 gives 3, but 100 would give
  // 1. Format calls it before the point becomes a comma.
  int end = text.GetLength();
  while (end > 0 && text[end - 1] == '0') --end;
  if (end > 0 && text[end - 1] == '.') --end;
  text = text.Left(end);
}

CString Decimal(double magnitude, int places, const char* suffix) {
  CString text;
  text.Format("%.*f%s", places, magnitude, suffix);
  return text;
}

// Whole number and sixty-fourths, reduced: 2 3/8 inch reads 2.3/8.
CString InchFraction(double inches) {
  double whole = std::floor(inches);
  int n = static_cast<int>(std::lround((inches - whole) * 64.0));
  // A fraction can round up to a full inch: 2.995 gives 64 sixty-fourths and must read 3, not
  // 2.1/1.
  if (n == 64) {
    whole += 1.0;
    n = 0;
  }
  int d = 64;
  // For 2.375, n goes 24, 12, 6, 3 while d goes 64, 32, 16, 8. Without the test for 0 a whole
  // number would loop for ever.
  while (n != 0 && n % 2 == 0) {
    n /= 2;
    d /= 2;
  }
  CString text;
  if (whole > 0 || n == 0) text.Format("%.0f", whole);
  if (n > 0) {
    CString fraction;
    fraction.Format("%d/%d", n, d);
    if (text.IsEmpty()) text = fraction;
    else text += "." + fraction;
  }
  return text;
}

// Degrees, minutes and (with dms) seconds, rounded to whole seconds only
// where the hundredths show the value to lie just below one.
CString DegreesMinutes(double degrees, bool dms) {
  // t counts hundredths of a second. Adding one carries only 99 into the next second: 2999 gives
  // 30 seconds, 2960 still gives 29.
  long long t = static_cast<long long>(degrees * 360000.0);
  if (t % 100 >= 50) ++t;
  const long long s = t / 100;
  const int seconds = static_cast<int>(s % 60);
  int minutes = static_cast<int>((s / 60) % 60);
  int whole = static_cast<int>(s / 3600);
  CString text;
  if (dms) {
    text.Format("%d%s %d' %d\"", whole, kDegreeSign, minutes, seconds);
    return text;
  }
  // Without seconds the minutes are rounded and 60 of them carry, so 12 degrees 59' 45" reads 13
  // degrees 0'. Exactly 30 seconds round down.
  if (seconds > 30) ++minutes;
  if (minutes == 60) {
    ++whole;
    minutes = 0;
  }
  text.Format("%d%s %d'", whole, kDegreeSign, minutes);
  return text;
}

}  // namespace

CDimFormat::CDimFormat(const char* text) : m_text(text ? text : ""), m_nLines(LineCount(m_text)) {}

CDimFormat::CDimFormat(const char* text, const char* text2)
    : m_text(text ? text : ""), m_text2(text2 ? text2 : ""), m_nLines(LineCount(m_text)),
      m_nLines2(LineCount(m_text2)) {}

CDimFormat::~CDimFormat() = default;

// One prompt object serves all CDimFormat objects and is not owned here. The previous one is
// returned so that a caller can put it back.
IDimFormatPrompts* CDimFormat::SetPrompts(IDimFormatPrompts* prompts) {
  IDimFormatPrompts* previous = g_prompts;
  g_prompts = prompts;
  return previous;
}

void CDimFormat::FormatValue(IVelderDocument* doc, int kind, unsigned flags, unsigned tolerance, int units,
                             double value) {
  Format(doc, kind, flags, tolerance, units, value, true);
}

void CDimFormat::Format(IVelderDocument* doc, int kind, unsigned flags, unsigned tol, int units, double value,
                        bool outermost) {
  m_dValue = value;
  auto takeTolerance = [&](unsigned bit, int upperId, int lowerId) {
    m_bTolerance = (tol & bit) ? 1 : 0;
    if (m_bTolerance && doc) {
      m_dUpper = doc->GetValue(upperId);
      m_dLower = doc->GetValue(lowerId);
    }
  };
  if (IsLinearKind(kind)) takeTolerance(DIMTOL_LINEAR, kLinearUpper, kLinearLower);
  else if (IsRadialKind(kind)) takeTolerance(DIMTOL_RADIAL, kRadialUpper, kRadialLower);
  else if (kind == kDimAngle) takeTolerance(DIMTOL_ANGULAR, kAngularUpper, kAngularLower);
  else {
    m_bTolerance = 0;
    m_dUpper = m_dLower = 0.0;
  }
  if (flags & DIM_USER_TEXT) m_bTolerance = 0;
  if (!m_text.IsEmpty()) return;

  if (m_bTolerance && (tol & DIMTOL_ASK)) {
    if (!g_prompts || !g_prompts->EditTolerance(kind, m_dUpper, m_dLower)) {
      // Without prompts the stored values stand; a cancelled dialog drops
      // the tolerance.
      if (g_prompts) m_bTolerance = 0;
    }
  }
  // The pair needs m_text, so it is built before the main text and moved to m_text2. In
  // millimetres an upper value of 0.1 and a lower one of -0.05 give +0.1 above -0.05, each behind
  // a blank. The masked bits keep the nested calls from starting a tolerance again.
  if (m_bTolerance) {
    FormatPosition(doc, kind, flags, tol & ~(DIMTOL_ANGULAR | DIMTOL_LINEAR | DIMTOL_RADIAL), units, m_dUpper,
                   m_dLower, 3);
    m_text2 = m_text;
    m_nLines2 = m_nLines;
    m_text.Empty();
    m_nLines = 0;
  }

  m_nLines = 1;
  const double magnitude = std::fabs(value);
  const int sign = value > 0 ? 1 : (value < 0 ? -1 : 0);
  const bool values = (tol & DIMTOL_VALUES) != 0;
  int places = 12;
  if (!values) places = static_cast<int>(units != 0 ? (flags >> DIM_PLACES_IN_SHIFT) & 0xF
                                                     : (flags >> DIM_PLACES_MM_SHIFT) & 0xF);
  // Cleared for texts whose point is no decimal point: in 2.3/8 it parts whole inches from the
  // fraction and must not become a comma.
  bool decimal = true;
  if (kind == kDimAngle) {
    if (flags & (DIM_ANGLE_DMS | DIM_ANGLE_DM)) {
      m_text = DegreesMinutes(magnitude, (flags & DIM_ANGLE_DMS) != 0);
      decimal = false;
    } else {
      m_text = Decimal(magnitude, places, values ? "" : kDegreeSign);
    }
  } else if (units == 1) {
    const double inches = magnitude / 25.4;
    if (flags & DIM_INCH_FRACTIONS) {
      m_text = InchFraction(inches);
      if (flags & DIM_SHOW_UNITS) m_text += " IN";
      decimal = false;
    } else {
      m_text = Decimal(inches, places, (flags & DIM_SHOW_UNITS) && !values ? " IN" : "");
    }
  } else {
    m_text = Decimal(magnitude, places, (flags & DIM_SHOW_UNITS) && !values ? " mm" : "");
  }
  if (decimal) {
    if (values) StripTrailingZeros(m_text);
    if (flags & DIM_DECIMAL_COMMA) {
      const int point = m_text.Find('.');
      if (point >= 0) m_text.SetAt(point, ',');
    }
  }

  if (sign < 0) m_text.Insert(0, '-');
  else if (tol & DIMTOL_PLUS_SIGN) m_text.Insert(0, '+');

  // Clearing the dual flag ends the recursion, and kDimParallel keeps radius and diameter signs
  // out of the second line. The nested call resets m_bTolerance, hence the copy. With two places,
  // 25.4 mm reads 25.40 with (1.00) below it.
  if ((flags & DIM_DUAL_UNITS) && kind != kDimAngle && value != 0.0) {
    const CString kept = m_text;
    const int tolerance = m_bTolerance;
    m_text.Empty();
    Format(doc, kDimParallel, flags & ~DIM_DUAL_UNITS, 0, units == 1 ? 0 : 1, value, false);
    m_text = kept + "\n(" + m_text + ")";
    m_nLines = 2;
    m_bTolerance = tolerance;
  }
  if (kind == kDimDiameter && !values) m_text.Insert(0, (flags & DIM_DIAMETER_D) ? "D " : CString(kDiameterSign) + " ");
  if (kind == kDimRadius && !values) m_text.Insert(0, "R ");

  // Nested calls do not ask, so the user sees only the finished text. A cancelled edit, or an
  // empty text that is not confirmed, leaves the computed one.
  if ((flags & DIM_USER_TEXT) && outermost && g_prompts) {
    CString edited = m_text;
    if (g_prompts->EditUserText(edited) && (!edited.IsEmpty() || g_prompts->ConfirmEmptyText())) {
      edited.Remove('\r');
      edited.TrimRight(' ');
      m_text = edited;
      m_nLines = LineCount(m_text);
    }
  }
}

void CDimFormat::FormatPosition(IVelderDocument* doc, int kind, unsigned flags, unsigned tol, int units,
                                double first, double second, int mode) {
  if (!m_text.IsEmpty()) return;
  const int tolerance = m_bTolerance;
  // A tolerance bit left in place would lead Format back here; the flags cleared below would add
  // lines or dialogs to what must be one plain line.
  tol &= ~(DIMTOL_ANGULAR | DIMTOL_LINEAR | DIMTOL_RADIAL);
  if (mode == 3) tol |= DIMTOL_VALUES | DIMTOL_PLUS_SIGN;
  flags &= ~(DIM_USER_TEXT | DIM_DUAL_UNITS);
  Format(doc, kind, flags, tol, units, first, false);
  CString line1 = m_text;
  m_text.Empty();
  Format(doc, kind, flags, tol, units, second, false);
  CString line2 = m_text;
  // In mode 2 with one place, 40 and 12.5 give Z40.0 above X12.5.
  const char* prefix1 = mode == 1 ? "X" : mode == 2 ? "Z" : mode == 3 ? " " : "";
  const char* prefix2 = mode == 1 ? "Y" : mode == 2 ? "X" : mode == 3 ? " " : "";
  m_text = CString(prefix1) + line1 + "\n" + prefix2 + line2;
  m_bTolerance = tolerance;
  m_nLines = 2;
}

void CDimFormat::MeasureText(IVelderDocument* doc, CVelderLayer* layer, CTextStyle* style, C3dView* view,
                             double* width, double* height) const {
  double w = 5.0, h = 5.0;
  // Without a view the size stays 5 by 5. With one, a temporary text is drawn in measuring mode,
  // which has to happen before BoxSpan is asked for the extent.
  if (view) {
    if (!style && doc) style = doc->GetTextStyle(kDimensionStyleKind);
    if (!layer && doc) layer = doc->GetCurrentLayer();
    CVelderText text(C3dPoint(0, 0, 0), "", 0, 1);
    text.SetText(m_text.c_str());
    text.SetTextStyle(style, layer);
    text.Draw(view, nullptr, kDrawMeasure, 0, -1);
    const C3dRect box = text.BoxSpan();
    w = box.Width();
    h = box.Height();
  }
  if (width) *width = w;
  if (height) *height = h;
}
