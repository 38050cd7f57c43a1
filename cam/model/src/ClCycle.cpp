/*
 * Saves, loads and posts machining cycles, which are records that carry a nested list of other
 * records, their expansion. Shared helpers store and read that list, and PostClCycle decides
 * whether the postprocessor gets cycle calls or the expanded records. The drilling kinds go
 * through CClDrillRecord, which lists the cycle, asks the context for a mode by the variant number
 * of the kind, and hands over to PostClCycle. CCL_Drill picks its keyword before it enters that
 * shared path. CCL_Peckmill stands apart as a switch with two lengths, whose state also goes into
 * a global that later records take over.
 */
#include "model/ClCycle.h"

#include <vector>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/OutOfMemory.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "sornex/XMLio.h"

// The archive loader below checks against the first limit, while the XML exchange refuses a push
// by its own. With equal limits, nesting that loads from one format is not refused for depth in
// the other.
static_assert(kMaxClListDepth == CXmlExchange::kMaxListDepth, "one limit for nested CL lists");

// Set by CCL_Drill::PostProcess for the drill being posted, and left at that value until the next
// active drill is posted.
const char* g_DrillKeyword = "DRILL";

namespace {

double L(double v) { return CCLdata::ListLength(v); }

// Expansions being loaded inside each other.
int g_expansionLoadDepth = 0;

}  // namespace

// ---------------------------------------------------------------------------
// What every cycle record shares

void SerializeClExpansion(CArchive& ar, CCLdataList& expansion) {
  // Storing needs no depth check, because the count below guards loading alone.
  if (ar.IsStoring()) {
    expansion.Serialize(ar);
    return;
  }
  // A damaged file could nest cycles without end; a program never nests its
  // lists deeper than the machine tool's stack.
  if (g_expansionLoadDepth >= kMaxClListDepth) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  // The test comes before the increment, so lists nest up to exactly kMaxClListDepth levels and
  // the next one throws.
  ++g_expansionLoadDepth;
  try {
    expansion.Serialize(ar);
  } catch (...) {
    // The count outlives this call, so it must drop on failure too. Otherwise each failed load
    // would use up a level for good, and sound files would be refused later.
    --g_expansionLoadDepth;
    throw;
  }
  --g_expansionLoadDepth;
}

BOOL WriteClExpansionXml(XML* doc, XMLElement* element, CCLdataList& expansion) {
  // The element is made even for an empty expansion, a form that ReadClExpansionXml accepts.
  XMLElement* child = XMLio::NewElement(doc, element, "EXPANSION", nullptr);
  if (!child) return FALSE;
  BOOL written = TRUE;
  // A record that fails does not stop the loop. The records after it are still written, and the
  // caller learns of the loss through FALSE.
  for (CCLdata* record : expansion)
    if (!record->WriteXml(doc, child)) written = FALSE;
  return written;
}

void ReadClExpansionXml(XML* doc, XMLElement* element, CCLdataList& expansion, CXmlExchange& exchange) {
  // The exchange now holds a pointer to the caller's list, and the comparison below tells whether
  // the push was taken.
  exchange.PushList(&expansion);
  // A push refused for depth leaves the current list as it was; the reader
  // then reads and pops nothing.
  if (&exchange.GetCurrentList() != &expansion) return;
  // An empty expansion is written as an empty "EXPANSION" element; it is
  // no damage to report.
  std::vector<XMLElement*> parts;
  XMLio::GetGeometryCountChildren(doc, element, "EXPANSION", parts);
  for (XMLElement* part : parts) {
    // The first part with children starts the reader, which is given the parent element and not
    // the part. That path leaves without the PopList below.
    if (XMLio::GetGeometryChildrenNum(doc, part) > 0) {
      ReadXmlExpansion(doc, element, expansion, exchange);
      return;
    }
  }
  // Reached when no part has children. It takes back the push above, so the caller's list is
  // current again.
  exchange.PopList();
}

