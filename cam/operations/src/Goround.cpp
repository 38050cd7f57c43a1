/*
 * Cuts along the side of named contours, in depth levels, and handles the operation's defaults,
 * archive and dialog. Execute turns the contour names into geometry and hands each contour to
 * MachineContour, which splits the depth into levels and has GoroundLevel load, transform, check
 * and offset the contour in an engine of its own for each pass. Passes are varied by changing the
 * operation's own members and putting them back afterwards. Two shared flags steer the run:
 * g_AbortFlag stops further output after a refusal, and s_bClosedContour, set while loading and
 * cutting, decides whether the tool must retract between passes.
 */
#include "operations/Goround.h"

#include <cmath>
#include <memory>

#include "core/AbortFlag.h"
#include "core/MergeSpans.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Collections.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/RunFlags.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/LinkList.h"

IMPLEMENT_SERIAL(CNC_Goround, CNC_Data, 1)

int CNC_Goround::s_bClosedContour = 0;

namespace {

// Radians in one degree. The taper angle is held in degrees and is multiplied by this before any
// sin, cos or tan.
constexpr double kDegree = 0.017453292519943;
// These bits of the option word announce blocks of values in the archive and have no member of
// their own, hence the null rows in OptionBits.
constexpr int kBitPartial = 4, kBitLeadIn = 11, kBitLeadOut = 12;

using G = CNC_Goround;

// Swaps the side (0 stays) and the direction for a pass the other way.
void SwapSideAndDirection(int32_t& side, int32_t& direction) {
  // Both have to change together. Running a contour backwards puts the wall on the tool's other
  // hand, so side -1 with direction 0 becomes side 1 with direction 1 and the pass stays on the
  // same wall.
  side = -side;
  direction = direction != 0 ? 0 : 1;
}

// Only reports and raises the flag. The caller still has to return by itself, or it would go on
// with the geometry that was refused.
void Fail(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr) {
  RegisterOperationMessages();
  ShowErrorMessage(id, insert1, insert2);
  g_AbortFlag = true;
}

}  // namespace

// Rounds the quotient up, so no level is deeper than the step: 10 / 4 gives 2.5, cut to 2 and
// raised to 3, while 8 / 4 stays 2. A zero or negative depth still yields one level.
int CountDepthLevels(double depth, double step) {
  // Written as a negation so that a NaN step is caught along with zero and negative ones, before
  // the division.
  if (!(step > 0.0)) return 1;
  const double quotient = depth / step;
  int n = static_cast<int>(quotient);
  if (n < quotient) ++n;
  return n < 1 ? 1 : n;
}

// Position is a fraction of the span and distance a length added to it. Position 0.5 with distance
// 2 on a span of length 8 gives 0.75, so 75. The cast cuts decimals off and does not round.
int32_t SpanPercent(double position, double distance, double spanLength, int32_t stored) {
  if (!(spanLength > 1e-9)) return stored;  // a span without length keeps the stored percent
  return static_cast<int32_t>((position + distance / spanLength) * 100.0);
}

// ---------------------------------------------------------------------------
// Construction

CNC_Goround::CNC_Goround(const char* contours, double feedPlane, double workSurface, double depth, double vectorTol,
                         CMachineTool* pMcn) {
  // Has to come first, since it also sets m_strProfile and m_dVectorTol and would overwrite the
  // tolerance argument if it ran later.
  SetDefaults(pMcn);
  m_strContour = contours;
  m_dFeedPlane = feedPlane;
  m_dWorkSurface = workSurface;
  m_dDepth = depth;
  m_dVectorTol = vectorTol;
  // SetDefaults leaves side, direction and both finish allowances alone, so they get their
  // starting values here.
  m_nSide = -1;
  m_nDirection = 0;
  m_dFinishXY = m_dFinishZ = 0.0;
  SetMachineTool(pMcn);
}

void CNC_Goround::SetDefaults(CMachineTool* pMcn) {
  const IOperationSettings& settings = GetOperationSettings();
  // Without a tool the diameter counts as zero, which makes both lead distances zero, and Edit
  // then switches the lead types to 0. A tool of diameter 10 gives leads of 12.5.
  const double diameter = pMcn ? pMcn->GetToolDiameter() : 0.0;
  m_strProfile.Empty();
  m_dLeadInDist = m_dLeadOutDist = 1.25 * (diameter > 0.0 ? diameter : 0.0);
  m_dLeadInWidth = m_dLeadInRadius = m_dLeadOutWidth = m_dLeadOutRadius = 0.0;
  m_dRampAngle = 5.0;
  m_dCutDepth = 0.0;
  m_dVectorTol = settings.GetArcTolerance();
  m_dTaperAngle = 0.0;
  m_dStartPos = m_dStartDist = m_dEndDist = 0.0;
  m_dEndPos = 1.0;
  m_bRetract = 1;
  m_bPartSurface = 0;
  m_bRollCorners = 1;
  m_bSameGroup = m_bIgnoreFlute = m_b3AxisFinish = m_bFinishOnly = 0;
  m_bTraverseAtFeedPlane = settings.GetRetractToClearplane() == 0 ? 1 : 0;
  m_bLeadInZAfter = m_bLeadOutZAfter = m_bJoinContours = m_bUseFromPoint = m_bLeadToPoint = 0;
  m_bFinishPasses = m_bFinishReverse = m_bFinishFullDepth = 0;
  m_bMergeSpans = 1;
  m_bAlternateDirection = 0;
  m_nStartSpan = 1;
  m_nStartPercent = 0;
  // A contour with fewer spans has no span of this number, so RefreshSpanPercents finds no match
  // and the end percent stays 100.
  m_nEndSpan = 9999;
  m_nEndPercent = 100;
  m_nProfileMode = 1;
  m_nLeadInType = m_nLeadOutType = settings.GetApproach();
  m_nRampMode = 0;
}

