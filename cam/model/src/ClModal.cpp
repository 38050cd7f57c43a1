/*
 * Posts the modal settings: single values, switches, origins, allowances, compensation, rotary
 * axis and safe position. Three templates carry the records that differ only in type number, XML
 * name or target variable, which come from the derived class and the template argument.
 * PostSetVariables copies the fields into post variables or flags, where later records can read
 * them, as GOCIRC does with the arc tolerance. Switches go out as 2 for on and 1 for off.
 */
#include "model/ClModal.h"

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "post/PPVariables.h"

namespace {

double L(double v) { return CCLdata::ListLength(v); }
const char* OnOff(int on) { return on ? "ON" : "OFF"; }

}  // namespace

// ---------------------------------------------------------------------------
// One real value

template <class T, int TYPE>
const ClRecordShape& CClValueRecord<T, TYPE>::GetShape() {
  static const ClField archive[] = {FieldOf<&CClValueRecord::m_dValue>()};
  static const ClXml xml[] = {ClXml::V(T::kXmlName, archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// T::kVariable decides which post variable gets the value; the stored length goes out as it is,
// without the ListLength conversion of the listing.
template <class T, int TYPE>
int CClValueRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] { pp.SetPostVariable(T::kVariable, m_dValue); });
}

template <class T, int TYPE>
void CClValueRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), CString::Formatted("%.4f", L(m_dValue)));
}

// The template bodies exist only in this source file, so each record needs its explicit
// instantiation here; a new value record without one fails at link time.
template class CClValueRecord<CCL_Clearp, CLT_Clearp>;
template class CClValueRecord<CCL_Cldist, CLT_Cldist>;
template class CClValueRecord<CCL_Zsurf, CLT_Zsurf>;
template class CClValueRecord<CCL_Depth, CLT_Depth>;
template class CClValueRecord<CCL_Cutdepth, CLT_Cutdepth>;
template class CClValueRecord<CCL_Arctol, CLT_Arctol>;

IMPLEMENT_SERIAL(CCL_Clearp, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Cldist, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Zsurf, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Depth, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Cutdepth, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Arctol, CCLdata, 1)

namespace {
// Range of a run tolerance that replaces the record's own: above 0 and up to 1. A run tolerance of
// 0.05 wins over the record; 0 or 2.5 leaves the record's value in force.
bool OverridesArcTolerance(double t) { return t > 0.0 && t <= 1.0; }
}  // namespace

// Takes the place of the template's version so that a run tolerance in range goes ahead of
// m_dValue. GOCIRC reads PPV_ARCTOL to size its chords.
int CCL_Arctol::PostSetVariables(IClPostContext& pp) {
  const double t = pp.GetArcTolerance();
  return PostVariables(pp, kType, [&] { pp.SetPostVariable(PPV_ARCTOL, OverridesArcTolerance(t) ? t : m_dValue); });
}

// An inactive record leaves PPV_ARCTOL alone, even when the run has a tolerance in range.
void CCL_Arctol::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostStandard(pp, GetKeyword());
  // The run's tolerance holds whatever the macro did.
  const double t = pp.GetArcTolerance();
  if (OverridesArcTolerance(t)) pp.SetPostVariable(PPV_ARCTOL, t);
}

// ---------------------------------------------------------------------------
// On and off

template <class T, int TYPE>
const ClRecordShape& CClSwitchRecord<T, TYPE>::GetShape() {
  static const ClField archive[] = {FieldOf<&CClSwitchRecord::m_bOn>()};
  static const ClXml xml[] = {ClXml::V("OPT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

template <class T, int TYPE>
int CClSwitchRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  // Flags hold 2 for on and 1 for off, so m_bOn cannot be passed through as it stands.
  return CCLdata::PostVariables(pp, TYPE, [&] { pp.SetPostFlag(T::kFlag, m_bOn ? 2 : 1); });
}

template <class T, int TYPE>
void CClSwitchRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), OnOff(m_bOn));
}

// CCL_Vector is also created on the fly by GOCIRC, switched on before its chords and off after
// them.
template class CClSwitchRecord<CCL_Vector, CLT_Vector>;
template class CClSwitchRecord<CCL_Partsurf, CLT_Partsurf>;

IMPLEMENT_SERIAL(CCL_Vector, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Partsurf, CCLdata, 1)

