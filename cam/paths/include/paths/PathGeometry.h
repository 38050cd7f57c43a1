// The sizes behind the drilling, pocket, face and slot paths, as pure
// functions: peck levels, pocket rings and half circles, face passes and
// slot rings. The path routines (PathEngine.h) build their moves on them.
#pragma once

#include <vector>

// Peck levels of a pecking drill cycle: pecks - 1 levels from the surface
// towards the final depth in equal steps; the last feed goes to the final
// depth itself. None for pecks below 2.
std::vector<double> PeckLevels(double surface, double finalDepth, int pecks);

// Rings of a rectangular pocket: longer side L, shorter side S, tool
// diameter D, step-over base b (step-over fraction times D), cutting sense s.
struct CRectPocketRings {
  int count = 0;          // N
  double step = 0.0;      // t, growth of both half-extents per ring
  double centreLine = 0;  // l, signed by the cutting sense
};
CRectPocketRings RectPocketRings(double longSide, double shortSide, double diameter, double base, int sense);

// Half circles of a circular pocket of radius r.
struct CCircPocketRings {
  double radius = 0.0;  // Rr, radius of the tool-centre path at the wall
  int count = 0;        // N
  double step = 0.0;    // t
};
CCircPocketRings CircPocketRings(double radius, double diameter, double base);

// Face passes over a stepping extent E with swath w: the pass count (the
// integer part of (E + w) / w, plus one when it falls short) and the spacing
// E / (n - 1), 0 for one pass. The count is 0 or less for an empty area.
struct CFacePasses {
  int count = 0;
  double spacing = 0.0;
};
CFacePasses FacePasses(double extent, double swath);

// Rings of a wide slot: count trunc(width / 2D) + 1, at least 2, and the
// step (width - 1.75 D) / (2 N - 2).
struct CSlotRings {
  int count = 0;
  double step = 0.0;
};
CSlotRings SlotRings(double width, double diameter);
// Side excess of ring k (1 .. count): (width - 2 (N - k) step - D) / 2,
// 0 when not above 1e-5.
double SlotRingExcess(double width, double diameter, const CSlotRings& rings, int k);
// Side excess of a narrow slot: (width - D) / 2, 0 when not above 1e-5.
double SlotExcess(double width, double diameter);

// ---- Lathe cycles ---------------------------------------------------------------

// Pitch of one start of a thread from the value as entered: type 2 gives
// the lead (pitch = value / starts), type 4 threads per inch (25.4 / value),
// any other type the pitch itself.
double ThreadPitch(double value, int type, int starts);

// Depths of the passes of one thread start, roughing then finishing. A
// vee tool (type 8) follows the square-root rule and repeats the full depth
// in its finishing passes; any other tool (the type-9 form tool) roughs to
// rough/(rough + 1) of the depth in equal steps and shares the rest among
// the finishing passes.
std::vector<double> ThreadDepths(int toolType, double depth, int rough, int finish);

// Positions of a form tool across the thread width: at least one, the
// first at the thread's start, spaced evenly so that the last meets its
// far flank. A tool as wide as the thread or wider cuts in one position.
struct CWidthPositions {
  int count = 1;
  double spacing = 0.0;
};
CWidthPositions ThreadWidthPositions(double width, double toolWidth);

// Plunges across a groove whose reference positions lie span apart, the
// tool stepping at most by the signed width step: count and signed spacing
// span / (count - 1), 0 for one plunge.
struct CGrooveSteps {
  int count = 1;
  double step = 0.0;
};
CGrooveSteps GroovePlunges(double span, double widthStep);
// Depth steps from the retract level down a signed distance: count the
// integer part of |distance| / depthStep plus one, step distance / count.
CGrooveSteps GrooveDepthSteps(double distance, double depthStep);

// Lip and root details of a groove wall as the tip of radius r cuts them:
// chamfers (negative) of a lip grow, of a root shrink by (2 - sqrt 2) r;
// radii (positive) of a lip grow, of a root shrink by r.
double GrooveLipForTip(double lip, double tipRadius);
double GrooveRootForTip(double root, double tipRadius);

// Roughing passes over a signed distance with the depth of cut: one pass
// when the depth exceeds it, else the integer part of |distance| / depth
// plus one (an exact multiple also gets one more); step distance / count.
CGrooveSteps RoughingPasses(double distance, double depth);
