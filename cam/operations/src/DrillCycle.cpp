/*
 * Runs one of six hole-making cycles over the holes of named patterns, or over a single hole given
 * by its position. The cycle number is the key to the whole: it picks the name, the accepted tools
 * and the engine routine from tables that share one order. Execute refuses bad levels or a zero
 * feed and dispatches to RunCycle, which checks the tool, loads the holes into a path engine,
 * transforms them and calls the routine. Refusals show a message and set the global abort flag.
 * Edit copies values to and from a dialog and can end in a request to pick a pattern on screen.
 */
#include "operations/DrillCycle.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/PatternLoading.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_DrillCycle, CNC_Data, 1)

namespace {

// These are the kinds a cycle can run on. The wider set below is used for the lookup alone, and
// LoadPoints passes both sets on together.
constexpr int kPatternKinds = CGeometry::kPattern | CGeometry::kGrid;
// Names are looked up among every kind, so that a contour of the name is
// refused as no pattern rather than reported missing.
constexpr int kEveryKind = CGeometry::kPattern | CGeometry::kContour | CGeometry::kProfile | CGeometry::kGrid;

void RegisterDrillMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33362 \"Bore, Drill, Endmill or Ball nosed Endmill\"\n"
        "33369 \"wiertło, frezy trzpieniowy lub rozwiertak\"\n"
        "33376 \"rozwiertak lub wiertło\"\n"
        "33379 \"Gwintownik\"\n"
        "33876 \"Kliknij szyk.\"\n"
        "34113 \"Wytaczanie\"\n"
        "34144 \"Wiercenie gł. otworów\"\n"
        "34148 \"Wiercenie\"\n"
        "34259 \"Wiercenie z wycofaniem\"\n"
        "34272 \"Rozwiercanie\"\n"
        "34305 \"Gwintownik\"\n");
    return true;
  }();
  (void)done;
}

// What one cycle member accepts and which routine it runs.
struct CycleRow {
  // The spans refer to the constant arrays below, which live for the whole program, so a row can
  // be kept by reference.
  std::span<const int> tools;
  UINT toolsText;
  // The routines share one signature, in the order clearance height, bottom height, feed plane
  // distance, dwell, options, pecks. That lets RunCycle call any of them through a single line.
  void (CPathEngine::*routine)(double, double, double, double, int, int);
};

constexpr int kDrillTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill, TOOL_Drill,
                               TOOL_Reamer,  TOOL_BoringBar,   TOOL_CentreDrill};
constexpr int kReamTools[] = {TOOL_SlotDrill, TOOL_Drill, TOOL_Reamer};
constexpr int kBoreTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill, TOOL_Drill, TOOL_Reamer, TOOL_BoringBar};
constexpr int kTapTools[] = {TOOL_Tap};

const CycleRow& RowOf(int cycle) {
  // The position in this table is the cycle number, so the order must stay the same as in the name
  // table of GetOpName. The first three rows differ only in the routine.
  static const CycleRow rows[] = {
      {kDrillTools, IDS_DRILL_TOOLS, &CPathEngine::Drill},
      {kDrillTools, IDS_DRILL_TOOLS, &CPathEngine::DeepDrill},
      {kDrillTools, IDS_DRILL_TOOLS, &CPathEngine::PeckDrill},
      {kReamTools, IDS_REAM_TOOLS, &CPathEngine::Ream},
      {kBoreTools, IDS_BORE_TOOLS, &CPathEngine::Bore},
      {kTapTools, IDS_TAP_TOOLS, &CPathEngine::Tap},
  };
  // The clamp keeps the index inside the table: -3 gives row 0 and 9 gives row 5. RunCycle rejects
  // such numbers beforehand, so there it does not change the choice.
  return rows[std::clamp(cycle, 0, 5)];
}

// An empty second text is passed on as null. The abort flag is set after the message, and the
// caller still has to return by itself.
void Refuse(UINT id, const CString& first, const CString& second = CString()) {
  ShowErrorMessage(id, first.GetString(), second.IsEmpty() ? nullptr : second.GetString());
  g_AbortFlag = true;
}

}  // namespace

CNC_DrillCycle::CNC_DrillCycle(int cycle, int options, const CString& patterns, double feedPlane, double workSurface,
                               double depth, double dwell, int pecks)
    : m_nCycle(cycle),
      m_nOptions(options),
      m_strPatterns(patterns),
      m_dFeedPlane(feedPlane),
      m_dWorkSurface(workSurface),
      m_dDepth(depth),
      m_dDwell(dwell),
      m_nPecks(pecks) {}

