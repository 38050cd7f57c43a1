/*
 * Solves a gear wheel or rack tooth from module, tooth count, pressure angle and an optional
 * measurement, and stores the design in an archive. Modify is the way in: it checks the inputs,
 * keeps a copy for rollback, hands over to SolveGearTooth or SolveRackTooth, and marks the design
 * valid once its derived numbers prove finite. The gear solver reduces each kind of input to one
 * angle, the tooth thickness on the base circle, and derives the other thicknesses and the largest
 * fillets from it. The profile builder relies on those members, so a solve has to come before a
 * build.
 */
#include "gears/GearDesigner.h"

#include <cmath>

#include "core/CArchive.h"
#include "core/StringTable.h"
#include "quadrel/GeomHelpers.h"

namespace zovor {

IMPLEMENT_SERIAL(CGearDesigner, CObject, 1)

namespace {

// The search and fillet tolerance of the design.
constexpr double kSearchTol = 0.00001;
// The bisection halves its step each round; past this many rounds the
// step is below any double's resolution and the search stops where it is.
constexpr int kMaxSearchRounds = 1100;

// A raw string, so the \n inside an entry stays a backslash and an n in the table text; each entry
// is a number followed by its quoted message.
constexpr const char kMessages[] = R"msg(32887 "The observed feature is too small, it does not touch the involute curve."
32888 "GearDesigner : Error 5, an unknown command changing addendum or dedendum.\nPlease report this error to support@tessaly.example"
32889 "GearDesigner : Error 6, the module, the number of teeth or the pressure angle is out of range, the gear cannot be calculated."
)msg";

// Roll parameter of the involute point at radius r (r ≥ rb).
double RollAt(double r, double rb) { return std::sqrt(r * r - rb * rb) / rb; }

// Infinity and NaN both fail, which catches an acos or asin argument out of range as well as a
// division by zero.
bool AllFinite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// The bisection of the fillet searches: the roll parameter runs over
// [tr, to]; rho(t) is the fillet radius tangent at t, err(t) how far its
// centre lies off the centre line.
template <class RHO, class ERR>
double FilletSearch(double tr, double to, RHO rho, ERR err) {
  // The first round lands in the middle of the range. With tr = 0 and to = 0.8 the step is 0.4 and
  // t = 0.4; a positive err then halves the step and tries 0.2, and a negative one after that
  // tries 0.3. This finds the zero only if err is negative below it and positive above it.
  double t = tr;
  double step = (to - tr) / 2.0;
  double direction = 1.0;
  double radius = 0.0;
  for (int round = 0; round < kMaxSearchRounds; ++round) {
    t += direction * step;
    // Halving alone would only creep towards an end, so a t within the tolerance of one is put
    // exactly on it, and the test below then stops the search.
    if (t > to - kSearchTol) t = to;
    if (t < tr + kSearchTol) t = tr;
    // Taken before the end test, so that a search that runs into tr or to returns the radius
    // belonging to that end.
    radius = rho(t);
    if (!(t > tr && t < to)) break;
    const double e = err(t);
    if (e > kSearchTol) {
      step /= 2.0;
      direction = -1.0;
    } else if (e < -kSearchTol) {
      step /= 2.0;
      direction = 1.0;
    } else {
      // Reached when the centre is on the line within the tolerance, and also when err is NaN,
      // since both comparisons are then false.
      break;
    }
  }
  return radius;
}

}  // namespace

// The function-local static adds the table on the first call only; later calls do nothing.
void RegisterGearMessages() {
  static const bool registered = static_cast<bool>(AppStringTable().AddResource(kMessages));
  (void)registered;
}

// Only the tooth count matters: half a pitch is π/teeth, about 0.2244 rad for 14 teeth.
double HalfPitchAngle(double /*module*/, double /*pressureAngle*/, int teeth, double /*radius*/) {
  return kTwoPi / teeth * 0.5;
}

// With t the roll parameter, the angle equals t − atan(t). At 20 degrees on the pitch circle t =
// tan 20° = 0.3640, which gives 0.0149 rad. A radius inside the base circle, where there is no
// involute, gives 0.
double InvolutePolarAngle(double module, double pressureAngleDeg, int teeth, double radius) {
  if (radius <= 0.0) return 0.0;
  const double rb = std::cos(pressureAngleDeg * kDegToRad) * teeth * module * 0.5;
  if (radius < rb) return 0.0;
  const double t = RollAt(radius, rb);
  return std::atan2(rb * (std::sin(t) + t * std::sin(t - kHalfPi)),
                    rb * (std::cos(t) + t * std::cos(t - kHalfPi)));
}