// ---------------------------------------------------------------------------
// Origin and work shift

template <class T, int TYPE>
const ClRecordShape& CClOriginRecord<T, TYPE>::GetShape() {
  static const ClField archive[] = {FieldOf<&CClOriginRecord::m_nRegister>(), FieldOf<&CClOriginRecord::m_Point>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[1], 0, "X", "Y", "Z"), ClXml::V("REG", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Origin and work shift write the same four variables, so whichever is posted last determines
// them. The register number goes out as a real like the rest.
template <class T, int TYPE>
int CClOriginRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] {
    pp.SetPostVariable(PPV_ORIGINX, m_Point.x);
    pp.SetPostVariable(PPV_ORIGINY, m_Point.y);
    pp.SetPostVariable(PPV_ORIGINZ, m_Point.z);
    pp.SetPostVariable(PPV_TABLOFF, static_cast<double>(m_nRegister));
  });
}

template <class T, int TYPE>
void CClOriginRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE),
                        CString::Formatted("%d, X%.4f Y%.4f Z%.4f", m_nRegister, L(m_Point.x), L(m_Point.y),
                                           L(m_Point.z)));
}

template class CClOriginRecord<CCL_Origin, CLT_Origin>;
template class CClOriginRecord<CCL_Workshift, CLT_Workshift>;

IMPLEMENT_SERIAL(CCL_Origin, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Workshift, CCLdata, 1)

// ---------------------------------------------------------------------------
// Finishing allowances

IMPLEMENT_SERIAL(CCL_Fincut, CCLdata, 1)

const ClRecordShape& CCL_Fincut::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Fincut::m_dXY>(), FieldOf<&CCL_Fincut::m_dZ>()};
  static const ClXml xml[] = {ClXml::V("XY", archive[0]), ClXml::V("Z", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Fincut::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_FINCUT, m_dXY);
    pp.SetPostVariable(PPV_ZFINCUT, m_dZ);
  });
}

void CCL_Fincut::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("%.4f %.4f", L(m_dXY), L(m_dZ)));
}

// ---------------------------------------------------------------------------
// Cutter-radius compensation

IMPLEMENT_SERIAL(CCL_Cutcom, CCLdata, 1)

namespace {
CString CutcomNote(const CCLdata& r) {
  // The cast relies on this function being used in the CCL_Cutcom shape alone.
  const int side = static_cast<const CCL_Cutcom&>(r).m_nSide;
  return CString(side == 0 ? "OFF" : side == -1 ? "Left" : "Right");
}
}  // namespace

const ClRecordShape& CCL_Cutcom::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Cutcom::m_nSide>()};
  static const ClXml xml[] = {ClXml::V("CRC", archive[0]), ClXml::N("Note", &CutcomNote)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Cutcom::PostSetVariables(IClPostContext& pp) {
  // The side -1, 0 or 1 becomes 2 (left), 1 (off) or 3 (right).
  return PostVariables(pp, kType, [&] { pp.SetPostFlag(PPF_CUTCOM, m_nSide == 0 ? 1 : m_nSide == -1 ? 2 : 3); });
}

void CCL_Cutcom::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), m_nSide == 0 ? "OFF" : m_nSide == -1 ? "LEFT" : "RIGHT");
}

// ---------------------------------------------------------------------------
// Tool-length compensation

IMPLEMENT_SERIAL(CCL_Tlccom, CCLdata, 1)

namespace {
CString TlccomNote(const CCLdata& r) { return CString(OnOff(static_cast<const CCL_Tlccom&>(r).m_bOn)); }
}  // namespace

const ClRecordShape& CCL_Tlccom::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Tlccom::m_bOn>(), FieldOf<&CCL_Tlccom::m_dZ>()};
  // The Text entry has no field behind it; TlccomNote makes its words from m_bOn.
  static const ClXml xml[] = {ClXml::V("TLC", archive[0]), ClXml::N("Text", &TlccomNote),
                              ClXml::V("Z", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Posts the length compensation as a straight rapid move in Z: rapid flag 2, line code 1 and
// angles of 0, so nothing remains of a preceding arc's direction. Z is set alone, without
// SetPosition, and X and Y are not touched.
int CCL_Tlccom::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_TLCCOM, m_bOn ? 2 : 1);
    pp.SetPostFlag(PPF_RAPID, 2);
    pp.SetPostFlag(PPF_XYARC, 1);
    pp.SetPostVariable(PPV_Z, m_dZ);
    pp.SetPostVariable(PPV_STRANG, 0.0);
    pp.SetPostVariable(PPV_ENDANG, 0.0);
    pp.SetPostVariable(PPV_INCANG, 0.0);
  });
}