CNC_DrillCycle::CNC_DrillCycle(CNcDocument* /*pDoc*/, const CNcLegacyRecord& record, double scale) {
  auto real = [&](int i) { return static_cast<double>(record.Float(i)); };
  // Words 0 to 6 are folded into option bits of the same number: with words 1 and 5 set to 1 and
  // the others 0, this adds 2 + 32 = 34. Bit 6 can also come from word 9, when that is positive as
  // a signed number.
  for (int i = 0; i <= 6; ++i) m_nOptions |= static_cast<int32_t>(record.Word(i)) << i;
  if (static_cast<int16_t>(record.Word(9)) > 0) m_nOptions |= 1 << 6;
  m_nPecks = static_cast<int16_t>(record.Word(7));
  // The cycle is settled in three steps, and a later one overrides an earlier one. Word 8 gives
  // the basic kind, word 4 turns it into deep drilling, and word 5 into chip breaking, which wins
  // when both are set.
  switch (record.Word(8)) {
    case 1: m_nCycle = kReam; break;
    case 2: m_nCycle = kBore; break;
    case 3: m_nCycle = kTap; break;
    default: m_nCycle = kDrill; break;
  }
  if (record.Word(4) != 0) m_nCycle = kDeepDrill;
  if (record.Word(5) != 0) m_nCycle = kChipBreak;
  m_dFeedPlane = real(5) * scale;
  m_dWorkSurface = real(6) * scale;
  m_dDepth = real(7) * scale;
  // The dwell is not a length, so unlike the three levels before it, it is not scaled.
  m_dDwell = real(8);
  // Without a word 9 the record describes one hole by its coordinates. They are written as text
  // that ParsePositionText can read back: 0.5 and -1 at a scale of 25.4 become "X12.700,Y-25.400".
  // Otherwise the pattern name starts 72 bytes into the record's text.
  if (!record.HoldsWord(9))
    m_strPatterns = CString::Formatted("X%.3f,Y%.3f", real(9) * scale, real(10) * scale);
  else
    m_strPatterns = record.pText ? LegacyNameToString(record.pText + 72) : "";
}

std::optional<C3dPoint> CNC_DrillCycle::ParsePositionText(const CString& text) {
  double x = 0.0, y = 0.0;
  int used = 0;
  const char* s = text.GetString();
  // The %n item does not count towards the result, so 2 means both numbers were read, and only
  // then is used valid. The end-of-text test makes a longer name fail: "X10.5,Y-3" gives a point,
  // "X10.5,Y-3,HOLES" does not and is looked up as names.
  if (std::sscanf(s, "X%lf,Y%lf%n", &x, &y, &used) != 2 || s[used] != '\0') return std::nullopt;
  return C3dPoint(x, y, 0.0);
}

// ---------------------------------------------------------------------------
// Archive

void CNC_DrillCycle::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nCycle << m_nOptions;
    SerializeFieldValue(ar, FieldKind::Text, &m_strPatterns, nullptr);
    // Two yes/no values share one word: same group is bit 0 and reversed points bit 1, so both
    // together are stored as 3. The loading branch unpacks the same bits.
    const int32_t flags = (m_bSameGroup ? 1 : 0) | (m_bReversePoints ? 2 : 0);
    ar << m_dFeedPlane << m_dWorkSurface << m_dDepth << m_dDwell << m_nPecks << flags;
    return;
  }
  // Loading goes into a copy of this operation, which is assigned back only at the end. A read
  // that throws leaves the operation unchanged, and members the record does not carry keep their
  // present values.
  CNC_DrillCycle loaded(*this);
  int32_t flags = 0;
  ar >> loaded.m_nCycle >> loaded.m_nOptions;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strPatterns, nullptr);
  ar >> loaded.m_dFeedPlane >> loaded.m_dWorkSurface >> loaded.m_dDepth >> loaded.m_dDwell >> loaded.m_nPecks >> flags;
  loaded.m_bSameGroup = flags & 1;
  loaded.m_bReversePoints = (flags >> 1) & 1;
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_DrillCycle::GetOpName(CString& name) {
  RegisterDrillMessages();
  // Indexed by cycle number like the rows in RowOf. A number outside 0 to 5 gives an empty name,
  // as no entry belongs to it.
  static constexpr UINT kNames[] = {34148, 34144, 34259, 34272, 34113, 34305};
  name = m_nCycle >= 0 && m_nCycle <= 5 ? LoadResString(kNames[m_nCycle]) : CString();
}