void PostClCycle(CCLdata& cycle, CCLdataList& expansion, IClPostContext& pp, const char* macro, int mode,
                 bool geometryInPlace) {
  // With macro "DRILL" and three positions, CLCYCLE_CALL_EACH runs DRILL three times and then
  // CYCLEOFF. CLCYCLE_MODAL runs DRILL once and then CALLCYCLE three times, with no CYCLEOFF from
  // here. Expanded output posts the records themselves and closes with ENDEXP.
  switch (mode) {
    case CLCYCLE_CALL_EACH:
    case CLCYCLE_MODAL: {
      // The cycle's own variables must be in place before the first macro runs, since that macro
      // works from them.
      cycle.PostSetVariables(pp);
      if (mode == CLCYCLE_MODAL) pp.RunMacro(macro);
      const char* call = mode == CLCYCLE_MODAL ? "CALLCYCLE" : macro;
      for (CCLdata* record : expansion) {
        // Geometry is tested before the level, so with geometryInPlace a geometry record is posted
        // whole at its place in the list and never becomes a cycle call. Other records with a
        // level other than 0 are passed over in both call modes.
        if (geometryInPlace && record->IsGeometry()) {
          record->PostProcess(pp);
        } else if (record->m_wLevel == 0) {
          // A position of the cycle: its variables, then the call.
          record->ListWhenOn(pp);
          record->PostSetVariables(pp);
          pp.RunMacro(call);
        }
      }
      if (mode == CLCYCLE_CALL_EACH) {
        if (pp.IsListingOn()) pp.WriteListingLine(CString::Formatted("%10s : ", "CYCLEOFF"));
        pp.RunMacro("CYCLEOFF");
      }
      return;
    }
    case CLCYCLE_SUPPRESSED: return;
    default:
      // The cycle's own variables are not set on this path. With geometryInPlace, geometry records
      // are left out here, unlike in the call modes.
      for (CCLdata* record : expansion)
        if (!(geometryInPlace && record->IsGeometry())) record->PostProcess(pp);
      if (pp.IsListingOn()) pp.WriteListingLine(CString::Formatted("%10s : ", "ENDEXP"));
      pp.RunMacro("ENDEXP");
      return;
  }
}

void PostClCycleVariablesFirst(CCLdata& cycle, CCLdataList& expansion, IClPostContext& pp, const char* macro,
                               bool geometryInPlace, bool forceExpanded) {
  if (cycle.m_wActive == 0) return;
  cycle.ListWhenOn(pp);
  // The variables go out before the variant and the mode are asked for, so both answers can depend
  // on them. They are set in every mode, even when the cycle is then suppressed or expanded.
  cycle.PostSetVariables(pp);
  const int mode = forceExpanded ? CLCYCLE_EXPANDED : pp.GetPostCycleMode(cycle.GetPostVariant(pp));
  PostClCycle(cycle, expansion, pp, macro, mode, geometryInPlace);
}

// ---------------------------------------------------------------------------
// Drilling records

template <class T, int TYPE>
const ClRecordShape& CClDrillRecord<T, TYPE>::GetShape() {
  using R = CClDrillRecord;
  // The XML table picks its fields from this array by index, so a change of order here needs the
  // same change there. The arrays are static because the shape is returned by reference and used
  // after the call.
  static const ClField archive[] = {FieldOf<&R::m_dRetractZ>(),  FieldOf<&R::m_dRPlane>(), FieldOf<&R::m_dDepth>(),
                                    FieldOf<&R::m_dClearance>(), FieldOf<&R::m_dDwell>(),  FieldOf<&R::m_nOptions>(),
                                    FieldOf<&R::m_nPecks>()};
  static const ClXml xml[] = {ClXml::V("WSURF", archive[0]), ClXml::V("RPLANE", archive[1]),
                              ClXml::V("DEPTH", archive[2]), ClXml::V("CLDIST", archive[3]),
                              ClXml::V("DWELL", archive[4]), ClXml::V("OPS", archive[5]),
                              ClXml::V("NPECK", archive[6])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

template <class T, int TYPE>
int CClDrillRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] {
    const int ops = m_nOptions;
    // A flag of 2 means the option is on and 1 that it is off. The retract and delay values are
    // sent only when their option is on; otherwise the variable keeps what an earlier record gave
    // it, so a macro has to look at the flag first.
    pp.SetPostFlag(PPF_CRETRACT, (ops & CLDRILL_CLEAR_PLANE) ? 2 : 1);
    if (ops & CLDRILL_CLEAR_PLANE) pp.SetPostVariable(PPV_CRETRACT, m_dRetractZ);
    pp.SetPostFlag(PPF_CDELAY, (ops & CLDRILL_DWELL) ? 2 : 1);
    if (ops & CLDRILL_DWELL) pp.SetPostVariable(PPV_CDELAY, m_dDwell);
    pp.SetPostFlag(PPF_CNOREV, (ops & CLDRILL_NO_REVERSAL) ? 2 : 1);
    pp.SetPostFlag(PPF_CRAPID, (ops & (CLDRILL_DEEP | CLDRILL_RAPID_BACK)) ? 2 : 1);
    // The surface is worked back from the R plane: with m_dRPlane 5 and m_dClearance 2 the macro
    // gets 3.
    pp.SetPostVariable(PPV_CWSURF, m_dRPlane - m_dClearance);
    pp.SetPostVariable(PPV_CDEPTH, m_dDepth);
    pp.SetPostVariable(PPV_CCLDIST, m_dRPlane);
    pp.SetPostVariable(PPV_CNDEPTH, static_cast<double>(m_nPecks));
    // CD1 to CD5: the intermediate level of that number, else the final depth.
    constexpr int kLevels[] = {PPV_CD1, PPV_CD2, PPV_CD3, PPV_CD4, PPV_CD5};
    // All five are filled with the final depth first, then overwritten from the peck list. Levels
    // -5 and -10 with a final depth of -12 give -5, -10, -12, -12, -12. Levels past the fifth are
    // not sent, and a null list leaves the final depth in all five.
    for (int v : kLevels) pp.SetPostVariable(v, m_dDepth);
    if (const CArray<double>* levels = PeckLevels())
      for (INT_PTR i = 0; i < levels->GetSize() && i < 5; ++i) pp.SetPostVariable(kLevels[i], (*levels)[i]);
  });
}