CNC_Goround::CNC_Goround(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  // The cast makes the word signed: a stored 0xFFFF is read as -1, not 65535.
  auto word = [&](int i) { return static_cast<int16_t>(record.Word(i)); };
  auto real = [&](int i) { return static_cast<double>(record.Float(i)); };
  // Names take a fixed eight bytes at a byte offset in the record's text. Padding on the right is
  // trimmed, as the name is later looked up in the document.
  auto name = [&](int byte) {
    CString text;
    if (record.pText) text = CString(std::string(record.pText + byte, 8).c_str());
    text.TrimRight();
    return text;
  };
  // Anything outside 0 to 3 becomes 0, so a legacy record cannot yield type 4, the type that is
  // archived with a width and radius.
  auto leadType = [](int value) { return value >= 0 && value <= 3 ? value : 0; };
  m_nStartSpan = word(1);
  m_nStartPercent = word(2);
  // The record counts direction the other way round: a stored 0 becomes 1 and any other value
  // becomes 0.
  m_nDirection = word(3) == 0 ? 1 : 0;
  // Two words hold the side and the first one wins if both are set. With neither set the side is
  // 0, which multiplies the offset to zero and puts the tool centre on the contour itself.
  m_nSide = word(5) != 0 ? 1 : word(6) != 0 ? -1 : 0;
  m_nEndSpan = word(7);
  m_nEndPercent = word(8);
  m_bRetract = word(9);
  m_nProfileMode = 1;
  m_bTraverseAtFeedPlane = GetOperationSettings().GetRetractToClearplane() == 0 ? 1 : 0;
  // Kinds 16 and 17 share an older layout with a single lead type for both ends and no ramp angle.
  // Kind 16 also has no tolerance, and its two names sit eight bytes earlier than in kind 17.
  if (record.nKind == 16 || record.nKind == 17) {
    m_nLeadInType = m_nLeadOutType = leadType(word(11));
    m_dFeedPlane = real(7) * scale;
    m_dWorkSurface = real(8) * scale;
    m_dDepth = real(9) * scale;
    m_dFinishXY = real(10) * scale;
    m_dFinishZ = real(11) * scale;
    m_dLeadOutDist = real(12) * scale;
    m_dLeadInDist = real(13) * scale;
    m_dRampAngle = 90.0;
    m_bPartSurface = word(13);
    m_bRollCorners = 1;
    if (record.nKind == 16) {
      m_dVectorTol = 0.01;
      m_strContour = name(112);
      m_strProfile = name(120);
    } else {
      m_dVectorTol = real(14);
      m_strContour = name(120);
      m_strProfile = name(128);
    }
  } else {
    m_nLeadInType = leadType(word(11));
    m_nLeadOutType = leadType(word(12));
    m_dFeedPlane = real(8) * scale;
    m_dWorkSurface = real(9) * scale;
    m_dDepth = real(10) * scale;
    m_dFinishXY = real(11) * scale;
    m_dFinishZ = real(12) * scale;
    m_dLeadOutDist = real(13) * scale;
    m_dLeadInDist = real(14) * scale;
    m_dVectorTol = real(15) * scale;
    // An angle, so unlike the lengths above it is not multiplied by scale.
    m_dRampAngle = real(16);
    const int ramp = word(13);
    // The ramp numbers differ between record and operation: 1 stays 1, 2 becomes 3, and anything
    // else means 0.
    m_nRampMode = ramp == 1 ? 1 : ramp == 2 ? 3 : 0;
    m_bRollCorners = record.nKind == 20 ? word(38) : 1;
    m_bSameGroup = word(39);
    m_bPartSurface = word(14);
    m_bIgnoreFlute = word(15);
    m_strContour = name(136);
    m_strProfile = name(144);
  }
  // GoroundLevel follows a Z profile only when the mode is 3 and a name is present, so a record
  // that names a profile has to get the mode as well.
  if (!m_strProfile.IsEmpty()) m_nProfileMode = 3;
  m_bMergeSpans = 1;
  // The record has whole percents only, so the fractions are derived from them once they are read:
  // 25 becomes 0.25.
  m_dStartPos = m_nStartPercent * 0.01;
  m_dEndPos = m_nEndPercent * 0.01;
}

// ---------------------------------------------------------------------------
// Archive

std::span<const NcField> CNC_Goround::FieldsBeforeOptions() {
  // Row order is archive order, for writing and reading alike. Moving, adding or removing a row
  // shifts every value after it in files already saved.
  static const NcField rows[] = {
      FieldOf<&G::m_strContour>(), FieldOf<&G::m_strProfile>(), FieldOf<&G::m_dFeedPlane>(),
      FieldOf<&G::m_dWorkSurface>(), FieldOf<&G::m_dDepth>(), FieldOf<&G::m_dFinishXY>(),
      FieldOf<&G::m_dFinishZ>(), FieldOf<&G::m_dTaperAngle>(),
      // m_dCutDepth (version 5 on) and m_nProfileMode are handled by Serialize.
  };
  return rows;
}