void CNC_DrillCycle::GetOpParameters(CString& text) {
  text = CString::Formatted("Pattern %s", m_strPatterns.GetString());
}

void CNC_DrillCycle::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\" At Z%s, %s deep", name.GetString(), m_strPatterns.GetString(),
                            FormatLength(m_dWorkSurface).GetString(), FormatLength(m_dDepth).GetString());
}

void CNC_DrillCycle::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) {
  WriteStandardListing(file, indent);
}

CNC_Data* CNC_DrillCycle::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_DrillCycle::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

int CNC_DrillCycle::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterDrillMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // A new operation starts from the document's default pattern and levels. This comes before the
  // pick is taken, so that a picked pattern replaces the default.
  if (doc && bNew) {
    int spans = 0;
    doc->GetDefaultGeometry(kPatternKinds, m_strPatterns, m_dWorkSurface, m_dDepth, m_dFeedPlane, spans);
  }
  // A non-zero upper half of the pick word means the dialog is being opened again after a pick.
  // The picked name replaces the pattern text, and the levels are then looked up for that new
  // name.
  if (doc && (doc->GetPickWord() >> 16) != 0) {
    m_strPatterns = doc->GetPickedText();
    doc->GetGeometryLevels(m_strPatterns.GetString(), kPatternKinds, m_dWorkSurface, m_dDepth, m_dFeedPlane);
  }
  // The operation's own machine comes first, then the document's. With neither, the dialog is set
  // up as for a machine that is not a lathe.
  const CMachineTool* machine = pMcn ? pMcn : doc ? doc->GetMachineTool() : nullptr;
  const bool lathe = machine && machine->GetMachineType() == MACHINE_LATHE;
  CCannedCycleFields f;
  // The option boxes show bits of the options, which come back whole.
  f.clearPlane = (m_nOptions >> 1) & 1;
  // For example, options of 36 have bits 2 and 5 set, so this box and the one for tap reversal are
  // ticked and the others are clear.
  f.dwellBeforeRetract = (m_nOptions >> 2) & 1;
  f.noTapReversal = (m_nOptions >> 5) & 1;
  f.rapidDeepDrill = (m_nOptions >> 6) & 1;
  f.ignoreLead = (m_nOptions >> 7) & 1;
  // On a lathe the dialog starts with no pattern and no grouping. Both are copied back below, so
  // unless the dialog fills them in, accepting it clears what the operation had.
  f.patterns = lathe ? CString() : m_strPatterns;
  f.sameGroup = lathe ? 0 : m_bSameGroup;
  f.lathe = lathe;
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    SyncLevels(*this, f, sync);
    sync(m_dDwell, f.dwell);
    sync(m_nPecks, f.pecks);
    sync(m_nCycle, f.cycle);
    sync(m_nOptions, f.options);
  });
  // A pick also passes this test, so what was typed before leaving the dialog is kept while the
  // user selects a pattern.
  if (result != NC_DIALOG_CANCEL) {
    m_strPatterns = f.patterns;
    m_bSameGroup = f.sameGroup;
  }
  if (result == NC_DIALOG_PICK) {
    pickRequest = 0x10040;
    static constexpr CPickPrompt kPrompts[] = {{1, IDS_OPS_PICK_PATTERN, 16}};
    RequestPick(doc, pickRequest, promptId, kPrompts);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_DrillCycle::Execute(CNcDocument* pDoc) {
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterDrillMessages();
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  // Applies to mills only. The negated comparison also refuses equal heights and a value that is
  // not a number: a clear plane of 5 over a surface at 5 is refused, 5.1 is accepted.
  if (pMcn->GetMachineType() == MACHINE_MILL && !(pMcn->dblClearPlane > m_dWorkSurface)) {
    Refuse(IDS_OPS_WORK_SURFACE, name, parameters);
    return;
  }
  if (!(pMcn->dblFeed > 0.0)) {
    Refuse(IDS_OPS_FEED_ZERO, name);
    return;
  }
  switch (m_nCycle) {
    case kDrill:
    case kDeepDrill:
    case kChipBreak: DrillFamily(pDoc); break;
    case kReam: Ream(pDoc); break;
    case kBore: Bore(pDoc); break;
    case kTap: Tap(pDoc); break;
    default: break;
  }
}

// The four methods lead to the same RunCycle. What sets the cycles apart is the table row chosen
// there from the cycle number, not the method that was called.
void CNC_DrillCycle::DrillFamily(CNcDocument* pDoc) { RunCycle(pDoc); }
void CNC_DrillCycle::Ream(CNcDocument* pDoc) { RunCycle(pDoc); }
void CNC_DrillCycle::Bore(CNcDocument* pDoc) { RunCycle(pDoc); }
void CNC_DrillCycle::Tap(CNcDocument* pDoc) { RunCycle(pDoc); }

void CNC_DrillCycle::RunCycle(CNcDocument* pDoc) {
  // The range is tested before RowOf is used, because its clamp would otherwise run an unknown
  // number as the first or last cycle.
  if (!pMcn || m_nCycle < kDrill || m_nCycle > kTap) return;
  const CycleRow& row = RowOf(m_nCycle);
  CString name;
  GetOpName(name);
  if (std::find(row.tools.begin(), row.tools.end(), pMcn->GetToolType()) == row.tools.end()) {
    Refuse(IDS_OPS_WRONG_TOOL, name, LoadResString(row.toolsText));
    return;
  }
  if (!(pMcn->GetToolDiameter() > 0.0)) {
    Refuse(IDS_OPS_TOOL_DIAMETER, name);
    return;
  }
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  CDocumentWorkGroups view(pDoc);
  engine.m_pDoc = &view;
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(m_dDepth);
  // Holes are loaded after the surface and depth have been set on the machine. When loading fails,
  // no cycle is started.
  if (!LoadPoints(pDoc, engine)) return;
  // The two heights are absolute, measured from the work surface: a surface at 0 with a feed plane
  // of 2 and a depth of 20 gives a clearance of 2 and a bottom of -20.
  const double clearZ = m_dWorkSurface + m_dFeedPlane, bottom = m_dWorkSurface - m_dDepth;
  pMcn->ExtendZRange(bottom);
  // The transformation works on the holes already in the engine, so it has to follow LoadPoints
  // and come before the routine.
  engine.TransformContour();
  if ((m_nCycle == kDeepDrill || m_nCycle == kChipBreak) && m_nPecks < 1) {
    // A machine with no cut depth set drills in one peck.
    const double cutDepth = pMcn->dblCutDepth;
    // A depth of 20 with a cut of 6 gives 3 + 1 = 4 pecks, and an exact 18 also gives 4. The
    // result is stored in the member, so a second run of the same object uses it without working
    // it out again.
    m_nPecks = cutDepth > 0.0 ? static_cast<int32_t>(std::floor(m_dDepth / cutDepth)) + 1 : 1;
  }
  (engine.*row.routine)(clearZ, bottom, m_dFeedPlane, m_dDwell, m_nOptions, m_nPecks);
}

// Wraps the point in a temporary pattern of one hole, so that it passes through the same
// LoadGeometry call as a whole pattern. A result of 0 is success; on failure the engine's lists
// are emptied and the abort flag is set.
bool CNC_DrillCycle::LoadOnePoint(CPathEngine& engine, const C3dPoint& point, int contour) {
  CGeometry hole;
  hole.m_nType = CGeometry::kPattern;
  hole.m_ptDatum = C3dPoint(0.0, 0.0, 0.0);
  hole.AddTail(new C3dPoint(point));
  if (engine.LoadGeometry(hole, contour, true, false) == 0) return true;
  engine.ClearWorkLists();
  g_AbortFlag = true;
  return false;
}

bool CNC_DrillCycle::LoadPoints(CNcDocument* pDoc, CPathEngine& engine) {
  RegisterDrillMessages();
  // Contour numbers start at 1. On a lathe the hole at the centre takes 1 and the holes that
  // follow begin at 2; on other machines the increment is never evaluated and they begin at 1.
  int contour = 1;
  if (pMcn && pMcn->GetMachineType() == MACHINE_LATHE && !LoadOnePoint(engine, C3dPoint(0.0, 0.0, 0.0), contour++))
    return false;
  // A program of the older format may name one hole by its position.
  const std::optional<C3dPoint> position = m_bSameGroup ? std::nullopt : ParsePositionText(m_strPatterns);
  CPatternLoad kinds;
  kinds.lookupKinds = kEveryKind;
  kinds.acceptedKinds = kPatternKinds;
  // A parsed position loads one hole, otherwise the text is treated as pattern names. With the
  // same-group option set the text is never parsed as a position.
  if (position ? !LoadOnePoint(engine, *position, contour++)
               : !LoadNamedPatterns(GetNcOperationDocument(pDoc), engine, m_strPatterns, m_bSameGroup != 0, kinds,
                                    contour))
    return false;
  // Reversal comes last, so it covers the full list, including the centre hole of a lathe.
  if (m_bReversePoints) engine.ReverseContour();
  return true;
}
