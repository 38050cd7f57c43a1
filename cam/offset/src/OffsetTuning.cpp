/*
 * Loads the offset tolerances from the application profile, repairs unusable values and publishes
 * a set in globals. Read takes the entries with the defaults as fallback and ends in Validate.
 * SetOffsetTuning copies a set as it stands, so a set built by hand needs Validate first.
 */
#include "offset/OffsetTuning.h"

#include "core/CString.h"
#include "core/Settings.h"
#include "toolpath/ClipPolygon.h"

COffsetTuning g_OffsetTuning;
int g_TextFill = 0;

namespace {

constexpr const char* kSection = "Tuning Parameters";

double ReadLength(const CAppProfile& profile, const char* entry, double defaultValue) {
  const CString fallback = CString::Formatted("%.8f", defaultValue);
  const CString text = profile.GetProfileString(kSection, entry, fallback);
  bool ok = false;
  const double value = textnum::ToDouble(text.GetString(), &ok);
  return ok ? value : defaultValue;
}

}  // namespace

void COffsetTuning::Validate() {
  const COffsetTuning defaults;
  // The negated test also replaces NaN, which a plain <= 0.0 would let through.
  if (!(gapTolerance > 0.0)) gapTolerance = defaults.gapTolerance;
  if (!(minSpanLength > 0.0)) minSpanLength = defaults.minSpanLength;
  // Runs after both repairs, as either may break the order: gap 0.001 with span 0.002 gives span
  // 0.0005.
  if (gapTolerance <= minSpanLength) minSpanLength = gapTolerance / 2.0;
  if (!(zero > 0.0)) zero = defaults.zero;
  if (!(pointCoincident > 0.0)) pointCoincident = defaults.pointCoincident;
  if (!(offsetTolerance > 0.0)) offsetTolerance = defaults.offsetTolerance;
}

void COffsetTuning::Read(const CAppProfile& profile) {
  const COffsetTuning defaults;
  gapTolerance = ReadLength(profile, "GapTolerance", defaults.gapTolerance);
  zero = ReadLength(profile, "FZero", defaults.zero);
  minSpanLength = ReadLength(profile, "MinSpanLength", defaults.minSpanLength);
  pointCoincident = ReadLength(profile, "PointCoincident", defaults.pointCoincident);
  offsetTolerance = ReadLength(profile, "OffsetTolerance", defaults.offsetTolerance);
  autoCorrect = static_cast<int>(profile.GetProfileInt(kSection, "AutoCorrect", defaults.autoCorrect));
  Validate();
}

void SetOffsetTuning(const COffsetTuning& tuning) {
  g_OffsetTuning = tuning;
  // Second copy of the gap tolerance; assigning g_OffsetTuning directly would leave it stale.
  g_dGapTolerance = tuning.gapTolerance;
}
