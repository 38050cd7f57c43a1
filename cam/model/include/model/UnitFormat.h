// Unit-aware number text of the CAM program: one process-wide set of unit
// settings, stored values turned into display text and typed text turned
// back into stored values, by value kind.
//
// Stored values: lengths, X values and feeds in millimetres divided by the
// document's scale; X values are further divided by the X factor, so the
// program always stores radii. Angles and spindle speeds as typed; surface
// speeds in metres per minute. Inches convert with 25.4 mm.
//
// Text is always written with '.' as the decimal point, whatever the locale.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

class CExprDocument;
class CExprString;

enum UnitSystem : int { kUnitsMillimetres = 0, kUnitsInches = 1, kUnitsUser = 2 };

// How a field's text and its stored value relate.
enum ValueKind : int {
  kKindLength = 0,
  kKindXValue = 1,
  kKindUnscaledLength = 2,
  kKindAngle = 3,
  kKindFeedPerMin = 4,
  kKindFeedPerRev = 5,
  kKindSpindleSpeed = 6,
  kKindSurfaceSpeed = 7,
  kKindReal = 8,
  kKindInteger = 9,
  kKindNone = 10,
  kKindLengthExpression = 11,
};

// --- settings
// X factor 1 with radius programming, 2 (X shown as a diameter) without.
void SetUnitSettings(double scale, bool radiusProgramming, int unitSystem,
                     int lengthDecimals, const char* lengthText,
                     int angleDecimals, const char* angleText,
                     int feedPerRevDecimals, const char* feedPerRevText,
                     int feedPerMinDecimals, const char* feedPerMinText,
                     int spindleDecimals, const char* spindleText,
                     int surfaceSpeedDecimals, const char* surfaceSpeedText);
void GetUnitSettings(double& scale, int& unitSystem, int& lengthDecimals, CString& lengthText,
                     int& angleDecimals, CString& angleText);
// The decimal count and unit text the kind's values are shown with (kinds
// 0 to 7; length for the others).
void GetKindFormat(int kind, int& decimals, CString& unitText);
void SetRadiusProgramming(bool radius);
void SetUnitSystem(int unitSystem, const char* lengthText, const char* feedPerMinText);
int GetLengthDecimals();
void SetLengthDecimals(int count);
// Back to the state before any document applied its settings.
void ResetUnitSettings();

void SetExpressionDocument(CExprDocument* document);
CExprDocument* GetExpressionDocument();
// Raised only while a field is being reformatted: only then do plain fields
// evaluate expressions.
void SetReformatActive(bool active);
bool IsReformatActive();

// --- formatting
// The value with that many decimals, more (up to 9) when a small non-zero
// value would print as zero, trailing zeros dropped, then a blank and the
// unit text; above 1000000 in magnitude the exponent form.
CString FormatNumber(int decimals, double value, const char* unitText);
// Drops trailing zeros behind the last '.' or ',', keeping one digit behind
// a '.'; false when a value of magnitude over 0.00001 printed as zero.
bool TrimTrailingZeros(CString& text, double value);

CString FormatLength(double stored);
void FormatLength(CString& out, double stored);
void FormatLength(CString& out, const double* stored);
CString FormatDiameter(double stored);
void FormatDiameter(CString& out, double stored);
CString FormatAngle(double stored);
CString FormatFeedPerMin(double stored);
CString FormatFeedPerRev(double stored);
// "rgb(r,g,b)".
CString FormatColourText(BYTE red, BYTE green, BYTE blue);
// The metric size name of a tool diameter that is a multiple of 0.2 mm
// ("6.4mm", "10mm"); false otherwise.
bool FormatMetricToolSize(double diameter, CString& out);
// An expression parameter as a field shows it: an expression as its text
// and the length unit text, anything else as its formatted length (as a
// diameter for an X value). Evaluated first when it never was.
CString FormatExprLength(const CExprString& expr);
// The text a length-expression field shows: as FormatExprLength, but a
// failed evaluation shows "<error> " and the text.
CString ExprLengthFieldText(const CExprString& expr);

// --- parsing
// Cuts a trailing unit text: everything behind the last digit, ',', '.',
// ')' or '}'. True when text remains.
bool StripUnitText(CString& text);
// The leading decimal number of the text (0 when none), in inches when the
// unit system is, divided by the scale.
double ParseLengthText(const char* text);
// The text of an edit field cleaned for reading: at most 126 characters,
// blanks and unit text cut, "0.0" when nothing is left; while reformatting,
// an expression is replaced by its value ("%f"), or by "" when it fails.
// Always true.
bool ReadFieldText(const char* windowText, CString& out);
// A field's text as the stored value of its kind (kinds 0 to 9); the text
// goes through ReadFieldText first. Never fails: no number reads as 0.
double StoredValueFromText(int kind, const char* windowText);
// The display text of a stored value of its kind (kinds 0 to 9).
CString TextFromStoredValue(int kind, double stored);
// Reads an expression field's text into its parameter: evaluated against
// the expression document; a plain number is read again by the length (or,
// for an X value, the X-value) rules and its stored value printed with "%f".
// The parameter keeps its own X-value mark. Always true.
bool ReadExprLengthText(const char* windowText, CExprString& expr);
// The display text of a length-expression field: the text without unit text
// ("0.0" when nothing is left), a blank and the length unit text.
CString TextForLengthExpression(const char* text);

// The evaluator's variable hook over the expression document: operation 1
// reads, operation 2 sets; anything else, or no document, gives 0.
int DialogExprVariableCallback(int operation, const char* name, double* value);