void ResolvePitch(int code, double& module, double& diametralPitch, double& circularPitch,
                  double& pitchDiameter, int32_t& teeth) {
  // A circular pitch is turned into a module first, so the switch needs no cases of its own for
  // it.
  if (code & kGivenCircularPitch) {
    module = circularPitch / kPi;
    code = (code & ~kGivenCircularPitch) | kGivenModule;
  }
  const double dpMm = diametralPitch / kMmPerInch;
  switch (code) {
    case kGivenModule | kGivenPitchDiameter:
      // The tooth count must be whole, so the diameter is moved to fit it: module 2 with diameter
      // 29.7 gives 14.85, hence 15 teeth and a diameter of 30.
      teeth = RoundToInt(pitchDiameter / module);
      pitchDiameter = teeth * module;
      circularPitch = kPi * pitchDiameter / teeth;
      diametralPitch = kMmPerInch * kPi / circularPitch;
      break;
    case kGivenDiametralPitch | kGivenPitchDiameter:
      teeth = RoundToInt(pitchDiameter * dpMm);
      pitchDiameter = teeth / dpMm;
      circularPitch = kPi * pitchDiameter / teeth;
      module = pitchDiameter / teeth;
      break;
    case kGivenModule | kGivenTeeth:
      pitchDiameter = teeth * module;
      circularPitch = kPi * pitchDiameter / teeth;
      diametralPitch = kMmPerInch * kPi / circularPitch;
      break;
    case kGivenDiametralPitch | kGivenTeeth:
      pitchDiameter = teeth / dpMm;
      circularPitch = kPi * pitchDiameter / teeth;
      module = pitchDiameter / teeth;
      break;
    case kGivenPitchDiameter | kGivenTeeth:
      diametralPitch = kMmPerInch * teeth / pitchDiameter;
      circularPitch = kPi * pitchDiameter / teeth;
      module = pitchDiameter / teeth;
      break;
    default:  // an incomplete pair: nothing changes
      break;
  }
}

// For units other than 1 the module comes out of the diametral pitch: 8 per inch with 14 teeth
// gives a pitch diameter of 44.45 mm and a module of 3.175.
void CGearDesigner::SetDefaults(int units) {
  m_Valid = 0;
  m_PressureAngle = 20.0;
  m_GearType = kGearWheel;
  m_External = 1;
  m_ShowTooth = 1;
  m_Teeth = 14;
  if (units == 1)
    m_Module = 1.0;
  else
    m_DiametralPitch = 8.0;
  m_Addendum = 1.0;
  m_Dedendum = 1.25;
  // Has to run before Reset, which takes addendum and dedendum from the module. Reset also clears
  // the pitch diameter found here; the next solve sets it again.
  ApplyPitchRelations(units == 1 ? (kGivenModule | kGivenTeeth) : (kGivenDiametralPitch | kGivenTeeth));
  Reset();
  m_TipFillet = 0.0;
  m_TipRelief = 0.0;
  m_RootFillet = 0.0;
  m_ReliefDistance = 0.0;
  m_FirstAngle = 0.0;
  m_Reserved1 = 1;
  m_ArcSegments = 20;
}

// Clears results only. Module, tooth count, pressure angle and the requested fillets and relief
// stay, while addendum and dedendum return to 1 and 1.25 modules.
void CGearDesigner::Reset() {
  m_Valid = 0;
  m_Addendum = m_Module;
  m_Dedendum = 1.25 * m_Module;
  m_PitchDiameter = m_BaseDiameter = m_TipDiameter = m_RootDiameter = 0.0;
  for (int i = 0; i < 4; ++i) {
    m_ArcThickness[i] = m_ChordThickness[i] = m_AngularThickness[i] = 0.0;
    m_FitError[i] = 0.0;
  }
  m_MaxTipFillet = m_MaxRootFillet = 0.0;
  m_ObservedPitchAngle = m_NominalPitchAngle = 0.0;
  m_TipRoll = m_RootRoll = m_Reserved2 = m_TipPolarAngle = 0.0;
}

void CGearDesigner::ApplyPitchRelations(int code) {
  ResolvePitch(code, m_Module, m_DiametralPitch, m_CircularPitch, m_PitchDiameter, m_Teeth);
}

