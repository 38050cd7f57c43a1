/*
 * Turns internal values into text and text back into values, in the units now in force. Both ways
 * start from a fresh copy of the shared unit settings, and the kind of value then picks the
 * conversion. When formatting, it also picks the decimal places and suffix, and FormatNumber
 * shapes the text and falls back to other forms when it would not fit the buffer.
 */
#include "cadmodel/UnitValues.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cadmodel/UnitState.h"

namespace {

constexpr double kInchPerMm = 0.03937007874015748;
constexpr double kMmPerInch = 25.4;
// Inch display of densities: internal value per shown value.
constexpr double kDensityPerInchUnit = 0.06342974;
constexpr int kMostPlaces = 9;
constexpr int kFormatBuffer = 64;

struct Units {
  double scale = 1.0;
  int units = 0;
  int lengthPlaces = 3;
  CString lengthText;
  int anglePlaces = 3;
  CString angleText;
  int densityPlaces = 3;
  CString densityText;
  bool Inches() const { return units == 1; }
};

Units CurrentUnits() {
  Units u;
  GetUnitSettings(u.scale, u.units, u.lengthPlaces, u.lengthText, u.anglePlaces, u.angleText, u.densityPlaces,
                  u.densityText);
  return u;
}

std::string Printf(const char* format, int places, double value) {
  // Enough for the largest double: a sign, 309 digits, a point, 20 places and the terminator make
  // 332.
  char text[400];
  std::snprintf(text, sizeof text, format, places, value);
  return text;
}

void AppendSuffix(std::string& text, const char* suffix) {
  if (suffix && *suffix) {
    text += ' ';
    text += suffix;
  }
}

}  // namespace

CString FormatNumber(char* buffer, size_t size, double value, int places, const char* suffix) {
  places = std::clamp(places, 0, 20);
  std::string text;
  // Adds places while a nonzero value would show as zeros alone: 0.0004 at 3 places gives 0.000,
  // so 4 are tried and 0.0004 is shown. The search ends at 9 places.
  for (int p = places;; ++p) {
    text = Printf("%.*f", p, value);
    // Without a point the zeros are digits that count: 100 must not become 1.
    if (text.find('.') != std::string::npos) {
      while (text.back() == '0') text.pop_back();
    }
    const bool onlyZeros = text == "0." || text == "-0.";
    // A bare point gets one zero back, so 2.000 ends as 2.0.
    if (!text.empty() && text.back() == '.') text += '0';
    if (value == 0.0 || !onlyZeros || p >= kMostPlaces) break;
  }
  AppendSuffix(text, suffix);
  // The size includes the terminator, so a text of equal length already does not fit.
  if (text.size() >= size) {
    text = Printf("%#.*e", places, value);
    AppendSuffix(text, suffix);
    if (text.size() >= size) text = "***.***";
  }
  if (buffer && size > 0) {
    const size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  return CString(std::move(text));
}

CString FormatUnitValue(double value, int kind) {
  const Units u = CurrentUnits();
  char buffer[kFormatBuffer];
  switch (kind) {
    case velder::kUnitScaledLength:
      // Scale first, then inches: 10 at scale 2 gives 20 mm, or 0.7874 inches.
      value *= u.scale;
      if (u.Inches()) value *= kInchPerMm;
      return FormatNumber(buffer, sizeof buffer, value, u.lengthPlaces, u.lengthText);
    case velder::kUnitLength:
      if (u.Inches()) value *= kInchPerMm;
      return FormatNumber(buffer, sizeof buffer, value, u.lengthPlaces, u.lengthText);
    case velder::kUnitAngle:
      return FormatNumber(buffer, sizeof buffer, value, u.anglePlaces, u.angleText);
    case velder::kUnitDensity:
      return FormatNumber(buffer, sizeof buffer, value, u.densityPlaces, u.densityText);
    case velder::kUnitSpeed:
      return FormatNumber(buffer, sizeof buffer, value, 2, "rpm");
    default:
      return FormatNumber(buffer, sizeof buffer, value, u.lengthPlaces, nullptr);
  }
}

const CString& FormatUnitValue(CString& out, double value, int kind) {
  out = FormatUnitValue(value, kind);
  return out;
}

double StringToUnitValue(const char* text, int kind) {
  const Units u = CurrentUnits();
  double value = textnum::ToDouble(text ? text : "");
  switch (kind) {
    case velder::kUnitScaledLength:
      // Undoes the formatting in reverse order: 1 inch at scale 2 is 25.4 / 2 = 12.7. A zero scale
      // is left out to avoid dividing by it.
      if (u.Inches()) value *= kMmPerInch;
      return u.scale != 0.0 ? value / u.scale : value;
    case velder::kUnitLength:
      return u.Inches() ? value * kMmPerInch : value;
    case velder::kUnitAngle:
      return value;
    case velder::kUnitDensity:
      return u.Inches() ? value * kDensityPerInchUnit : value;
    default:
      return 0.0;
  }
}

double StringToLength(const char* text) { return StringToUnitValue(text, velder::kUnitScaledLength); }
