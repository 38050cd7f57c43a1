// Constants and codes shared by the geometry values: the general length and
// angle tolerance, span kinds, arc directions. They live in namespace
// quadrel so that other layers can keep codes of their own (contour spans
// number their kinds differently).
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

// Span kinds returned by C3dBase::Identify; callers combine them as masks.
enum SpanKind : int {
  kSpanPoint = 1,
  kSpanLine = 2,
  kSpanArc = 4,
  kSpanRect = 8,  // the two-point kind
  kSpanBezier = 16,
  kSpanNote = 32,
};

// Arc directions as stored in every file of the suite.
enum ArcDirection : int {
  kArcCW = 1,   // clockwise
  kArcCCW = 2,  // anticlockwise
};

}  // namespace quadrel