std::span<const NcField> CNC_Goround::FieldsAfterOptions() {
  // The percents are stored although exact positions follow them, because reading falls back on
  // them when a record has no block for the partial range.
  static const NcField rows[] = {
      FieldOf<&G::m_dLeadInDist>(), FieldOf<&G::m_dLeadOutDist>(), FieldOf<&G::m_dRampAngle>(),
      FieldOf<&G::m_dVectorTol>(),  FieldOf<&G::m_bRetract>(),     FieldOf<&G::m_bPartSurface>(),
      FieldOf<&G::m_bRollCorners>(), FieldOf<&G::m_bSameGroup>(),  FieldOf<&G::m_bIgnoreFlute>(),
      FieldOf<&G::m_nStartSpan>(),  FieldOf<&G::m_nStartPercent>(), FieldOf<&G::m_nEndSpan>(),
      FieldOf<&G::m_nEndPercent>(), FieldOf<&G::m_nSide>(),        FieldOf<&G::m_nDirection>(),
      FieldOf<&G::m_nLeadInType>(), FieldOf<&G::m_nLeadOutType>(), FieldOf<&G::m_nRampMode>(),
  };
  return rows;
}

std::span<const OptionBit<CNC_Goround>> CNC_Goround::OptionBits() {
  // The bit numbers are part of the file format and must not be reused or moved. Rows with a null
  // member keep a bit that MakeOptionWord sets and Serialize tests by hand.
  static const OptionBit<G> bits[] = {
      {0, &G::m_b3AxisFinish, false},       {1, &G::m_bFinishOnly, false},
      {2, &G::m_bTraverseAtFeedPlane, true}, {3, &G::m_bLeadInZAfter, false},
      {kBitPartial, nullptr, false},        {5, &G::m_bJoinContours, false},
      {6, &G::m_bFinishPasses, false},      {7, &G::m_bFinishReverse, false},
      {8, &G::m_bFinishFullDepth, false},   {9, &G::m_bUseFromPoint, false},
      {10, &G::m_bMergeSpans, true},        {kBitLeadIn, nullptr, false},
      {kBitLeadOut, nullptr, false},        {13, &G::m_bLeadOutZAfter, false},
      {14, &G::m_bLeadToPoint, false},      {15, &G::m_bAlternateDirection, false},
  };
  return bits;
}

uint32_t CNC_Goround::MakeOptionWord() const {
  // The blocks: the partial range always, a lead's width and radius with
  // lead type 4.
  uint32_t word = PackOptionBits(*this, OptionBits()) | 1u << kBitPartial;
  if (m_nLeadInType == 4) word |= 1u << kBitLeadIn;
  if (m_nLeadOutType == 4) word |= 1u << kBitLeadOut;
  return word;
}

// Brings the whole percents into line with the exact positions. It works only for a single contour
// name, since a span number says nothing across several contours; in other cases the stored
// percents stand.
void RefreshSpanPercents(CNcDocument* pDoc, const CString& contours, const CSpanRange& range) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  if (!doc || CountNames(contours) != 1) return;
  const CGeometry* geometry = doc->FindGeometry(GetNameAt(contours, 0).GetString(), CGeometry::kContour);
  if (!geometry) return;
  // Span numbers in the range count from 1. GetNext moves pos on, so the loop header advances the
  // index alone.
  int index = 1;
  for (POSITION pos = geometry->GetHeadPosition(); pos; ++index) {
    const double length = geometry->GetNext(pos)->SpanLength();
    if (index == range.startSpan)
      range.startPercent = SpanPercent(range.startPos, range.startDist, length, range.startPercent);
    // Tested separately from the start, not as an alternative, because a range may begin and end
    // on the same span.
    if (index == range.endSpan) range.endPercent = SpanPercent(range.endPos, range.endDist, length, range.endPercent);
  }
}

void CNC_Goround::RefreshPercents(CNcDocument* pDoc) {
  RefreshSpanPercents(pDoc, m_strContour,
                      {m_nStartSpan, m_dStartPos, m_dStartDist, m_nStartPercent, m_nEndSpan, m_dEndPos, m_dEndDist,
                       m_nEndPercent});
}

void CNC_Goround::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Comes before anything is written, so that the percents in the file agree with the positions
    // stored after them.
    RefreshPercents(dynamic_cast<CNcDocument*>(ar.m_pDocument));
    // Built once and used both as the stored word and to choose the blocks below, so the reader
    // finds just the blocks that the word announces.
    const uint32_t word = MakeOptionWord();
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsBeforeOptions());
    ar << m_dCutDepth << m_nProfileMode << word;
    SerializeFieldTable<CNC_Data>(ar, *this, FieldsAfterOptions());
    ar << m_dStartPos << m_dStartDist << m_dEndPos << m_dEndDist;
    if (word & (1u << kBitLeadIn)) ar << m_dLeadInWidth << m_dLeadInRadius;
    if (word & (1u << kBitLeadOut)) ar << m_dLeadOutWidth << m_dLeadOutRadius;
    // The point has no block bit. The two flags that call for it are in the option word
    // themselves, so the reader can decide on the same condition.
    if (m_bUseFromPoint || m_bLeadToPoint) SerializeFieldValue(ar, FieldKind::Point, &m_ptFrom, nullptr);
    return;
  }
  // Read whole into a copy, then taken: a short record changes nothing.
  CNC_Goround loaded(*this);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsBeforeOptions());
  double cutDepth = 0.0;
  // Read whatever the file version, which keeps the following reads in place, but dropped below
  // version 5. The 0.0 left then means that the machine tool's own cut depth applies.
  ar >> cutDepth;
  loaded.m_dCutDepth = NcArchiveFileVersion(ar) >= 5 ? cutDepth : 0.0;
  uint32_t word = 0;
  ar >> loaded.m_nProfileMode >> word;
  // Must come before the point is read at the end, because it fills in the two flags that tell
  // whether a point follows.
  UnpackOptionBits(loaded, OptionBits(), word);
  SerializeFieldTable<CNC_Data>(ar, loaded, FieldsAfterOptions());
  // Without this block the range comes from the percents just read, with no extra distance: 25 to
  // 100 becomes 0.25 to 1.0.
  if (word & (1u << kBitPartial)) {
    ar >> loaded.m_dStartPos >> loaded.m_dStartDist >> loaded.m_dEndPos >> loaded.m_dEndDist;
  } else {
    loaded.m_dStartDist = loaded.m_dEndDist = 0.0;
    loaded.m_dStartPos = loaded.m_nStartPercent * 0.01;
    loaded.m_dEndPos = loaded.m_nEndPercent * 0.01;
  }
  // The copy started with this object's values, so without a block the width and radius are zeroed
  // instead of leaking into the loaded operation.
  if (word & (1u << kBitLeadIn)) ar >> loaded.m_dLeadInWidth >> loaded.m_dLeadInRadius;
  else loaded.m_dLeadInWidth = loaded.m_dLeadInRadius = 0.0;
  if (word & (1u << kBitLeadOut)) ar >> loaded.m_dLeadOutWidth >> loaded.m_dLeadOutRadius;
  else loaded.m_dLeadOutWidth = loaded.m_dLeadOutRadius = 0.0;
  if (loaded.m_bUseFromPoint || loaded.m_bLeadToPoint) SerializeFieldValue(ar, FieldKind::Point, &loaded.m_ptFrom, nullptr);
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts

void CNC_Goround::GetOpName(CString& name) {
  RegisterOperationMessages();
  name = LoadResString(IDS_OPS_GOROUND);
}

// ---------------------------------------------------------------------------
// Execution

double CNC_Goround::RetractZ() const {
  // The feed plane is a height above the work surface, while the clear plane is used as a Z as it
  // stands. Work surface -2 with feed plane 5 retracts to 3.
  return m_bTraverseAtFeedPlane ? m_dWorkSurface + m_dFeedPlane : pMcn->dblClearPlane;
}

void CNC_Goround::Execute(CNcDocument* pDoc) {
  // A disabled operation or a missing machine tool ends here in silence, before any message,
  // status text or move.
  if (!bEnabled || !CheckMachineType(this)) return;
  if (!pMcn) return;
  if (pDoc) pDoc->AddEstimateData(this);
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_SlotDrill, TOOL_BallEndMill, TOOL_Chamfer};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_OPS_MILL_TOOLS;
  values.feedPlane = m_dFeedPlane;
  values.workSurface = m_dWorkSurface;
  values.taperMode = m_nProfileMode == 2;
  values.taperAngle = m_dTaperAngle;
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;

  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  if (doc) doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());

  const double savedCutDepth = pMcn->dblCutDepth;
  if (m_dCutDepth > 0.0) pMcn->SetCutdepth(m_dCutDepth);
  // The merge flag is this operation's for the run and returns on every way
  // out, a refused contour included.
  CRestoreOnExit<int> keepMerge(g_bMergeSpans);
  g_bMergeSpans = m_bMergeSpans;

  // One contour from start to retract, shared by the group loop and the name loop. With m_bRetract
  // at 0 no retract is added after the contour.
  auto machine = [&](CGeometry* geometry) {
    pMcn->SetPartsurf(m_bPartSurface);
    MachineContour(pDoc, geometry);
    if (g_AbortFlag) return;  // nothing follows a refusal's message
    pMcn->SetPartsurf(0);
    if (m_bRetract) pMcn->GotoZ(RetractZ(), FALSE);
  };
  // One name stands for its whole group: each contour in the document with the same group number
  // is cut, in document order, so the named one is not necessarily first.
  if (m_bSameGroup) {
    if (CountNames(m_strContour) > 1) {
      Fail(IDS_OPS_GROUP_NAMES, name.GetString(), parameters.GetString());
      return;
    }
    CGeometry* contour = doc ? doc->FindGeometry(GetNameAt(m_strContour, 0).GetString(), CGeometry::kContour) : nullptr;
    if (!contour) {
      Fail(IDS_OPS_CONTOUR_MISSING, GetNameAt(m_strContour, 0).GetString());
      return;
    }
    const int group = contour->m_nGroup;
    // doc cannot be null here, since the contour above was found through it. The abort flag is
    // tested each round so that a refusal stops the rest of the group.
    for (int i = 0; i < doc->GetGeometryCount() && !g_AbortFlag; ++i) {
      CGeometry* geometry = doc->GetGeometryAt(i);
      if (geometry && geometry->m_nType == CGeometry::kContour && geometry->m_nGroup == group) machine(geometry);
    }
  } else {
    const int count = CountNames(m_strContour);
    for (int i = 0; i < count; ++i) {
      const CString contourName = GetNameAt(m_strContour, i);
      CGeometry* geometry = doc ? doc->FindGeometry(contourName.GetString(), CGeometry::kContour) : nullptr;
      if (!geometry) {
        Fail(IDS_OPS_CONTOUR_MISSING, contourName.GetString());
        return;
      }
      machine(geometry);
      // When contours are joined, LoadContour chains all the names into one path during the first
      // round, and another round would cut the whole chain again.
      if (m_bJoinContours || g_AbortFlag) break;
    }
  }
  if (m_dCutDepth > 0.0) {
    // After a refusal's message nothing is written: the value alone returns.
    if (g_AbortFlag) pMcn->dblCutDepth = savedCutDepth;
    else pMcn->SetCutdepth(savedCutDepth);
  }
}