void CCL_Tlccom::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("%s, Z%.3f", OnOff(m_bOn), m_dZ));
}

// ---------------------------------------------------------------------------
// Rotary axis

IMPLEMENT_SERIAL(CCL_Rotaxis, CCLdata, 1)

const ClRecordShape& CCL_Rotaxis::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Rotaxis::m_nAxis>(), FieldOf<&CCL_Rotaxis::m_dAxis1>(),
                                    FieldOf<&CCL_Rotaxis::m_dAxis2>()};
  static const ClXml xml[] = {ClXml::V("ID", archive[0]), ClXml::V("AXIS1", archive[1]),
                              ClXml::V("AXIS2", archive[2])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Rotaxis::PostSetVariables(IClPostContext& pp) {
  // Only the axis variables: the saved positions and deltas stay those of
  // the last move.
  auto centre = [&](int mode, double x, double y, double z) {
    pp.SetPostFlag(PPF_ROTAXIS, mode);
    pp.SetPostVariable(PPV_RXCEN, x);
    pp.SetPostVariable(PPV_RYCEN, y);
    pp.SetPostVariable(PPV_RZCEN, z);
  };
  switch (m_nAxis) {
    // The centre is a point on the rotary axis, so the coordinate along that axis is 0 and the two
    // stored values fill the others in X, Y, Z order. Axis 'B' with 10 and -5 posts mode 3 and
    // centre (10, 0, -5).
    case 'A': centre(2, 0.0, m_dAxis1, m_dAxis2); break;
    case 'B': centre(3, m_dAxis1, 0.0, m_dAxis2); break;
    case 'C': centre(4, m_dAxis1, m_dAxis2, 0.0); break;
    // Any other value, 0 included, switches the axis off with flag 1 and leaves the centre
    // variables as they were.
    default: pp.SetPostFlag(PPF_ROTAXIS, 1); break;
  }
  // Done by hand because this method does not go through PostVariables.
  g_LastPostRecordType = kType;
  return kType;
}

void CCL_Rotaxis::ListLine(IClPostContext& pp) {
  CString axis("Rotary axis disabled");
  // m_nAxis is a character code, so the range test also keeps a stray number from being printed as
  // a letter.
  if (m_nAxis >= 'A' && m_nAxis <= 'C') axis.Format("\"%c\" axis enabled", static_cast<char>(m_nAxis));
  if (m_nAxis != 0)
    WriteListing(pp, GetKeyword(), CString::Formatted("%s, (Axis1%.4f Axis2%.4f)", axis.GetString(), m_dAxis1, m_dAxis2));
  else
    WriteListing(pp, GetKeyword(), axis);
}

// ---------------------------------------------------------------------------
// Safe position

IMPLEMENT_SERIAL(CCL_Safpos, CCLdata, 1)

namespace {
CString SafposNote(const CCLdata& r) { return ClTurretName(static_cast<const CCL_Safpos&>(r).m_nTurret); }
}  // namespace

const ClRecordShape& CCL_Safpos::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Safpos::m_nTurret>(), FieldOf<&CCL_Safpos::m_Point>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[1], 0, "X", "Y", "Z"), ClXml::V("TURRET", archive[0]),
                              ClXml::N("TURRETNAME", &SafposNote)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Safpos::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Slot 0 holds the position in force and the numbered slot the turret's own, from which GOHOME
    // sets slot 0 again when it changes to that turret.
    pp.SetSafePosition(m_Point, 0);
    pp.SetSafePosition(m_Point, m_nTurret);
  });
}

void CCL_Safpos::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("%s X%.4f Y%.4f Z%.4f", ClTurretName(m_nTurret).GetString(), L(m_Point.x),
                                  L(m_Point.y), L(m_Point.z)));
}

// ---------------------------------------------------------------------------

void RegisterClModalClasses() {
  // Records of the modal family come from the header's list; one missing there is not registered
  // by this call.
  CRuntimeClass::Register({
#define CL_FAMILY_MODAL(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
