/*
 * Turns the setup part of a cutter-location program (units, machine type, billet, chuck, part
 * catcher, tailstock, bar feed, wire guides) into post variables and flags, listing text and XML.
 * Each record describes its fields once in a static shape, and hooks such as AfterXmlRead repair
 * what the tables cannot express. Posting hands values to the post context unscaled, while several
 * listing lines pass lengths through a conversion first. Some results outlive the record: the
 * units record sets the global listing factors, the billet sets a global rectangle, and the
 * machine type flag is read back when a tool is posted.
 */
#include "model/ClSetup.h"

#include "core/CArchive.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "sornex/XMLio.h"

// Holds the billet most recently built from two corners or read from XML. Posting and listing do
// not use it; they take the corners from the record itself.
C3dRect g_BilletRect;

namespace {

// For listing text only. Values sent to the post context must not go through it.
double L(double v) { return CCLdata::ListLength(v); }

// A units value as text ("MM", "INCH") or as a whole number; a number other
// than 0 or 1 gives 0. Text that is neither leaves the value.
void ReadUnitsValue(CXmlVariableSet& vars, const char* name, int& units) {
  CString text;
  // A missing variable returns with units untouched, so a caller can chain calls for several names
  // and the last one that is present and readable wins.
  if (!vars.GetString(name, text)) return;
  text.Trim();
  if (text.CompareNoCase("INCH") == 0) {
    units = 1;
  } else if (text.CompareNoCase("MM") == 0) {
    units = 0;
  } else {
    bool ok = false;
    const int value = textnum::ToInt(text.str(), &ok);
    if (ok) units = value == 0 || value == 1 ? value : 0;
  }
}

// Output in millimetres (false) or inches (true).
void SetOutputUnits(IClPostContext& pp, bool inch) {
  // Scale factors, number format and flag change together so that they cannot disagree. The two
  // selectors count differently: inch is 1 for the format but 2 for PPF_UNITS, and millimetres are
  // 0 and 1.
  pp.SetPostVariable(PPV_UCONVERT, inch ? CCL_Units::kInchPerMm : 1.0);
  pp.SetPostVariable(PPV_SCONVERT, inch ? CCL_Units::kFeetPerMetre : 1.0);
  pp.SetFormatSelector(inch ? 1 : 0);
  pp.SetPostFlag(PPF_UNITS, inch ? 2 : 1);
}

}  // namespace

// ---------------------------------------------------------------------------
// Units

IMPLEMENT_SERIAL(CCL_Units, CCLdata, 1)

namespace {
CString UnitsText(const CCLdata& r) {
  // The shape table hands over the base type. The cast holds because this function is listed only
  // in the shape of CCL_Units.
  const int units = static_cast<const CCL_Units&>(r).m_nUnits;
  return CString(units == 0 ? "MM" : units == 1 ? "INCH" : "UNKNOWN");
}
}  // namespace

// The tables are function statics, built on the first call and shared by all records of the class.
// The XML entry is a text function, not a field, so reading depends on AfterXmlRead to recover
// m_nUnits.
const ClRecordShape& CCL_Units::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Units::m_nUnits>()};
  static const ClXml xml[] = {ClXml::N("UNITS", &UnitsText)};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Overwrites m_nUnits whatever was there before. If no variable can be read it becomes -1, which
// is written as "UNKNOWN" and listed as "USER DEFINED".
void CCL_Units::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  // "UNITS" comes back as the text it is written as; older files give the
  // units as a number under "UNITS" or "OPT", or as text under "TXT".
  int units = -1;
  CString text;
  if (vars.GetString("TXT", text)) {
    text.Trim();
    if (text.CompareNoCase("INCH") == 0) units = 1;
    else if (text.CompareNoCase("MM") == 0) units = 0;
  }
  // The order sets the priority: OPT beats UNITS, and UNITS beats TXT. With TXT "INCH", no UNITS
  // and OPT "0", units goes from 1 to 0 and the record ends in millimetres.
  ReadUnitsValue(vars, "UNITS", units);
  ReadUnitsValue(vars, "OPT", units);
  m_nUnits = units;
}

int CCL_Units::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    const bool inchUnits = m_nUnits == 1;
    // The listing follows the units of the program, whatever output units are chosen below.
    g_ListLengthFactor = inchUnits ? kInchPerMm : 1.0;
    g_ListSpeedFactor = inchUnits ? kFeetPerMetre : 1.0;
    // Must come before the switch, which may replace the flag. An inch program with output units 1
    // sets 2 here and then 1 in SetOutputUnits, while its listing factors stay at inch.
    if (inchUnits) pp.SetPostFlag(PPF_UNITS, 2);
    // The definition's units first; the program's only when it outputs as
    // the program does.
    switch (pp.GetPostOutputUnits()) {
      case 0:
        // Here the program decides. Units 1 gives inch output; -1, 0 and 2 give millimetres; a
        // value outside that range, such as 5, leaves factors and format as they are.
        if (inchUnits) SetOutputUnits(pp, true);
        else if (m_nUnits >= -1 && m_nUnits <= 2) SetOutputUnits(pp, false);
        break;
      case 1: SetOutputUnits(pp, false); break;
      case 2: SetOutputUnits(pp, true); break;
      default: break;
    }
  });
}