void CNC_Goround::MachineContour(CNcDocument* pDoc, CGeometry* geometry) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  CString name;
  GetOpName(name);
  if (geometry && doc)
    doc->SetStatusText(CString::Formatted("%s %s", name.GetString(), geometry->m_strName.GetString()).GetString());
  // With finish-only set, the taper wall is stroked directly and none of the levels below is cut.
  if (m_nProfileMode == 2 && m_b3AxisFinish && m_bFinishOnly) {
    TaperFinish(pDoc, geometry);
    return;
  }
  // What the levels change returns on every way out.
  CRestoreOnExit<double> keepFinish(m_dFinishXY);
  CRestoreOnExit<int32_t> keepIn(m_nLeadInType), keepOut(m_nLeadOutType);
  // Kept apart because m_dFinishXY is shifted for taper below, and the finishing passes must take
  // off just the allowance, not that shift.
  const double allowance = m_dFinishXY;
  const double depthToCut = m_dDepth - m_dFinishZ;

  int n = 1;
  double step = depthToCut;
  // A single level is used when the flute length is ignored, and also with a Z profile, whose own
  // steps already divide the depth.
  if (!(m_bIgnoreFlute || (m_nProfileMode == 3 && !m_strProfile.IsEmpty()))) {
    // The step falls back in order: the operation's own value for a taper, then the machine
    // tool's, then the whole depth, which gives one level.
    double toolStep = m_nProfileMode == 2 ? m_dCutDepth : pMcn->dblCutDepth;
    if (!(toolStep > 0.0)) toolStep = pMcn->dblCutDepth;
    if (!(toolStep > 0.0)) toolStep = depthToCut;
    n = CountDepthLevels(depthToCut, toolStep);
    // Equal levels instead of full steps with a thin remainder: a depth of 10 with step 4 gives
    // three levels of about 3.33.
    step = depthToCut / n;
  }
  const double angle = m_dTaperAngle * kDegree;
  if (m_nProfileMode == 2) {
    const double r = pMcn->GetMillToolRadius();
    // Shifts the offset for the tool's radius on a sloping wall. At angle 0 the terms cancel, r +
    // 0 - r; with r = 2 and 30 degrees the result is about 0.845, taken off the offset so the tool
    // runs closer to the contour.
    const double correction = r != 0.0 ? r + r * (1.0 - std::sin(angle)) * std::tan(angle) - r * std::cos(angle) : 0.0;
    m_dFinishXY -= correction;
  }
  const bool finishPerLevel = m_bFinishPasses && !m_bFinishFullDepth;
  // Stays 1 until a pass has really put out moves, so an empty first level leaves the setting of
  // the clearance plane to the next one.
  int first = 1;
  for (int i = 0; i < n && g_Running && !g_AbortFlag; ++i) {
    double top = m_dWorkSurface - i * step, depth = step;
    // In this mode each level starts at the work surface and reaches deeper, 3, 6, 9 for a step of
    // 3, instead of moving its top down. The lead-in belongs to the first level only and the
    // lead-out to the last.
    if (m_bLeadInZAfter) {
      m_nLeadInType = i == 0 ? keepIn.Saved() : 0;
      m_nLeadOutType = i == n - 1 ? keepOut.Saved() : 0;
      top = m_dWorkSurface;
      depth = (i + 1) * step;
    }
    // The wall moves outward with depth, so the offset grows before each level by the slope over
    // one step: at 45 degrees and step 3 it adds 3. The sum builds up over the levels.
    if (m_nProfileMode == 2) m_dFinishXY += std::fabs(std::tan(angle) * step);
    const int moved = GoroundLevelReversed(m_bAlternateDirection && (i % 2) == 1, pDoc, geometry, top, depth, first);
    if (g_AbortFlag) break;  // nothing follows a refusal's message
    // A retract is needed only if the next pass begins elsewhere. A closed contour ends where it
    // began, and alternating levels or a reversed finishing pass start from the end just reached.
    if ((i < n - 1 || finishPerLevel) && !s_bClosedContour && !m_bAlternateDirection &&
        !(finishPerLevel && m_bFinishReverse))
      pMcn->GotoZ(RetractZ(), FALSE);
    if (moved) first = 0;
    if (finishPerLevel && !g_AbortFlag) {
      // The finishing changes live in this block only, so the next roughing level gets its
      // allowance, side, direction and from-point back.
      CRestoreOnExit<double> keepLevelFinish(m_dFinishXY);
      CRestoreOnExit<int32_t> keepFrom(m_bUseFromPoint), keepSide(m_nSide), keepDirection(m_nDirection);
      m_bUseFromPoint = 0;
      if (m_bFinishReverse) SwapSideAndDirection(m_nSide, m_nDirection);
      // Removes the allowance but keeps the taper shift: 0.5 plus a shift of 3 becomes 3.
      m_dFinishXY -= allowance;
      if (GoroundLevel(pDoc, geometry, top, depth, first)) first = 0;
      if (g_AbortFlag) break;
    }
    // After a forward finishing pass on an open contour the tool is at the far end. A reversed one
    // has brought it back to the start, so the next level can follow directly.
    if (finishPerLevel && i < n - 1 && !s_bClosedContour && !m_bFinishReverse) pMcn->GotoZ(RetractZ(), FALSE);
  }
  // Put back here and not only on leaving, because the full-depth finish and the taper finish
  // below need the original allowance and lead types.
  m_dFinishXY = keepFinish.Saved();
  m_nLeadInType = keepIn.Saved();
  m_nLeadOutType = keepOut.Saved();
  if (m_bFinishPasses && m_bFinishFullDepth) {
    if (g_AbortFlag) return;
    CRestoreOnExit<double> keepLevelFinish(m_dFinishXY);
    CRestoreOnExit<int32_t> keepFrom(m_bUseFromPoint), keepSide(m_nSide), keepDirection(m_nDirection);
    m_bUseFromPoint = 0;
    if (m_bFinishReverse) SwapSideAndDirection(m_nSide, m_nDirection);
    m_dFinishXY = 0.0;
    if (!s_bClosedContour) pMcn->GotoZ(RetractZ(), FALSE);
    // One pass over the whole m_dDepth from the work surface, where the levels together covered
    // only depthToCut.
    GoroundLevel(pDoc, geometry, m_dWorkSurface, m_dDepth, first);
    return;
  }
  if (m_nProfileMode == 2 && m_b3AxisFinish && !g_AbortFlag && !g_UserCancel) TaperFinish(pDoc, geometry);
}