// Reads m_PitchDiameter, so that must be set first. Since cos(t − π/2) = sin t and sin(t − π/2) =
// −cos t, this is the usual involute, starting at (base radius, 0) for t = 0.
C3dPoint CGearDesigner::InvolutePoint(double t) const {
  const double rbPrime = std::cos(m_PressureAngle * kDegToRad) * m_PitchDiameter / 2.0;
  return C3dPoint(rbPrime * (std::cos(t) + t * std::cos(t - kHalfPi)),
                  rbPrime * (std::sin(t) + t * std::sin(t - kHalfPi)), 0.0);
}

bool CGearDesigner::DerivedValuesFinite() const {
  const double scalars[] = {m_Addendum,       m_Dedendum,      m_PitchDiameter,      m_BaseDiameter,
                            m_TipDiameter,    m_RootDiameter,  m_MaxTipFillet,       m_MaxRootFillet,
                            m_TipRoll,        m_RootRoll,      m_TipPolarAngle,      m_ObservedPitchAngle,
                            m_NominalPitchAngle};
  return AllFinite(scalars, std::size(scalars)) && AllFinite(m_ArcThickness, 4) &&
         AllFinite(m_ChordThickness, 4) && AllFinite(m_AngularThickness, 4);
}

// The angle limits are exclusive because 90 degrees would make the base radius 0 and 0 degrees
// would make the rack's tangent 0, and both are divided by. A NaN angle fails the comparisons too.
bool CGearDesigner::InputsUsable(double module, int teeth, double pressureAngle) {
  return std::isfinite(module) && module > 0.0 && teeth >= 1 && teeth <= 9999 && pressureAngle > 0.0 &&
         pressureAngle < 90.0;
}

CEngineStatus CGearDesigner::Modify(int mode, double value1, double value2) {
  if (mode < kModifyNominal || mode > kModifyThickness) return CEngineStatus::Failure(IDS_GEAR_UNKNOWN_CHANGE);
  // A zero or runaway module, tooth count or pressure angle (or a
  // measurement no tooth can have) used to give a design of infinities and
  // NaNs that every later step drew and saved; it is refused instead.
  const UINT refusal = mode >= kModifySpan ? IDS_GEAR_FEATURE_TOO_SMALL : IDS_GEAR_OUT_OF_RANGE;
  if (!InputsUsable(m_Module, m_Teeth, m_PressureAngle)) return CEngineStatus::Failure(refusal);
  if (mode == kModifyThickness && m_GearType == kGearWheel) {
    // Worked out from teeth and module because m_PitchDiameter may still be 0 after a Reset.
    const double rb = std::cos(m_PressureAngle * kDegToRad) * m_Teeth * m_Module / 2.0;
    // value2 is the radius of the measurement and value1 the chord there. The radius must reach
    // the base circle for a roll parameter to exist, and a chord cannot exceed the diameter, which
    // keeps the asin argument at 1 or less. Written as a negation so that NaN is refused as well.
    if (!(value2 >= rb && value1 <= 2.0 * value2)) return CEngineStatus::Failure(refusal);
  }

  // Taken before addendum or dedendum is overwritten, so that a rollback restores those inputs
  // too.
  const CGearDesigner before(*this);
  if (mode == kModifyAddendum) m_Addendum = value1;
  if (mode == kModifyDedendum) m_Dedendum = value1;
  CEngineStatus status = m_GearType == kGearWheel ? SolveGearTooth(mode, value1, value2)
                                                  : SolveRackTooth(mode, value1, value2);
  if (status.Failed()) {
    // The pins refusal keeps the diameters it solved first; the design's
    // inputs are as they were in any case.
    if (status.GetMessageId() != IDS_GEAR_FEATURE_TOO_SMALL) *this = before;
    return status;
  }
  if (!DerivedValuesFinite()) {
    *this = before;
    return CEngineStatus::Failure(refusal);
  }
  m_Valid = 1;
  return status;
}

