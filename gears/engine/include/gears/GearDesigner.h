// CGearDesigner: the design of one involute spur gear or rack -- pitch
// values, pressure angle, teeth, addendum and dedendum, the fillet and
// relief modifications -- and everything solved from it: the four
// characteristic diameters, the tooth thicknesses at them, the involute
// roll values and the largest fillets that fit. BuildProfile turns a solved
// design into the line and arc spans of one tooth (or gap).
//
// Lengths are millimetres whatever the user works in; the pressure angle is
// in degrees, every other angle in radians. The constants are the program's
// own 13-14 digit values and are used exactly so, so that designs and the
// numbers shown from them stay what they have always been.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/EngineStatus.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/Geometry.h"

namespace zovor {

inline constexpr double kPi = 3.1415926535898;
inline constexpr double kTwoPi = 6.2831853071796;
inline constexpr double kHalfPi = 1.5707963267949;
inline constexpr double kDegToRad = 0.017453292519943;
inline constexpr double kRadToDeg = 57.295779513082;
inline constexpr double kMmPerInch = 25.4;

// Messages of the design refusals.
enum : UINT {
  IDS_GEAR_FEATURE_TOO_SMALL = 32887,  // a measurement that misses the involute
  IDS_GEAR_UNKNOWN_CHANGE = 32888,     // a change mode above 5
  IDS_GEAR_OUT_OF_RANGE = 32889,       // inputs that cannot give a gear
};

// Bits of the pitch-relation codes: which two values were given.
enum : int {
  kGivenModule = 1,
  kGivenDiametralPitch = 2,
  kGivenPitchDiameter = 4,
  kGivenTeeth = 8,
  kGivenCircularPitch = 16,
};

// Change modes of Modify.
enum : int {
  kModifyNominal = 0,
  kModifyAddendum = 1,
  kModifyDedendum = 2,
  kModifySpan = 3,       // value1 teeth spanned k, value2 span W
  kModifyPins = 4,       // value1 dimension M, value2 pin diameter d
  kModifyThickness = 5,  // value1 chordal thickness s, value2 radius r (rack: height)
};

enum : int { kGearRack = 1, kGearWheel = 2 };

// Bounds of the flank sampling: a stored count outside them is brought in
// by BuildProfile (a damaged file's 2^31 - 1 would sample for ever).
inline constexpr int kMinArcSegments = 3;
inline constexpr int kMaxArcSegments = 200;

class CGearDesigner : public CObject {
  DECLARE_SERIAL(CGearDesigner)

 public:
  static constexpr int kRecordBytes = 344;

  int32_t m_Valid = 0;
  int32_t m_Reserved1 = 1;
  double m_PressureAngle = 20.0;
  double m_Addendum = 1.0;
  double m_Dedendum = 1.25;
  double m_Module = 1.0;
  double m_DiametralPitch = 8.0;
  double m_CircularPitch = 0.0;
  int32_t m_GearType = kGearWheel;
  int32_t m_External = 1;
  int32_t m_ShowTooth = 1;
  int32_t m_Teeth = 14;
  // Derived: the 24 doubles from here through m_TipPolarAngle.
  double m_PitchDiameter = 0.0;
  double m_BaseDiameter = 0.0;
  double m_TipDiameter = 0.0;
  double m_RootDiameter = 0.0;
  double m_ArcThickness[4] = {};    // pitch, base, tip, root
  double m_ChordThickness[4] = {};  // pitch, base, tip, root
  double m_MaxTipFillet = 0.0;
  double m_MaxRootFillet = 0.0;
  double m_AngularThickness[4] = {};  // φp, φb, φo, φr
  double m_ObservedPitchAngle = 0.0;  // not stored
  double m_NominalPitchAngle = 0.0;   // not stored
  double m_TipRoll = 0.0;
  double m_RootRoll = 0.0;
  double m_Reserved2 = 0.0;
  double m_TipPolarAngle = 0.0;
  // End of the derived values.
  double m_Reserved3[2] = {};
  int32_t m_ArcSegments = 20;
  double m_TipFillet = 0.0;
  double m_TipRelief = 0.0;
  double m_RootFillet = 0.0;
  double m_ReliefDistance = 0.0;
  double m_FirstAngle = 0.0;
  double m_FitError[4] = {};  // as the arc fit leaves its results

  CGearDesigner() { SetDefaults(1); }
  CGearDesigner(const CGearDesigner&) = default;
  CGearDesigner& operator=(const CGearDesigner&) = default;
  ~CGearDesigner() override = default;

  // Units 1 metric (module 1), otherwise inch (diametral pitch 8).
  void SetDefaults(int units);
  // Not valid; addendum m, dedendum 1.25 m; the derived values and the fit
  // results cleared. The modifications and the segment count stay.
  void Reset();
  void ApplyPitchRelations(int code);
  // Whether a module, tooth count and pressure angle can give a gear at
  // all: a finite module above 0, 1 to 9999 teeth, an angle between 0 and
  // 90 degrees (both left out). Modify refuses anything else with 32889.
  static bool InputsUsable(double module, int teeth, double pressureAngle);

  // Applies a change and solves the tooth. A refusal leaves the design as
  // it was (a pins measurement that misses the involute keeps the diameters
  // it has solved, as it always has) and carries the message to show.
  CEngineStatus Modify(int mode, double value1, double value2);
  CEngineStatus SolveGearTooth(int mode, double value1, double value2);
  CEngineStatus SolveRackTooth(int mode, double value1, double value2);

  // Appends the spans of one tooth (or gap) to the list, which the caller
  // has emptied. False, nothing appended, while the design is not valid.
  bool BuildProfile(CSpanObList& list);
  // Makes the half profile in the list (gap centre to tooth centre) a whole
  // tooth or gap. False for a gear whose list is empty.
  bool CompleteToothOrGap(CSpanObList& list);

  // The 344-byte record. Loading a short record throws the archive
  // exception and leaves the design as it was.
  void Serialize(CArchive& ar) override;

  // The involute point of the flank frame at roll t, with rb' = cos α · rp.
  C3dPoint InvolutePoint(double t) const;

 private:
  bool BuildGearProfile(CSpanObList& list);
  bool BuildRackProfile(CSpanObList& list);
  double RootFilletSearch(double tr, double phiB) const;
  double TipFilletSearch(double tr, double phiO) const;
  bool DerivedValuesFinite() const;
};

// Fills module, diametral pitch, circular pitch, pitch diameter and teeth
// from the two values that the code says were given.
void ResolvePitch(int code, double& module, double& diametralPitch, double& circularPitch,
                  double& pitchDiameter, int32_t& teeth);

// π/teeth; the other arguments are there for the callers and not used.
double HalfPitchAngle(double module, double pressureAngle, int teeth, double radius);
// Polar angle of the involute at the radius (0 inside the base circle).
double InvolutePolarAngle(double module, double pressureAngleDeg, int teeth, double radius);
inline double MmToInch(double x) { return x / kMmPerInch; }
inline double InchToMm(double x) { return x * kMmPerInch; }

// The involute flank as the profile builder samples it: n steps from roll
// ts to te, the last sample exactly at te.
void SampleInvoluteFlank(double rbPrime, double ts, double te, int n, CArray<C3dPoint>& points);

// Registers CGearDesigner with the geometry classes of its profile, and
// the engine's messages.
void RegisterGearEngineClasses();
void RegisterGearMessages();

}  // namespace zovor