void CCL_Units::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), m_nUnits == 1 ? "INCH" : m_nUnits == 0 ? "MM" : "USER DEFINED");
}

// ---------------------------------------------------------------------------
// Machine type

IMPLEMENT_SERIAL(CCL_MachineType, CCLdata, 1)

const ClRecordShape& CCL_MachineType::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_MachineType::m_nMachineType>()};
  static const ClXml xml[] = {ClXml::V("TYPE", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// CCL_Tool reads this flag when it posts or lists, to choose between milling and turning
// dimensions, so the machine type has to be posted ahead of the tools.
int CCL_MachineType::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] { pp.SetPostFlag(PPF_MACHINETYPE, m_nMachineType); });
}

void CCL_MachineType::ListLine(IClPostContext& pp) {
  static const char* const kNames[] = {"Milling machine", "Lathe or turning machine", "Wire EDM machine"};
  // Codes count from 1 and the array from 0, so 2 picks kNames[1], the lathe. The range test must
  // come first: 0 or 4 would index outside the array and gives "Unknown" instead.
  const char* name = m_nMachineType >= 1 && m_nMachineType <= 3 ? kNames[m_nMachineType - 1] : "Unknown";
  WriteListing(pp, GetKeyword(), CString::Formatted("%d (%s)", m_nMachineType, name));
}

// ---------------------------------------------------------------------------
// Billet

IMPLEMENT_SERIAL(CCL_Billet, CCLdata, 1)

CCL_Billet::CCL_Billet(const C3dPoint& first, const C3dPoint& second)
    : CClRecord(kValues), m_ptMin(first), m_ptMax(second) {
  // The points are taken as passed, with no sorting per axis, so the caller has to give the lower
  // corner first for the minimum and maximum to hold.
  g_BilletRect = C3dRect(first, second);
}

const ClRecordShape& CCL_Billet::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Billet::m_ptMin>(), FieldOf<&CCL_Billet::m_ptMax>()};
  static const ClXml xml[] = {CL_XML_XYZ(archive[0], 0, "XS", "YS", "ZS"), CL_XML_XYZ(archive[1], 0, "XE", "YE", "ZE")};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Reading XML fills the corners without the two-point constructor, so the global rectangle has to
// be refreshed here.
void CCL_Billet::AfterXmlRead(CXmlVariableSet&, const CString&) { g_BilletRect = C3dRect(m_ptMin, m_ptMax); }

int CCL_Billet::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_BILLETXMIN, m_ptMin.x);
    pp.SetPostVariable(PPV_BILLETYMIN, m_ptMin.y);
    pp.SetPostVariable(PPV_BILLETZMIN, m_ptMin.z);
    pp.SetPostVariable(PPV_BILLETXMAX, m_ptMax.x);
    pp.SetPostVariable(PPV_BILLETYMAX, m_ptMax.y);
    pp.SetPostVariable(PPV_BILLETZMAX, m_ptMax.z);
  });
}

void CCL_Billet::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(),
               CString::Formatted("X%.4f Y%.4f Z%.4f, X%.4f Y%.4f Z%.4f", L(m_ptMin.x), L(m_ptMin.y), L(m_ptMin.z),
                                  L(m_ptMax.x), L(m_ptMax.y), L(m_ptMax.z)));
}

// ---------------------------------------------------------------------------
// Chuck and part catcher

template <class T, int TYPE>
const ClRecordShape& CClOpenRecord<T, TYPE>::GetShape() {
  static const ClField archive[] = {FieldOf<&CClOpenRecord::m_bOpen>()};
  static const ClXml xml[] = {ClXml::V("OPT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

template <class T, int TYPE>
int CClOpenRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  // The derived class supplies kFlag, so one body serves both records. The flag is 2 for open and
  // 1 for closed, never 0.
  return CCLdata::PostVariables(pp, TYPE, [&] { pp.SetPostFlag(T::kFlag, m_bOpen ? 2 : 1); });
}

template <class T, int TYPE>
void CClOpenRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), m_bOpen ? "Open" : "Close");
}

// The member bodies are defined in this source file, so they must be instantiated here for other
// sources to link to them. Another open/close record type needs its own line.
template class CClOpenRecord<CCL_Chuck, CLT_Chuck>;
template class CClOpenRecord<CCL_PartCatcher, CLT_PartCatcher>;

IMPLEMENT_SERIAL(CCL_Chuck, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_PartCatcher, CCLdata, 1)

// ---------------------------------------------------------------------------
// Tailstock

IMPLEMENT_SERIAL(CCL_Tailstock, CCLdata, 1)

