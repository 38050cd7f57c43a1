// Values shown and typed in the drawing program's units: the number
// formatter and the conversion of lengths, angles, densities and spindle
// speeds between their internal form and their text, by value kind, over
// the program's one unit state (UnitState.h).
//
// Value kinds:
//   1 scaled length  (internal millimetres; shown times the drawing scale,
//                     in inches when the units are inches)
//   2 length         (millimetres; shown in inches when the units are)
//   3 angle          (degrees, shown as they are)
//   4 density        (shown unconverted; read back from inches per the
//                     program's density unit)
//   5 spindle speed  (shown with two places and "rpm"; never read)
// Number text always has '.' as its decimal point, whatever the locale.
#pragma once

#include <cstddef>

#include "core/CString.h"

namespace velder {

enum UnitValueKind : int {
  kUnitScaledLength = 1,
  kUnitLength = 2,
  kUnitAngle = 3,
  kUnitDensity = 4,
  kUnitSpeed = 5,
};

}  // namespace velder

// The value with `places` decimals, or more (up to 9) while a non-zero
// value would show only zeros; trailing zeros are dropped but one digit
// stays behind the point ("2.0", "0.0"). A non-empty suffix follows after a
// blank. A text that would not fit a buffer of `size` characters (the
// terminator included) is written in exponent form, and when even that
// does not fit the result is "***.***". Writes the text into buffer (when
// given, truncated to size) and returns it.
CString FormatNumber(char* buffer, size_t size, double value, int places, const char* suffix);

// The internal value as text of its kind, with the kind's places and unit
// text. Any other kind gives the number with the length places and no unit
// text.
CString FormatUnitValue(double value, int kind);
// Writes the text to out as well.
const CString& FormatUnitValue(CString& out, double value, int kind);

// The number at the start of the text (as atof reads it; no expression is
// evaluated) as an internal value of kind 1 to 4; 0 for any other kind. A
// drawing scale of 0 is taken as 1.
double StringToUnitValue(const char* text, int kind);
// Kind 1.
double StringToLength(const char* text);