CEngineStatus CGearDesigner::SolveGearTooth(int mode, double value1, double value2) {
  const double alpha = m_PressureAngle * kDegToRad;
  const double cosAlpha = std::cos(alpha);
  const double z = m_Teeth;
  // For module 1, 14 teeth, 20 degrees and default addendum and dedendum: pitch 14, tip 16, base
  // 13.156, root 11.5.
  m_PitchDiameter = z * m_Module;
  m_TipDiameter = m_PitchDiameter + 2.0 * m_Addendum;
  m_BaseDiameter = cosAlpha * m_PitchDiameter;
  m_RootDiameter = m_PitchDiameter - 2.0 * m_Dedendum;
  const double rb = m_BaseDiameter / 2.0, ro = m_TipDiameter / 2.0, rp = m_PitchDiameter / 2.0,
               rr = m_RootDiameter / 2.0;
  const double rbPrime = cosAlpha * rp;
  // Valid from the base circle outwards; a smaller radius gives NaN, which is why the root is
  // treated separately below.
  auto polarAngle = [&](double r) {
    const C3dPoint p = InvolutePoint(RollAt(r, rb));
    return std::atan2(p.y, p.x);
  };
  m_TipRoll = RollAt(ro, rb);
  const double thetaP = polarAngle(rp);
  m_TipPolarAngle = polarAngle(ro);
  const double thetaO = m_TipPolarAngle;
  if (mode < kModifyNominal || mode > kModifyThickness) return CEngineStatus::Failure(IDS_GEAR_UNKNOWN_CHANGE);

  double phiP = 0.0, phiB = 0.0, phiO = 0.0;
  switch (mode) {
    case kModifySpan:
      // value1 is the number of teeth spanned and value2 the length over them. That length is
      // value1 − 1 base pitches plus one base thickness, so the pitches are taken off as angles.
      // In the example above, 4.624 over 2 teeth gives 0.7030 − 0.4488 = 0.2542 rad.
      phiB = (1.0 - value1) * kTwoPi / z + 2.0 * value2 / m_BaseDiameter;
      break;
    case kModifyPins: {
      const double s = m_External ? 1.0 : -1.0;
      const double measured = value1, pin = value2;
      double dc = measured - s * pin;
      // With an odd tooth count no gap lies straight opposite another, so the measured distance is
      // a chord shorter than the diameter through the pin centres.
      if (m_Teeth % 2 != 0) dc /= std::cos(kPi / (2.0 * z));
      // The pin centres must lie outside the base circle, or the acos below has no solution.
      if (!(m_BaseDiameter < dc)) return CEngineStatus::Failure(IDS_GEAR_FEATURE_TOO_SMALL);
      const double alphaC = std::acos(m_BaseDiameter / dc);
      // The pin touches the flank along a tangent to the base circle, so the contact's roll length
      // is that of the pin centre less the pin radius, or plus it for an internal gear. RollAt
      // then turns the contact radius back into the roll parameter.
      const double beta = std::atan2(rbPrime * std::tan(alphaC) - s * pin / 2.0, rb);
      const double t = RollAt(rb / std::cos(beta), rb);
      phiB = m_External ? kTwoPi / z - 2.0 * (alphaC - t) : kTwoPi / z - 2.0 * (t - alphaC);
      break;
    }
    case kModifyThickness:
      // The chord gives the thickness angle at its own radius; twice the involute's polar angle
      // there carries it down to the base circle.
      phiB = 2.0 * std::asin(value1 / (2.0 * value2)) + 2.0 * polarAngle(value2);
      break;
    default:  // nominal, addendum, dedendum
      // Half the circular pitch as an angle. In the example phiP = 0.2244, phiB = 0.2542 and phiO
      // = 0.0808: the tooth narrows outwards by twice the polar angle.
      phiP = kPi * m_Module / m_PitchDiameter;
      phiB = phiP + 2.0 * thetaP;
      phiO = phiB - 2.0 * thetaO;
      break;
  }
  if (mode >= kModifySpan) {
    phiO = phiB - 2.0 * thetaO;
    phiP = phiB - 2.0 * thetaP;
  }
  m_ObservedPitchAngle = phiP;
  m_NominalPitchAngle = kPi * m_Module / m_PitchDiameter;

  // With the root at or below the base circle the flanks run radially there, so the root keeps the
  // base angle and the roll starts at 0.
  double phiR = phiB;
  m_RootRoll = 0.0;
  if (m_BaseDiameter < m_RootDiameter) {
    m_RootRoll = RollAt(rr, rb);
    phiR = phiB - 2.0 * polarAngle(rr);
  }
  // The index order is pitch, base, tip, root in all three thickness arrays. The profile builder
  // and Serialize pick entries by these positions.
  const double phi[4] = {phiP, phiB, phiO, phiR};
  const double radii[4] = {rp, rb, ro, rr};
  for (int i = 0; i < 4; ++i) {
    m_AngularThickness[i] = phi[i];
    m_ArcThickness[i] = radii[i] * phi[i];
    m_ChordThickness[i] = 2.0 * radii[i] * std::sin(phi[i] / 2.0);
  }

  // Root fillet: the closed form while the flanks run radially below the
  // base circle and the circle stays there, else the search on the involute.
  double rootFillet = 0.0;
  bool search = m_RootDiameter > m_BaseDiameter;
  if (m_RootDiameter <= m_BaseDiameter) {
    // g is half the gap angle. A circle on the gap's centre line that touches the root circle and
    // a radial flank has radius rr·sin g / (1 − sin g), which this equals. In the example g =
    // 0.0973 and the radius is 0.619, less than the 0.828 between root and base circle, so no
    // search follows.
    const double g = (kTwoPi / z - phiR) / 2.0;
    const double c = std::cos((g + kHalfPi) / 2.0);
    rootFillet = (rr / 2.0) * std::sin(g) / (c * c);
    if (rootFillet > (m_BaseDiameter - m_RootDiameter) / 2.0) search = true;
  }
  if (search) rootFillet = RootFilletSearch(m_RootRoll, phiB);
  // Only negatives become 0; a NaN passes through and is caught by DerivedValuesFinite.
  m_MaxRootFillet = rootFillet < 0.0 ? 0.0 : rootFillet;
  const double tipFillet = TipFilletSearch(m_RootRoll, phiO);
  m_MaxTipFillet = tipFillet < 0.0 ? 0.0 : tipFillet;
  return CEngineStatus();
}

