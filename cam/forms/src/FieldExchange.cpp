/*
 * Moves numbers between dialog edit fields and variables, and checks them against limits. The DDX
 * functions share one routine that is handed a reader and a writer for the kind of field, and the
 * flag m_bSaveAndValidate picks the direction. The DDV functions act only when saving and compare
 * the variable as stored, so a DDV call belongs after the DDX call that fills the same variable.
 * Failures go through FailExchange, and the message texts are added to the application's string
 * table when a failure first needs them.
 */
#include "forms/FieldExchange.h"

#include <cmath>

#include "core/DialogItems.h"
#include "core/StringTable.h"
#include "forms/NumberFields.h"
#include "model/ExprString.h"
#include "model/UnitFormat.h"

namespace {

const char kNumberFieldStrings[] = R"strings(
33768 "Wpisz liczbę z przedziału od%1 do%2"
33769 "Nieprawidłowa wartość długości/odległości/szerokości"
33770 "Wpisz liczbę większą od %1"
)strings";

// One inch is 25.4 mm, so a limit of 50.8 mm is shown as 2 in inch mode.
constexpr double kInchPerMm = 1.0 / 25.4;
// Turns metres into feet for surface speeds: a limit of 100 becomes about 328.084 before rounding.
constexpr double kFeetPerMetre = 3.280839895013124;

using Reader = BOOL (*)(const CDialogItems&, int, double&);
using Writer = void (*)(CDialogItems&, int, double);

void ExchangeNumber(CDataExchange* pDX, int nIDC, double& value, Reader read, Writer write) {
  // When the control cannot be prepared, neither the reader nor the writer runs.
  if (!pDX->PrepareEditCtrl(nIDC)) return;
  if (!pDX->m_bSaveAndValidate) {
    write(*pDX->m_pDlgItems, nIDC, value);
    return;
  }
  if (!read(*pDX->m_pDlgItems, nIDC, value)) {
    // The texts have to be in the table before FailExchange is given one of their ids.
    EnsureNumberFieldStrings();
    FailExchange(pDX, IDS_NUMBER_INVALID);
  }
}

// A limit as the message shows it: in the user's units when the kind has an
// inch factor, with the kind's decimals and unit text; the scale stays off.
CString LimitText(int kind, double inchFactor, double limit) {
  int decimals = 3;
  CString unitText;
  GetKindFormat(kind, decimals, unitText);
  double scale = 1.0;
  int unitSystem = kUnitsMillimetres;
  int lengthDecimals = 3;
  CString lengthText;
  int angleDecimals = 3;
  CString angleText;
  GetUnitSettings(scale, unitSystem, lengthDecimals, lengthText, angleDecimals, angleText);
  // The limit is a by-value copy, so the conversion reaches the message alone. A kind with no inch
  // form passes 1.0 and keeps its number.
  if (unitSystem == kUnitsInches) limit *= inchFactor;
  return FormatNumber(decimals, limit, unitText);
}

// Both limits are allowed values: with 0 to 10, both 0 and 10 pass and 10.001 fails. A null value
// pointer means there is nothing to check.
void CheckRange(CDataExchange* pDX, const double* value, double minVal, double maxVal, int kind, double inchFactor) {
  if (!pDX->m_bSaveAndValidate || !value) return;
  // NaN compares false both ways and passes.
  if (!(*value < minVal) && !(*value > maxVal)) return;
  EnsureNumberFieldStrings();
  FailExchange(pDX, IDS_NUMBER_RANGE, LimitText(kind, inchFactor, minVal), LimitText(kind, inchFactor, maxVal));
}

void CheckAbove(CDataExchange* pDX, const double* value, double minVal, int kind, double inchFactor) {
  if (!pDX->m_bSaveAndValidate || !value) return;
  // Strict, unlike CheckRange: with a limit of 0, the value 0 fails and 0.001 passes. The negated
  // <= also lets NaN through.
  if (!(*value <= minVal)) return;
  EnsureNumberFieldStrings();
  FailExchange(pDX, IDS_NUMBER_ABOVE, LimitText(kind, inchFactor, minVal));
}

}  // namespace

void EnsureNumberFieldStrings() {
  // A function-local static is initialised once, so repeated failures add the texts a single time.
  // The result is kept even if it is false, and no later call tries again.
  static const bool added = [] {
    // The texts are fixed and well formed; a failure here is a programmer error.
    return static_cast<bool>(AppStringTable().AddResource(kNumberFieldStrings));
  }();
  (void)added;
}

void DDX_Length(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetLengthField, SetLengthField);
}
void DDX_Diameter(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetDiameterField, SetDiameterField);
}
void DDX_UnscaledLength(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetUnscaledLengthField, SetUnscaledLengthField);
}
void DDX_Angle(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetAngleField, SetAngleField);
}
// Reading shares the plain length reader; just the writer is specific to this kind.
void DDX_FeedPerMin(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetLengthField, SetFeedPerMinField);
}
void DDX_FeedPerRev(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetLengthField, SetFeedPerRevField);
}
void DDX_Spindle(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetAngleField, SetSpindleField);
}
void DDX_SurfaceSpeed(CDataExchange* pDX, int nIDC, double& value) {
  ExchangeNumber(pDX, nIDC, value, GetSurfaceSpeedField, SetSurfaceSpeedField);
}

// Repeats the steps of ExchangeNumber because its reader and writer work on a CExprString, which
// the double-based function pointers cannot take.
void DDX_LengthExpr(CDataExchange* pDX, int nIDC, CExprString& value) {
  if (!pDX->PrepareEditCtrl(nIDC)) return;
  if (!pDX->m_bSaveAndValidate) {
    SetExprLengthField(*pDX->m_pDlgItems, nIDC, value);
    return;
  }
  if (!GetExprLengthField(*pDX->m_pDlgItems, nIDC, value)) {
    EnsureNumberFieldStrings();
    FailExchange(pDX, IDS_NUMBER_INVALID);
  }
}

void DDV_Length(CDataExchange* pDX, const double* value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, kKindLength, kInchPerMm);
}
void DDV_LengthMin(CDataExchange* pDX, const double* value, double minVal) {
  CheckAbove(pDX, value, minVal, kKindLength, kInchPerMm);
}
void DDV_Angle(CDataExchange* pDX, const double* value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, kKindAngle, 1.0);
}
void DDV_FeedPerMin(CDataExchange* pDX, const double* value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, kKindFeedPerMin, kInchPerMm);
}
void DDV_FeedPerMinMin(CDataExchange* pDX, const double* value, double minVal) {
  CheckAbove(pDX, value, minVal, kKindFeedPerMin, kInchPerMm);
}
void DDV_FeedPerRev(CDataExchange* pDX, const double* value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, kKindFeedPerRev, kInchPerMm);
}
void DDV_FeedPerRevMin(CDataExchange* pDX, const double* value, double minVal) {
  CheckAbove(pDX, value, minVal, kKindFeedPerRev, kInchPerMm);
}
void DDV_Spindle(CDataExchange* pDX, const double* value, double minVal, double maxVal) {
  CheckRange(pDX, value, minVal, maxVal, kKindSpindleSpeed, 1.0);
}
void DDV_SpindleMin(CDataExchange* pDX, const double* value, double minVal) {
  CheckAbove(pDX, value, minVal, kKindSpindleSpeed, 1.0);
}
void DDV_SurfaceSpeedMin(CDataExchange* pDX, const double* value, double minVal) {
  CheckAbove(pDX, value, minVal, kKindSurfaceSpeed, kFeetPerMetre);
}
