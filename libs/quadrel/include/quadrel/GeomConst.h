// Constants and codes shared by the geometry values: the general length and
// angle tolerance, span kinds, arc directions.
#pragma once

namespace quadrel {

// General length and angle tolerance of the suite (millimetres, radians).
inline constexpr double kTolerance = 1e-5;
// An arc whose radius is at most this is degenerate (a point).
inline constexpr double kDegenerateRadius = 1e-5;
// A coordinate of this magnitude or more marks an unset or runaway point.
inline constexpr double kHugeCoordinate = 1e32;
// The exact full turn, for normalising angles.
inline constexpr double kTwoPi = 6.283185307179586476925286766559;
inline constexpr double kPi = 3.141592653589793238462643383280;
inline constexpr double kHalfPi = 1.570796326794896619231321691640;
// Full turn as the CAM helpers add it: 2π to 13 decimals, not the full double.
inline constexpr double kFullTurn13 = 6.2831853071796;
// Largest chord error allowed when a Bézier is flattened into lines.
inline constexpr double kBezierChordTolerance = 0.002;
// Bounds on the number of chords of one flattened Bézier.
inline constexpr int kBezierMinChords = 4;
inline constexpr int kBezierMaxChords = 1024;

// Angle in [0, 2π).
double NormaliseAngle(double a);

}  // namespace quadrel

// Span kinds returned by C3dBase::Identify. Callers combine them as bit masks.
enum : int {
  SPAN_POINT = 1,
  SPAN_LINE = 2,
  SPAN_ARC = 4,
  SPAN_RECT = 8,  // the two-point kind
  SPAN_BEZIER = 16,
  SPAN_NOTE = 32,
};

// Arc directions as stored in every file of the suite.
enum : int {
  ARC_CW = 1,   // clockwise
  ARC_CCW = 2,  // anticlockwise
};