template <class T, int TYPE>
void CClDrillRecord<T, TYPE>::PostProcess(IClPostContext& pp) {
  if (this->m_wActive == 0) return;
  this->ListWhenOn(pp);
  // Unlike PostClCycleVariablesFirst, the mode is asked for before this record's variables are
  // set, so a variant read from the context sees the state left by earlier records.
  const int mode = pp.GetPostCycleMode(this->GetPostVariant(pp));
  PostClCycle(*this, this->m_listExpansion, pp, CycleKeyword(), mode, false);
}

template <class T, int TYPE>
void CClDrillRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, CycleKeyword(), CString::Formatted("X Y R%.4f Z%.4f", L(m_dRPlane), L(m_dDepth)));
}

template class CClCycleRecord<CCL_Drill, CLT_Drill>;
template class CClCycleRecord<CCL_Ream, CLT_Ream>;
template class CClCycleRecord<CCL_Bore, CLT_Bore>;
template class CClCycleRecord<CCL_Tap, CLT_Tap>;
// The member templates are defined in this source, so other sources can link to them only through
// these instantiations. A new drilling kind needs its own line here.
template class CClDrillRecord<CCL_Drill, CLT_Drill>;
template class CClDrillRecord<CCL_Ream, CLT_Ream>;
template class CClDrillRecord<CCL_Bore, CLT_Bore>;
template class CClDrillRecord<CCL_Tap, CLT_Tap>;

IMPLEMENT_SERIAL(CCL_Drill, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Ream, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Bore, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Tap, CCLdata, 1)

CCL_Drill::CCL_Drill(double retract, double rPlane, double depth, double clearance, double dwell, int options,
                     int pecks, const CArray<double>* depths)
    : CClDrillRecord(retract, rPlane, depth, clearance, dwell, options, pecks) {
  // A null pointer means no intermediate levels, and the list stays empty.
  if (depths) m_aPeckDepths.Copy(*depths);
}

int CCL_Drill::GetPostVariant(IClPostContext&) {
  // Several option bits can be set at once, so the order decides: chip breaking wins over deep
  // drilling, and deep drilling over dwell. Deep with dwell gives 3, for example.
  if (m_nOptions & CLDRILL_CHIP_BREAK) return 5;
  if (m_nOptions & CLDRILL_DEEP) return 3;
  if (m_nOptions & CLDRILL_DWELL) return 1;
  return 0;
}

void CCL_Drill::PostProcess(IClPostContext& pp) {
  if (m_wActive == 0) return;
  switch (GetPostVariant(pp)) {
    case 0: g_DrillKeyword = "DRILL"; break;
    case 1: g_DrillKeyword = "DRILLDWELL"; break;
    case 2:
    case 3: g_DrillKeyword = "NDEEP"; break;
    default:
      g_DrillKeyword = "NPECK";
      // A fifth of the clearance: 2.5 gives a chip break length of 0.5. It is sent for this
      // variant alone.
      pp.SetPostVariable(PPV_CHIPBREAK, 0.2 * m_dClearance);
      break;
  }
  // The keyword and the chip break value must be set by now, because the shared path lists the
  // cycle and runs its macros.
  CClDrillRecord::PostProcess(pp);
}

