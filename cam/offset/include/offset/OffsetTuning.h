// The offset tuning parameters: the tolerances and the auto-correct switch
// that every contour offset works with. The application reads them from
// its settings at start ("Tuning Parameters" of the "CAM" profile) into
// g_OffsetTuning; each offset engine copies them when it resets.
#pragma once

class CAppProfile;

struct COffsetTuning {
  double gapTolerance = 0.005;       // "GapTolerance": largest gap treated as a join
  double zero = 0.00001;             // "FZero": smaller values count as zero
  double minSpanLength = 0.0005;     // "MinSpanLength": shorter offset spans are dropped
  double pointCoincident = 0.005;    // "PointCoincident": closer points are one point
  double offsetTolerance = 0.00001;  // "OffsetTolerance": reach allowed into the tool circle
  int autoCorrect = 1;               // "AutoCorrect": close gaps when loading contours

  // Replaces values that cannot work by the defaults, in the order the
  // program has always done it (a gap tolerance not above the minimum span
  // length halves the latter).
  void Validate();
  // Reads the six values of the profile's "Tuning Parameters" section (the
  // doubles stored as "%.8f" texts) with the defaults above, then
  // validates them. A text that is not a number gives the default.
  void Read(const CAppProfile& profile);
};

// The program's tuning parameters. Setting them through SetOffsetTuning
// also updates the gap tolerance of the span-run direction test.
extern COffsetTuning g_OffsetTuning;
void SetOffsetTuning(const COffsetTuning& tuning);

// The text-fill switch: set while area clearance fills engraving text; the
// loaders then repair no gaps and the boundary checks take their text form.
extern int g_TextFill;