const ClRecordShape& CCL_Tailstock::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Tailstock::m_bForward>(), FieldOf<&CCL_Tailstock::m_dValue>()};
  // "OPT" is written by WriteXml as text carrying the flag; read as the flag.
  static const ClXml xml[] = {ClXml::V("OPT", archive[0]), ClXml::V("VALUE", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Written by hand because OPT carries a word and the flag in one variable, which the shape table
// would write as a plain value.
BOOL CCL_Tailstock::WriteXml(XML* doc, XMLElement* parent) {
  XMLElement* el = XMLio::NewElement(doc, parent, GetKeyword(), nullptr);
  if (!el) return FALSE;
  XMLio::NewVariable(doc, el, "OPT", m_bForward ? "Forward" : "Retract", m_bForward);
  // The narrowing to float leaves about seven significant digits in the XML.
  return XMLio::NewVariable(doc, el, "VALUE", static_cast<float>(m_dValue), 0) != nullptr;
}

int CCL_Tailstock::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_TAILSTOCK, m_bForward ? 2 : 1);
    pp.SetPostVariable(PPV_TAILSTOCK, m_dValue);
  });
}

void CCL_Tailstock::ListLine(IClPostContext& pp) {
  // Lists the direction alone; m_dValue reaches the post but not the listing.
  WriteListing(pp, GetKeyword(), m_bForward ? "Forward" : "Retract");
}

// ---------------------------------------------------------------------------
// Bar feed

IMPLEMENT_SERIAL(CCL_Barfeed, CCLdata, 1)

const ClRecordShape& CCL_Barfeed::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Barfeed::m_dDistance>()};
  static const ClXml xml[] = {ClXml::V("D", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Barfeed::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // The record has no off state: posting it sets the flag to 2 whatever the distance, even 0.
    pp.SetPostFlag(PPF_BARFEED, 2);
    pp.SetVariableFromOutput(PPV_BARFEED, m_dDistance);
  });
}

void CCL_Barfeed::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("%.3f", L(m_dDistance)));
}

// ---------------------------------------------------------------------------
// Wire guides

IMPLEMENT_SERIAL(CCL_WireGuides, CCLdata, 1)

const ClRecordShape& CCL_WireGuides::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_WireGuides::m_dThickness>(), FieldOf<&CCL_WireGuides::m_dXYGuide>(),
                                    FieldOf<&CCL_WireGuides::m_dUVGuide>(), FieldOf<&CCL_WireGuides::m_nGuideFlag>()};
  // The XML table is empty, so the four fields are described for the archive only.
  static const ClRecordShape shape{archive, {}};
  return shape;
}

// The qualified call goes straight to CCLdata and passes over any override in a class between.
// ReadXml does the same, so the two directions stay matched.
BOOL CCL_WireGuides::WriteXml(XML* doc, XMLElement* parent) { return CCLdata::WriteXml(doc, parent); }

BOOL CCL_WireGuides::ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) {
  return CCLdata::ReadXml(doc, element, list, exchange);
}

// The three outputs are written even when the result is false. Callers must test the result before
// using the heights; the thickness takes no part in the test.
bool CCL_WireGuides::GetGuides(double& thickness, double& xyGuide, double& uvGuide) const {
  thickness = m_dThickness;
  xyGuide = m_dXYGuide;
  uvGuide = m_dUVGuide;
  return IsDefined(m_dXYGuide) && IsDefined(m_dUVGuide);
}

int CCL_WireGuides::PostSetVariables(IClPostContext& pp) {
  pp.SetPostVariable(PPV_XYGUIDE, m_dXYGuide);
  pp.SetPostVariable(PPV_UVGUIDE, m_dUVGuide);
  pp.SetPostFlag(PPF_WIREGUIDE, m_nGuideFlag != 0 ? 1 : 0);
  // Does by hand what other records leave to PostVariables. The values have to be set before this
  // finishing call, and the record type is noted last.
  FinishPostVariables(pp);
  g_LastPostRecordType = kType;
  return kType;
}

void CCL_WireGuides::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  PostStandard(pp, "XYZUVZ");
  // Cleared after PostStandard, so whatever that call runs still sees the earlier value. An
  // inactive record returns above and leaves the flag alone.
  pp.SetPostFlag(PPF_NXTSPN, 0);
}

void CCL_WireGuides::ListLine(IClPostContext& pp) {
  if (!pp.IsListingOn()) return;
  // An undefined height prints as a word, so its marker value never shows up in the listing as a
  // real height.
  auto height = [](double h) { return IsDefined(h) ? CString::Formatted("%.4f", h) : CString("Undefined"); };
  // GetString supplies the plain pointers that %s needs. The temporary strings live until the end
  // of the full statement, so the pointers stay valid while the line is formatted.
  pp.WriteListingLine(CString::Formatted("%8s : Thickness %s, XY Guide %s UV, Guide %s", "XYZUVZ",
                                         CString::Formatted("%.4f", m_dThickness).GetString(),
                                         height(m_dXYGuide).GetString(), height(m_dUVGuide).GetString()));
}

// ---------------------------------------------------------------------------

void RegisterClSetupClasses() {
  // The macro turns each name the included header lists for this family into a RUNTIME_CLASS entry
  // with its comma, so a new setup class has to appear in that list to be registered.
  CRuntimeClass::Register({
#define CL_FAMILY_SETUP(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