double CGearDesigner::RootFilletSearch(double tr, double phiB) const {
  const double rb = m_BaseDiameter / 2.0, rr = m_RootDiameter / 2.0;
  const double halfGap = (kTwoPi / m_Teeth - phiB) / 2.0;
  // The centre lies on the base tangent at t·rb + rho from its foot and at rr + rho from the
  // origin; equating the two by Pythagoras gives this radius. It is 0 where the flank meets the
  // root circle.
  auto rho = [&](double t) { return (rb * rb + t * t * rb * rb - rr * rr) / (2.0 * (rr - t * rb)); };
  auto err = [&](double t) { return std::acos(rb / (rr + rho(t))) - halfGap - t; };
  return FilletSearch(tr, m_TipRoll, rho, err);
}

double CGearDesigner::TipFilletSearch(double tr, double phiO) const {
  const double rb = m_BaseDiameter / 2.0, ro = m_TipDiameter / 2.0;
  // The same relation inside the tooth, with the centre at t·rb − rho along the tangent and ro −
  // rho from the origin.
  auto rho = [&](double t) { return (rb * rb + t * t * rb * rb - ro * ro) / (2.0 * (t * rb - ro)); };
  // The tip's polar angle plus half the tip thickness is the tooth's centre line, so
  // m_TipPolarAngle must be set before the search.
  auto err = [&](double t) { return std::acos(rb / (ro - rho(t))) + m_TipPolarAngle + phiO / 2.0 - t; };
  return FilletSearch(tr, m_TipRoll, rho, err);
}

CEngineStatus CGearDesigner::SolveRackTooth(int mode, double value1, double value2) {
  const double alpha = m_PressureAngle * kDegToRad;
  const double tanAlpha = std::tan(alpha);
  m_RootDiameter = 0.0;
  // For a rack the diameter members hold heights above the root line: the pitch line at the
  // dedendum, the tip at dedendum plus addendum.
  m_PitchDiameter = m_Dedendum;
  m_TipDiameter = m_Dedendum + m_Addendum;
  m_BaseDiameter = 0.0;

  double sp = 0.0, sr = 0.0;
  switch (mode) {
    case kModifyPins: {
      const double measured = value1, pin = value2;
      const double x = (m_Module * kPi - 2.0 * pin / std::cos(alpha)) / 2.0;
      sp = 2.0 * ((measured - m_Dedendum) * tanAlpha + x);
      sr = 2.0 * (x + measured * tanAlpha);
      break;
    }
    case kModifyThickness: {
      const double s = value1, h = value2;
      // value1 is the thickness at height value2 above the root. Both flanks lean by the pressure
      // angle, so the tooth widens by 2·tanAlpha for each unit down.
      sp = s + 2.0 * (h - m_Dedendum) * tanAlpha;
      sr = s + 2.0 * h * tanAlpha;
      break;
    }
    default:  // nominal, addendum, dedendum, and a span that means nothing here
      sp = m_Module * kPi / 2.0;
      sr = sp + 2.0 * m_Dedendum * tanAlpha;
      break;
  }
  const double so = sp - 2.0 * m_Addendum * tanAlpha;
  // Same index order as for the gear; a rack has no base circle, so the second entry repeats the
  // root thickness.
  const double straight[4] = {sp, sr, so, sr};
  for (int i = 0; i < 4; ++i) m_ChordThickness[i] = m_ArcThickness[i] = straight[i];

  m_MaxRootFillet = m_MaxTipFillet = 0.0;
  if (alpha != kHalfPi) {
    const double h = (m_Module * kPi - sr) / 2.0;
    const double g = (sr - so) / 2.0;
    const double c = std::cos(alpha), q = 1.0 - std::sin(alpha), sinAlpha = std::sin(alpha);
    auto fit = [&](double half) {
      // The largest radius whose contact on the flat reaches the middle of the gap or tip. With
      // module 1 and 20 degrees the root half gap is 0.330, giving 0.472.
      double rho = c * half / q;
      // The left side is the contact's distance along the flank, and g / sinAlpha is the flank's
      // length. A larger circle would touch beyond the flank's end, so the radius is cut to the
      // one that touches exactly there.
      if ((rho - half / c) / tanAlpha > g / sinAlpha) rho = g * c / (q * sinAlpha);
      return std::fabs(rho);
    };
    m_MaxRootFillet = fit(h);
    m_MaxTipFillet = fit(so / 2.0);
  }
  return CEngineStatus();
}