// Reverses a single level. The members return to their values on leaving, so each level decides
// afresh from the same starting side and direction.
int CNC_Goround::GoroundLevelReversed(int reverse, CNcDocument* pDoc, CGeometry* geometry, double top, double depth,
                                      int first) {
  CRestoreOnExit<int32_t> keepSide(m_nSide), keepDirection(m_nDirection);
  if (reverse) SwapSideAndDirection(m_nSide, m_nDirection);
  return GoroundLevel(pDoc, geometry, top, depth, first);
}

namespace {

// Sets up the engine of one level as the profile's fields say.
void SetUpEngine(CNC_Goround& op, CMachineTool& mt, COffsetEngine& engine, bool withLeads) {
  engine.SetArctol(op.m_dVectorTol);
  engine.SetFincut(op.m_dFinishXY, op.m_dFinishZ);
  // Leads and ramps are for real cutting passes. TaperFinish, which uses the engine to offset two
  // contours and stroke between them, sets them all to zero.
  if (withLeads) {
    engine.SetEntryMode(op.m_nRampMode, op.m_dRampAngle);
    engine.m_bLeadFromPoint = op.m_bUseFromPoint;
    engine.m_ptLead = op.m_ptFrom;
    engine.m_bLeadToPoint = op.m_bLeadToPoint;
    engine.SetLeadInOut(op.m_nLeadInType, op.m_dLeadInDist, op.m_dLeadInWidth, op.m_dLeadInRadius, op.m_nLeadOutType,
                        op.m_dLeadOutDist, op.m_dLeadOutWidth, op.m_dLeadOutRadius, op.m_bLeadInZAfter,
                        op.m_bLeadOutZAfter);
  } else {
    engine.SetEntryMode(0, 0.0);
    engine.SetLeadInOut(0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  }
  engine.m_dToolDiameter = mt.GetToolDiameter();
  engine.m_nSide = op.m_nSide;
  engine.m_bTraverseAtCldist = op.m_bTraverseAtFeedPlane;
  engine.SetCutterComp(1);
  engine.m_bRollCorners = op.m_bRollCorners;
}

}  // namespace

// Cuts one level, or all steps of a Z profile, and returns the engine's count of moves. A result
// of 0 with g_AbortFlag raised means a refusal; 0 without it means that nothing was put out.
int CNC_Goround::GoroundLevel(CNcDocument* pDoc, CGeometry* geometry, double top, double depth, int first) {
  CRestoreOnExit<int32_t> keepSide(m_nSide), keepDirection(m_nDirection);
  std::unique_ptr<CArray<C3dPoint>> steps;
  const bool zProfile = m_nProfileMode == 3 && !m_strProfile.IsEmpty();
  if (zProfile) {
    steps.reset(BuildProfileSteps(pDoc));
    if (!steps) {
      g_AbortFlag = true;  // reported there; nothing may follow the message
      return 0;
    }
  }
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  SetUpEngine(*this, *pMcn, engine, true);
  pMcn->Goround(geometry ? geometry->m_strName.GetString() : m_strContour.GetString(), m_strProfile.GetString());
  // Must precede LoadContour, which reads m_nDirection when it loads the spans. The restore above
  // undoes the change, so it does not pile up from level to level.
  if (g_OperationTransform->ReversesDirection()) m_nDirection = m_nDirection != 0 ? 0 : 1;
  if (!LoadContour(pDoc, engine, geometry)) {
    g_AbortFlag = true;
    return 0;
  }
  engine.TransformContour();
  if (engine.CheckContour() != 0) {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return 0;
  }
  // Set from the first level alone, so the plane stays above the work surface instead of sinking
  // with the top of each deeper level.
  if (first) pMcn->SetCldist(m_dFeedPlane + top);
  pMcn->SetZsurf(top);
  if (!steps) {
    // Half the diameter moves the path from tool edge to tool centre; in part-surface mode it is
    // left out. Diameter 10, allowance 0.5 and side -1 give an offset of -5.5.
    const double k = m_bPartSurface ? 0.0 : pMcn->GetToolDiameter() / 2.0;
    pMcn->SetDepth(depth);
    engine.SetContourZ(top - depth);
    const int error = engine.ProfilePass((m_dFinishXY + k) * m_nSide, false, true);
    // Replaces the value from LoadContour: what matters for the retract is whether the passes
    // after offsetting are closed, not the contour as drawn.
    s_bClosedContour = engine.m_bClosedPasses;
    if (error != 0) g_AbortFlag = true;
  } else {
    int error = 0;
    const int count = static_cast<int>(steps->GetSize());
    for (int j = 0; j < count; ++j) {
      const C3dPoint& point = (*steps)[j];
      // A step's y is a height relative to the top, negative downwards, and its x is the sideways
      // offset. With top 0 and y = -2 the depth is 2 and the contour lies at Z -2.
      pMcn->SetDepth(-point.y);
      engine.SetContourZ(top + point.y);
      // x is only given its sign here, since BuildProfileSteps has already passed the tool radius
      // and the allowances into it.
      error = engine.ProfilePass(point.x * m_nSide, j < count - 1, true);
      if (!engine.m_bClosedPasses) {
        s_bClosedContour = 0;
        pMcn->GotoZ(RetractZ(), FALSE);
      } else {
        s_bClosedContour = 1;
      }
      if (!g_Running) {
        engine.ClearWorkLists();
        break;
      }
    }
    if (error != 0) g_AbortFlag = true;
  }
  return engine.m_nMovesOut;
}

int CNC_Goround::LoadContour(CNcDocument* pDoc, COffsetEngine& engine, CGeometry* geometry) {
  // Cleared first, so that a refused contour does not leave the answer of the one before.
  s_bClosedContour = 0;
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const bool workGroups = pDoc && pDoc->GetWorkGroupCount() > 0;
  auto applyGroup = [&](int number) {
    // A number without a work group leaves the origin as it is. The lambda is used only when
    // workGroups holds, which guarantees a document.
    if (const CNcWorkGroup* group = pDoc->FindWorkGroup(number)) pMcn->SetOrigin(group->ptOrigin, group->nNumber);
  };
  if (m_bJoinContours && CountNames(m_strContour) > 1) {
    int groupNumber = 0;
    if (workGroups && geometry && geometry->m_nFixtureOffset > 0) {
      groupNumber = geometry->m_nFixtureOffset;
      applyGroup(groupNumber);
    }
    for (int i = 0; i < CountNames(m_strContour); ++i) {
      const CString contourName = GetNameAt(m_strContour, i);
      CGeometry* contour = doc ? doc->FindGeometry(contourName.GetString(), CGeometry::kContour) : nullptr;
      if (!contour) {
        Fail(IDS_OPS_CONTOUR_MISSING, contourName.GetString());
        return 0;
      }
      // A joined chain is cut from one origin, the first contour's. Once that contour has a
      // fixture offset, each of the others must have the same.
      if (groupNumber != 0 && contour->m_nFixtureOffset != groupNumber) {
        Fail(IDS_OPS_WORK_GROUPS);
        return 0;
      }
      if (engine.LoadGeometry(*contour, i + 1, false, false) != 0) {
        engine.ClearWorkLists();
        return 0;
      }
    }
    // A chain counts as open even if its ends meet, until a pass reports otherwise.
    s_bClosedContour = 0;
    return 1;
  }
  if (!geometry) return 0;
  if (workGroups) {
    if (geometry->m_nFixtureOffset < 1) geometry->m_nFixtureOffset = 0;
    else applyGroup(geometry->m_nFixtureOffset);
  }
  // Start and end spans refer to one particular contour, so with a group or several names each
  // contour is loaded whole, from span 1 at 0.0 to its last at 1.0.
  const bool partial = !m_bSameGroup && CountNames(m_strContour) <= 1;
  const int error = partial ? engine.LoadContourSpans(*geometry, 1, m_nStartSpan, m_dStartPos, m_dStartDist, m_nEndSpan,
                                                      m_dEndPos, m_dEndDist, m_nDirection != 0)
                            : engine.LoadContourSpans(*geometry, 1, 1, 0.0, 0.0, geometry->GetCount(), 1.0, 0.0,
                                                      m_nDirection != 0);
  if (error != 0) {
    engine.ClearWorkLists();
    return 0;
  }
  s_bClosedContour = engine.IsContourClosed() ? 1 : 0;
  return 1;
}

// Turns the named Z profile into steps for GoroundLevel. The caller owns the returned array; null
// means failure, upon which the caller raises the abort flag.
CArray<C3dPoint>* CNC_Goround::BuildProfileSteps(CNcDocument* pDoc) {
  auto steps = std::make_unique<CArray<C3dPoint>>();
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CGeometry* profile = doc ? doc->FindGeometry(m_strProfile.GetString(), CGeometry::kProfile) : nullptr;
  if (!profile) {
    RegisterOperationMessages();
    ShowErrorMessage(IDS_OPS_CONTOUR_MISSING, m_strProfile.GetString());
    return nullptr;
  }
  if (engine.LoadContourSpans(*profile, 1, 1, 0.0, 0.0, profile->GetCount(), 1.0, 0.0, false) != 0) {
    engine.ClearWorkLists();
    return nullptr;
  }
  engine.m_bZProfile = 1;
  engine.TransformContour();
  if (engine.CheckContour() != 0) {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return nullptr;
  }
  // The same tool-centre distance as in GoroundLevel, handed over here together with the
  // allowances because the steps' offsets are later used without adding either.
  const double k = m_bPartSurface ? 0.0 : pMcn->GetToolDiameter() / 2.0;
  // Taken from the machine tool, where Execute has already put the operation's own cut depth if
  // that is positive.
  engine.m_dVectorStep = pMcn->dblCutDepth;
  if (engine.ZProfileSteps(*steps, engine.m_nSide, m_dFinishXY, m_dFinishZ, k, pMcn->GetMillToolRadius(), m_dVectorTol,
                           false, false, false) != 0) {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return nullptr;
  }
  return steps.release();
}

// Finishes a sloping wall by offsetting the contour twice, at the top and at the bottom, and
// having the engine stroke between the two results.
void CNC_Goround::TaperFinish(CNcDocument* pDoc, CGeometry* geometry) {
  CRestoreOnExit<int32_t> keepSide(m_nSide), keepDirection(m_nDirection);
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  SetUpEngine(*this, *pMcn, engine, false);
  if (g_OperationTransform->ReversesDirection()) m_nDirection = m_nDirection != 0 ? 0 : 1;
  if (!LoadContour(pDoc, engine, geometry)) return;
  engine.TransformContour();
  if (engine.CheckContour() != 0) {
    engine.ClearWorkLists();
    g_AbortFlag = true;
    return;
  }
  CLinkList topList, bottomList;
  topList.m_strName = "~Topcon.tmp";
  bottomList.m_strName = "~Botcon.tmp";
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetCldist(m_dFeedPlane + m_dWorkSurface);
  const double angle = m_dTaperAngle * kDegree;
  const double r = pMcn->GetMillToolRadius();
  const double correction =
      m_nProfileMode == 2 && r != 0.0 ? r + r * (1.0 - std::sin(angle)) * std::tan(angle) - r * std::cos(angle) : 0.0;
  const double k = m_bPartSurface ? 0.0 : pMcn->GetToolDiameter() / 2.0;
  pMcn->SetDepth(0.0);
  engine.SetContourZ(m_dWorkSurface);
  engine.ClearArea((k + m_dFinishXY - correction) * m_nSide, &topList, false, false);
  engine.SetContourZ(m_dWorkSurface - m_dDepth + m_dFinishZ);
  // The bottom contour lies further out by the slope over the depth. With k = 5, no allowance or
  // correction, 45 degrees and depth 10, the top offset is 5 and the bottom one 15, before the
  // side gives the sign.
  if (engine.ClearArea((m_dFinishXY + k + std::fabs(std::tan(angle) * m_dDepth) - correction) * m_nSide, &bottomList,
                       true, false) != 0) {
    // No wall is stroked after the offset's message.
    g_AbortFlag = true;
    topList.RemoveAll();
    bottomList.RemoveAll();
    return;
  }
  m_nSide = keepSide.Saved();
  m_nDirection = keepDirection.Saved();
  if (!ReportEngineStatus(engine.TaperBetweenContours(topList, bottomList))) g_AbortFlag = true;
  topList.RemoveAll();
  bottomList.RemoveAll();
}

// ---------------------------------------------------------------------------
// Edit

namespace {

// The profile's sheet fields beyond those of every contour-following
// operation.
template <class Sync>
void SyncGoroundSheet(CNC_Goround& op, CGoroundSheetFields& f, Sync sync) {
  // One list serves both directions, with sync deciding which way a value goes, so a field added
  // here is both shown in the dialog and taken back from it.
  SyncContourSheet(op, f, sync);
  sync(op.m_dFinishZ, f.finishZ);
  sync(op.m_bFinishFullDepth, f.finishFullDepth);
  sync(op.m_dLeadInWidth, f.leadInWidth);
  sync(op.m_dLeadInRadius, f.leadInRadius);
  sync(op.m_dRampAngle, f.rampAngle);
  sync(op.m_nRampMode, f.rampMode);
  sync(op.m_dLeadOutWidth, f.leadOutWidth);
  sync(op.m_dLeadOutRadius, f.leadOutRadius);
  sync(op.m_bLeadOutZAfter, f.leadOutZAfter);
  sync(op.m_bIgnoreFlute, f.ignoreFlute);
  sync(op.m_bMergeSpans, f.mergeSpans);
  sync(op.m_bAlternateDirection, f.alternateDirection);
  sync(op.m_b3AxisFinish, f.threeAxisFinish);
  sync(op.m_dVectorTol, f.vectorTol);
  sync(op.m_dTaperAngle, f.taperAngle);
  sync(op.m_bFinishOnly, f.finishOnly);
  sync(op.m_dCutDepth, f.cutDepth);
  sync(op.m_strProfile, f.profile);
  sync(op.m_nProfileMode, f.profileMode);
}

}  // namespace

int CNC_Goround::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterOperationMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const CContourChoice choice{m_strContour, m_dWorkSurface, m_dDepth,  m_dFeedPlane, m_nStartSpan,
                              m_dStartPos,  m_dStartDist,   m_nEndSpan, m_dEndPos,     m_dEndDist};
  if (bNew) TakeDefaultContour(doc, choice);
  if (doc && !doc->GetPickedText().IsEmpty()) {
    // The high 16 bits tell what was picked, 1 a contour, 3 a profile, 5 a point, the same numbers
    // as in kPrompts below: 0x00030002 is a profile.
    const int kind = static_cast<int>(doc->GetPickWord() >> 16);
    if (kind == 1) {
      TakePickedContour(*doc, choice);
    } else if (kind == 3) {
      m_strProfile = doc->GetPickedText();
    } else if (kind == 5) {
      m_ptFrom = doc->GetPickedPoint();
    }
  }
  // A lead without length is switched off before the sheet is filled, so the dialog shows it as
  // off. This and the picked values above remain even if the dialog is cancelled.
  if (!(m_dLeadInDist > 0.0)) m_nLeadInType = 0;
  if (!(m_dLeadOutDist > 0.0)) m_nLeadOutType = 0;

  CGoroundSheetFields f;
  f.stackedTabs = false;
  SyncGoroundSheet(*this, f, kToSheet);
  FromPointToSheet(*this, f);
  const int result = RunNcDialog(pDoc, f);
  if (result == NC_DIALOG_CANCEL) return result;
  // Also runs when the dialog closes for a pick, so what the user has typed is kept and shows
  // again when Edit reopens with the picked item.
  SyncGoroundSheet(*this, f, kFromSheet);
  FromPointFromSheet(*this, f);
  if (result == NC_DIALOG_PICK) {
    pickRequest = f.contourPick | f.profilePick | f.fromPick;
    static constexpr CPickPrompt kPrompts[] = {
        {1, IDS_OPS_PICK_CONTOUR, 16}, {3, IDS_OPS_PICK_PROFILE, 16}, {5, IDS_OPS_PICK_POINT, 0}};
    RequestPick(doc, pickRequest, promptId, kPrompts);
  }
  return result;
}
