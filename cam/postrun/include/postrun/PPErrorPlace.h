// The place of the last error the post-processor's rule language recorded:
// whether there was one, its line and where it was ("#" and the macro's
// name, or ":" and the rule's). The post-processor program writes it after
// every run into the settings of the post-processor's profile ("PPR",
// section "PPErrorPlace"); the CAM program reads it once the program has
// ended, to report the error and to open the definition at that line.
#pragma once

#include "core/CString.h"

class CAppProfile;

struct PPErrorPlace {
  int flag = 0;  // 1 when an error was recorded
  int line = 0;
  CString place;
};

// The profile is the post-processor's ("PPR").
void WritePPErrorPlace(CAppProfile& profile, const PPErrorPlace& place);
// No record reads as no error.
PPErrorPlace ReadPPErrorPlace(const CAppProfile& profile);