void CCL_Drill::SerializeExtra(CArchive& ar) {
  if (ar.IsStoring()) {
    // The count is stored as 32 bits, followed by that many doubles. Loading reads the same widths
    // in the same order.
    ar << static_cast<int32_t>(m_aPeckDepths.GetSize());
    for (INT_PTR i = 0; i < m_aPeckDepths.GetSize(); ++i) ar << m_aPeckDepths[i];
    return;
  }
  int32_t count = 0;
  ar >> count;
  // A count that the file cannot hold is damage, not a reason to allocate.
  if (count < 0 || static_cast<ULONGLONG>(count) * sizeof(double) > ar.GetBytesRemaining())
    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  // Levels are added one at a time to whatever the array holds, so loading expects a record whose
  // list is still empty.
  for (int32_t i = 0; i < count; ++i) {
    double level = 0.0;
    ar >> level;
    m_aPeckDepths.Add(level);
  }
}

void CCL_Drill::WriteXmlExtra(XML* doc, XMLElement* element) {
  XMLElement* depths = XMLio::NewElement(doc, element, "Depths", nullptr);
  if (!depths) return;
  // Names count from zero: Z0, Z1 and so on. Values are narrowed to float, so XML keeps fewer
  // digits than the archive.
  for (INT_PTR i = 0; i < m_aPeckDepths.GetSize(); ++i)
    XMLio::NewVariable(doc, depths, CString::Formatted("Z%d", static_cast<int>(i)).GetString(),
                       static_cast<float>(m_aPeckDepths[i]), 0);
}

BOOL CCL_Drill::ReadXmlExtra(XML* doc, XMLElement* element) {
  return ReportOutOfMemory([&] { ReadXmlDepths(doc, element, m_aPeckDepths); }) ? TRUE : FALSE;
}

int CCL_Tap::GetPostVariant(IClPostContext& pp) {
  const bool noReversal = (m_nOptions & CLDRILL_NO_REVERSAL) != 0;
  // The spin flag comes from the context, so the variant depends on what was posted before the
  // tap. A flag of 3 gives 10, or 11 without reversal; any other value gives 8 or 9.
  if (pp.GetPostFlag(PPF_SPIN) == 3) return noReversal ? 11 : 10;
  return noReversal ? 9 : 8;
}

// ---------------------------------------------------------------------------
// PECKMILL

IMPLEMENT_SERIAL(CCL_Peckmill, CCLdata, 1)

const ClRecordShape& CCL_Peckmill::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Peckmill::m_dMaxPeck>(), FieldOf<&CCL_Peckmill::m_dBackoff>()};
  static const ClXml xml[] = {ClXml::V("MAXFEED", archive[0]), ClXml::V("BACKOFF", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

void CCL_Peckmill::Serialize(CArchive& ar) {
  CCLdata::Serialize(ar);
  // The switch once more, as a word of its own.
  if (ar.IsStoring()) ar << m_wExtra << m_dMaxPeck << m_dBackoff;
  else ar >> m_wExtra >> m_dMaxPeck >> m_dBackoff;
}

BOOL CCL_Peckmill::WriteXml(XML* doc, XMLElement* parent) {
  XMLElement* el = XMLio::NewElement(doc, parent, GetKeyword(), nullptr);
  if (!el) return FALSE;
  // OPT is not in the shape's XML table, so it is written by hand here and read back by hand in
  // AfterXmlRead.
  XMLio::NewVariable(doc, el, "OPT", static_cast<int>(m_wExtra), 0);
  XMLio::NewVariable(doc, el, "MAXFEED", static_cast<float>(m_dMaxPeck), 0);
  return XMLio::NewVariable(doc, el, "BACKOFF", static_cast<float>(m_dBackoff), 0) != nullptr;
}

void CCL_Peckmill::AfterXmlRead(CXmlVariableSet& vars, const CString&) {
  // Starts as off, which is what stays if the lookup stores nothing.
  int on = 0;
  vars.GetInt("OPT", on);
  // Every record made after it in this run takes the switch over.
  g_RecordExtra = on;
  m_wExtra = static_cast<WORD>(on);
}

int CCL_Peckmill::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // The stored switch is zero or not zero, while the flag uses 1 for off and 2 for on. The two
    // lengths are sent either way.
    pp.SetPostFlag(PPF_PECKMILL, m_wExtra ? 2 : 1);
    pp.SetPostVariableConverted(PPV_MAXPECK, m_dMaxPeck);
    pp.SetPostVariableConverted(PPV_BACKOFF, m_dBackoff);
  });
}

void CCL_Peckmill::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_wExtra ? "ON" : "OFF"); }

// ---------------------------------------------------------------------------

void RegisterClCycleClasses() {
  // The included list expands the macro once per cycle class, so the class names are kept in that
  // header.
  CRuntimeClass::Register({
#define CL_FAMILY_CYCLE(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
}
