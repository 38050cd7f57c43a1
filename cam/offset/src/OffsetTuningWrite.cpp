/*
 * Stores a tuning set in the profile section that COffsetTuning::Read loads, under the same entry
 * names, and returns true only if all the writes succeed.
 */
#include "offset/OffsetTuningWrite.h"

#include "core/CString.h"
#include "core/Settings.h"

BOOL WriteOffsetTuning(const COffsetTuning& tuning, CAppProfile& profile) {
  constexpr const char* kSection = "Tuning Parameters";
  BOOL ok = profile.WriteProfileString(kSection, "ReadMe", "Do NOT change these without advice from Corvane DRAFTMILL");
  const struct {
    const char* entry;
    double value;
  } lengths[] = {
      {"GapTolerance", tuning.gapTolerance},       {"FZero", tuning.zero},
      {"MinSpanLength", tuning.minSpanLength},     {"PointCoincident", tuning.pointCoincident},
      {"OffsetTolerance", tuning.offsetTolerance},
  };
  // The write stands left of && so that one failure does not stop the later entries from being
  // written.
  for (const auto& length : lengths)
    ok = profile.WriteProfileString(kSection, length.entry, CString::Formatted("%.8f", length.value)) && ok;
  return profile.WriteProfileInt(kSection, "AutoCorrect", tuning.autoCorrect) && ok;
}
