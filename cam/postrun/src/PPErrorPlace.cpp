/*
 * Stores an error place as three separate profile entries and reads them back; both functions must
 * use the same section and entry names.
 */
#include "postrun/PPErrorPlace.h"

#include "core/Settings.h"

namespace {
constexpr const char* kSection = "PPErrorPlace";
}

void WritePPErrorPlace(CAppProfile& profile, const PPErrorPlace& place) {
  profile.WriteProfileInt(kSection, "Flag", place.flag);
  profile.WriteProfileInt(kSection, "Line", place.line);
  profile.WriteProfileString(kSection, "Place", place.place.GetString());
}

PPErrorPlace ReadPPErrorPlace(const CAppProfile& profile) {
  PPErrorPlace place;
  // Missing entries take the same values as a fresh PPErrorPlace, so flag 0 means no error.
  place.flag = static_cast<int>(profile.GetProfileInt(kSection, "Flag", 0));
  place.line = static_cast<int>(profile.GetProfileInt(kSection, "Line", 0));
  place.place = profile.GetProfileString(kSection, "Place", "");
  return place;
}