void CGearDesigner::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The order and types written here are the record's format; a change must be mirrored in the
    // reading branch below.
    ar << static_cast<uint32_t>(0) << m_Valid << m_Reserved1 << m_PressureAngle << m_Addendum << m_Dedendum
       << m_Module << m_DiametralPitch << m_CircularPitch << m_GearType << m_External << m_ShowTooth << m_Teeth
       << m_PitchDiameter << m_BaseDiameter << m_TipDiameter << m_RootDiameter;
    for (double v : m_ArcThickness) ar << v;
    for (double v : m_ChordThickness) ar << v;
    ar << m_MaxTipFillet << m_MaxRootFillet;
    for (double v : m_AngularThickness) ar << v;
    ar << m_TipRoll << m_RootRoll << m_Reserved2 << m_TipPolarAngle << m_ArcSegments << m_TipFillet
       << m_TipRelief << m_RootFillet << m_ReliefDistance << m_Reserved3[0] << m_Reserved3[1] << m_FirstAngle;
    for (double v : m_FitError) ar << v;
    return;
  }
  // Read into a copy, so that a record cut short leaves the design alone.
  CGearDesigner d(*this);
  uint32_t version = 0;  // read and not checked
  ar >> version >> d.m_Valid >> d.m_Reserved1 >> d.m_PressureAngle >> d.m_Addendum >> d.m_Dedendum >>
      d.m_Module >> d.m_DiametralPitch >> d.m_CircularPitch >> d.m_GearType >> d.m_External >> d.m_ShowTooth >>
      d.m_Teeth >> d.m_PitchDiameter >> d.m_BaseDiameter >> d.m_TipDiameter >> d.m_RootDiameter;
  for (double& v : d.m_ArcThickness) ar >> v;
  for (double& v : d.m_ChordThickness) ar >> v;
  ar >> d.m_MaxTipFillet >> d.m_MaxRootFillet;
  for (double& v : d.m_AngularThickness) ar >> v;
  ar >> d.m_TipRoll >> d.m_RootRoll >> d.m_Reserved2 >> d.m_TipPolarAngle >> d.m_ArcSegments >> d.m_TipFillet >>
      d.m_TipRelief >> d.m_RootFillet >> d.m_ReliefDistance >> d.m_Reserved3[0] >> d.m_Reserved3[1] >>
      d.m_FirstAngle;
  for (double& v : d.m_FitError) ar >> v;
  // The observed and nominal pitch angles are not in the record: a valid
  // gear takes them from its stored thickness, a rack keeps 0.
  const bool validGear = d.m_Valid && d.m_GearType == kGearWheel;
  // The first angular thickness is the pitch-circle angle the solver stored as the observed one,
  // so nothing is lost. Testing validity first also avoids dividing by the zero pitch diameter of
  // an unsolved design.
  d.m_ObservedPitchAngle = validGear ? d.m_AngularThickness[0] : 0.0;
  d.m_NominalPitchAngle = validGear ? kPi * d.m_Module / d.m_PitchDiameter : 0.0;
  *this = d;
}

// Covers the geometry classes as well; the message table is separate and needs
// RegisterGearMessages.
void RegisterGearEngineClasses() {
  RegisterGeometryClasses();
  CRuntimeClass::Register(RUNTIME_CLASS(CGearDesigner));
}

}  // namespace zovor
