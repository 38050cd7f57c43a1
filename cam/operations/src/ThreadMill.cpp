/*
 * Edits, stores and runs a thread milling operation over a list of named geometries. A run goes
 * from Execute, which tests the clear plane and the feed, to Generate, which tests the tool and
 * the pass counts, loads the geometries into a path engine and passes it the block built by
 * MakeParameters. A refusal shows a message and raises g_AbortFlag. The message table has to be
 * registered before a text is looked up, so the entry points that need one call
 * RegisterThreadMillMessages first. The two free functions work on the dialog's copy of the
 * fields, not on the operation.
 */
#include "operations/ThreadMill.h"

#include <cmath>

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/EngineStatus.h"
#include "core/MessageHelpers.h"
#include "core/StringTable.h"
#include "model/FieldTable.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/DrillCycle.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/PatternLoading.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"
#include "toolpath/Geometry.h"

IMPLEMENT_SERIAL(CNC_ThreadMill, CNC_Data, 1)

namespace {

// One mask serves the default choice, the name lookup, the level lookup and the loading, so a name
// accepted in the dialog is not rejected for its kind at run time.
constexpr int kThreadKinds = CGeometry::kPattern | CGeometry::kContour | CGeometry::kGrid;

// The lambda initialises a local static, so the table is added on the first call and later calls
// cost next to nothing. That is why callers can repeat it freely.
void RegisterThreadMillMessages() {
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33382 \"Single or multi point Threadmill\"\n"
        "33498 \"Either \\\"%1\\\" does not exist, or is not a Pattern name\"\n"
        "33713 \"Either the tool's flute length is zero and/or the tool's maximum cutting depth is zero\"\n"
        "33714 \"The number of Z axis passes is too small\"\n"
        "33779 \"Średnica gwintu musi być większa od średnicy początkowej\"\n"
        "33780 \"Średnica gwintu musi być mniejsza od średnicy początkowej\"\n"
        "33781 \"Średnica gwintu i średnica początkowa nie mogą być zerowe\"\n"
        "33783 \"Skok musi być większy od zera\"\n"
        "34306 \"Frezowanie gwintu\"\n");
    return true;
  }();
  (void)done;
}

// Empty inserts are passed on as null pointers. The function returns void so that callers can
// write "return Refuse(...)" and leave in one statement.
void Refuse(UINT id, const CString& first = CString(), const CString& second = CString()) {
  ShowErrorMessage(id, first.IsEmpty() ? nullptr : first.GetString(), second.IsEmpty() ? nullptr : second.GetString());
  g_AbortFlag = true;
}

}  // namespace

// Returns the message id of the first rule broken, or 0 when the fields are acceptable. The tests
// are written as negated comparisons so that a NaN is refused as well.
UINT CheckThreadMillFields(const CThreadMillFields& f) {
  if (!(f.pitch > 0.0)) return IDS_THREADMILL_PITCH;
  // This has to come before the two comparisons below: an external thread with thread diameter 0
  // and start diameter 10 would satisfy 0 < 10 and slip through.
  if (!(f.startDia > 0.0) || !(f.threadDia > 0.0)) return IDS_THREADMILL_DIAMETERS;
  // An internal thread grows outward from its hole, so start 8.5 and thread 10 pass, while 10 and
  // 10 are refused. The external rule is the mirror image, and equal diameters fail there too.
  if (f.internal && !(f.threadDia > f.startDia)) return IDS_THREADMILL_INTERNAL;
  if (!f.internal && !(f.threadDia < f.startDia)) return IDS_THREADMILL_EXTERNAL;
  return 0;
}

// Names that are not found are reported one at a time without stopping the loop. With no document,
// each name in the list is reported and the three levels keep their values.
void ReloadThreadMillLevels(CNcOperationDocument* doc, CThreadMillFields& f) {
  RegisterThreadMillMessages();
  for (int i = 0, n = CountNames(f.patterns); i < n; ++i) {
    const CString entry = GetNameAt(f.patterns, i);
    if (!doc || !doc->FindGeometry(entry.GetString(), kThreadKinds))
      ShowErrorMessage(IDS_THREADMILL_NOT_PATTERN, entry.GetString());
  }
  // The whole list is passed, not a single entry, and the levels are written straight into the
  // dialog's fields.
  if (doc) doc->GetGeometryLevels(f.patterns.GetString(), kThreadKinds, f.workSurface, f.depth, f.feedPlane);
}

CNC_ThreadMill::CNC_ThreadMill(const CString& patterns, double feedPlane, double workSurface, double depth)
    : m_strPatterns(patterns), m_dFeedPlane(feedPlane), m_dWorkSurface(workSurface), m_dDepth(depth) {}

// ---------------------------------------------------------------------------
// Archive

uint32_t CNC_ThreadMill::PackInternalAndAngle() const {
  // The angle is cut to tenths and shares one word with the internal flag: 22.57 becomes 225, and
  // with the flag at 1 the word is 225 * 65536 + 1 = 14745601. It reads back as 22.5. Angles from
  // 0 to 6553.5 fit the sixteen bits.
  const auto tenths = static_cast<uint16_t>(static_cast<int32_t>(std::trunc(m_dStartAngle * 10.0)));
  // The mask keeps the flag inside the low half, where it can't disturb the angle.
  return (static_cast<uint32_t>(tenths) << 16) | (static_cast<uint32_t>(m_bInternal) & 0xFFFFu);
}

void CNC_ThreadMill::UnpackInternalAndAngle(uint32_t word) {
  m_bInternal = static_cast<int32_t>(word & 0xFFFFu);
  m_dStartAngle = static_cast<double>(word >> 16) / 10.0;
}

// The order of the fields is the file format, so both branches have to list them identically.
// Loading fills a copy that is assigned at the end, so a read that throws partway leaves this
// object as it was.
void CNC_ThreadMill::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // Saving stamps the current version over whatever was loaded. The taper segment count is
    // written unconditionally below, so kVersion has to include kTaperSegmentsBit or the loader
    // would leave that word unread and misread what follows.
    m_nVersion = kVersion;
    ar << m_nVersion;
    SerializeFieldValue(ar, FieldKind::Text, &m_strPatterns, nullptr);
    ar << m_dFeedPlane << m_dWorkSurface << m_dDepth << m_dStartDia << m_dTaperAngle << m_dThreadDia << m_dPitch
       << m_dIncludedAngle;
    ar << m_bSameGroup << m_bTapered << m_nCutPasses << m_nSubroutineID << m_bUseSubroutine << m_bTraverseClearPlane
       << m_bRightHand << m_bClimb << m_nZPasses << m_bMultiPoint;
    ar << PackInternalAndAngle() << m_nTaperSegments;
    return;
  }
  CNC_ThreadMill loaded(*this);
  ar >> loaded.m_nVersion;
  SerializeFieldValue(ar, FieldKind::Text, &loaded.m_strPatterns, nullptr);
  ar >> loaded.m_dFeedPlane >> loaded.m_dWorkSurface >> loaded.m_dDepth >> loaded.m_dStartDia >>
      loaded.m_dTaperAngle >> loaded.m_dThreadDia >> loaded.m_dPitch >> loaded.m_dIncludedAngle;
  ar >> loaded.m_bSameGroup >> loaded.m_bTapered >> loaded.m_nCutPasses >> loaded.m_nSubroutineID >>
      loaded.m_bUseSubroutine >> loaded.m_bTraverseClearPlane >> loaded.m_bRightHand >> loaded.m_bClimb >>
      loaded.m_nZPasses >> loaded.m_bMultiPoint;
  uint32_t packed = 0;
  ar >> packed;
  loaded.UnpackInternalAndAngle(packed);
  // Records without the bit hold no segment count. The copy started from this object's values, so
  // the default of 4 has to be set explicitly before the optional read.
  loaded.m_nTaperSegments = 4;
  if (static_cast<uint32_t>(loaded.m_nVersion) & kTaperSegmentsBit) ar >> loaded.m_nTaperSegments;
  *this = loaded;
}

// ---------------------------------------------------------------------------
// Texts and copies

void CNC_ThreadMill::GetOpName(CString& name) {
  RegisterThreadMillMessages();
  name = LoadResString(IDS_THREADMILL_NAME);
}

void CNC_ThreadMill::GetOpParameters(CString& text) {
  text = CString::Formatted("Pattern %s", m_strPatterns.GetString());
}

void CNC_ThreadMill::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s \"%s\" At Z%s, %s deep", name.GetString(), m_strPatterns.GetString(),
                            FormatLength(m_dWorkSurface).GetString(), FormatLength(m_dDepth).GetString());
}

void CNC_ThreadMill::WriteListing(CStdioFile& file, int indent, BOOL /*bLayout*/) {
  WriteStandardListing(file, indent);
}

CNC_Data* CNC_ThreadMill::CreateExecutable(CNcDocument* /*pDoc*/, int& more) { return CreateCloneExecutable(more); }

CNC_Data* CNC_ThreadMill::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Edit

int CNC_ThreadMill::Edit(CNcDocument* pDoc, int& pickRequest, int& promptId, BOOL bNew) {
  RegisterThreadMillMessages();
  SetExpressionDocument(pDoc);
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // A new operation takes its names and levels from the document's geometry; an existing one keeps
  // what it has.
  if (doc && bNew) {
    int spans = 0;
    doc->GetDefaultGeometry(kThreadKinds, m_strPatterns, m_dWorkSurface, m_dDepth, m_dFeedPlane, spans);
    const CMachineTool* machine = pMcn ? pMcn : doc->GetMachineTool();
    const double flute = machine ? machine->GetThreadMillCutDepth() : 0.0;
    // Rounding down and adding one gives enough passes for the check in Generate: depth 20 with
    // flute 8 gives 2 + 1 = 3. An exact multiple gets one extra, so depth 16 also gives 3.
    if (flute > 0.0) m_nZPasses = static_cast<int32_t>(std::floor(m_dDepth / flute)) + 1;
  }
  // A non-zero high word means a pick has supplied a text. It replaces the names, and the levels
  // are read again to match. This comes after the defaults so that the pick wins, and before the
  // sheet so that the sheet shows it.
  if (doc && (doc->GetPickWord() >> 16) != 0) {
    m_strPatterns = doc->GetPickedText();
    doc->GetGeometryLevels(m_strPatterns.GetString(), kThreadKinds, m_dWorkSurface, m_dDepth, m_dFeedPlane);
  }
  CThreadMillFields f;
  // Members and dialog fields are paired once here, and RunSyncedSheet supplies the copying
  // function. A new field has to be added to this list to take part in the exchange.
  const int result = RunSyncedSheet(pDoc, f, [&](auto sync) {
    sync(m_strPatterns, f.patterns);
    SyncLevels(*this, f, sync);
    sync(m_dStartDia, f.startDia);
    sync(m_dTaperAngle, f.taperAngle);
    sync(m_dThreadDia, f.threadDia);
    sync(m_dPitch, f.pitch);
    sync(m_dIncludedAngle, f.includedAngle);
    sync(m_dStartAngle, f.startAngle);
    sync(m_nCutPasses, f.cutPasses);
    sync(m_nZPasses, f.zPasses);
    sync(m_nSubroutineID, f.subroutineId);
    sync(m_nTaperSegments, f.taperSegments);
    sync(m_bSameGroup, f.sameGroup);
    sync(m_bTapered, f.tapered);
    sync(m_bUseSubroutine, f.useSubroutine);
    sync(m_bTraverseClearPlane, f.traverseClearPlane);
    sync(m_bRightHand, f.rightHand);
    sync(m_bClimb, f.climb);
    sync(m_bMultiPoint, f.multiPoint);
    sync(m_bInternal, f.internal);
  });
  // The sheet closed to let the user pick. The caller receives the request and the prompt, and the
  // picked text is taken up by the pick word test above on a later call.
  if (result == NC_DIALOG_PICK) {
    pickRequest = 0x10040;
    promptId = IDS_OPS_PICK_PATTERN;
    if (doc) doc->SetPickFilter(16);
  }
  return result;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_ThreadMill::Execute(CNcDocument* pDoc) {
  // The machine is tested first because the lines below dereference it.
  if (!pMcn || !BeginExecute(pDoc)) return;
  RegisterThreadMillMessages();
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  // The clear plane has to lie strictly above the work surface; equal heights are refused.
  if (!(pMcn->dblClearPlane > m_dWorkSurface)) return Refuse(IDS_OPS_WORK_SURFACE, name, parameters);
  if (!(pMcn->dblFeed > 0.0)) return Refuse(IDS_OPS_FEED_ZERO, name);
  Generate(pDoc);
}

void CNC_ThreadMill::Generate(CNcDocument* pDoc) {
  if (!pMcn) return;
  RegisterThreadMillMessages();
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // The loop runs over pointers so that the correction reaches the members. A count below 1
  // becomes 1 before the depth check uses it, and the document is marked as modified because the
  // operation's data has changed.
  for (int32_t* passes : {&m_nCutPasses, &m_nZPasses})
    if (*passes < 1) {
      *passes = 1;
      if (doc) doc->SetModifiedFlag(true);
    }
  CString name;
  GetOpName(name);
  const int tool = pMcn->GetToolType();
  if (tool != TOOL_ThreadMill && tool != TOOL_SinglePointThreadMill)
    return Refuse(IDS_OPS_WRONG_TOOL, name, LoadResString(IDS_THREADMILL_TOOLS));
  if (!(pMcn->GetToolDiameter() > 0.0)) return Refuse(IDS_OPS_TOOL_DIAMETER, name);
  const double flute = pMcn->GetThreadMillCutDepth();
  if (!(flute > 0.0)) return Refuse(IDS_THREADMILL_FLUTE);
  // The passes together have to reach the full depth: 2 passes of 8 give 16 and are refused for
  // depth 20, while 3 give 24. An exact match is accepted.
  if (flute * m_nZPasses < m_dDepth) return Refuse(IDS_THREADMILL_Z_PASSES);

  // The engine keeps a pointer to the link, so the link is declared first and outlives it.
  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(m_dDepth);
  CDocumentWorkGroups view(pDoc);
  engine.m_pDoc = &view;
  engine.SetCutterComp(1);
  if (!LoadPatterns(pDoc, engine)) return;
  // The bottom of the cut is the surface minus the depth, so surface 0 and depth 20 extend the
  // range to -20.
  pMcn->ExtendZRange(m_dWorkSurface - m_dDepth);
  // The transformation works on the loaded contour, so it belongs between the loading and the
  // path.
  engine.TransformContour();
  if (!ReportEngineStatus(engine.ThreadMillPath(MakeParameters(pDoc)))) g_AbortFlag = true;
}

ThreadMillParameters CNC_ThreadMill::MakeParameters(CNcDocument* pDoc) {
  ThreadMillParameters p;
  p.nFlags = (m_bUseSubroutine ? THREADMILL_SUBROUTINE : 0) | (m_bTraverseClearPlane ? THREADMILL_CLEAR_PLANE : 0);
  p.dFeedPlane = m_dFeedPlane;
  p.dWorkSurface = m_dWorkSurface;
  p.dDepth = m_dDepth;
  p.dStartDiameter = m_dStartDia;
  p.dTaperAngle = m_dTaperAngle;
  p.dThreadDiameter = m_dThreadDia;
  p.dPitch = m_dPitch;
  p.dIncludedAngle = m_dIncludedAngle;
  p.dStartAngle = m_dStartAngle;
  p.nPasses = m_nCutPasses;
  p.nSubroutine = m_nSubroutineID;
  // The engine receives one more than the stored number: 4 is passed as 5.
  p.nTaperSegments = m_nTaperSegments + 1;
  p.bTapered = m_bTapered;
  p.bRightHand = m_bRightHand;
  p.bClimb = m_bClimb;
  // The sense is reversed here: the operation stores multi point, the engine asks for single
  // point.
  p.bSinglePoint = m_bMultiPoint ? 0 : 1;
  p.bInternal = m_bInternal;
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  // The operation's index in the document keeps subroutine names apart; without a document the
  // name ends in -1.
  p.strSubroutine = CString::Formatted("ThreadMillSub_%d", doc ? doc->GetOperationIndex(this) : -1);
  return p;
}

bool CNC_ThreadMill::LoadPatterns(CNcDocument* pDoc, CPathEngine& engine) {
  // Lookup and acceptance use the same mask, so a geometry that is found is not then turned away
  // for its kind.
  CPatternLoad kinds;
  kinds.lookupKinds = kThreadKinds;
  kinds.acceptedKinds = kThreadKinds;
  kinds.circleCentres = true;
  int contour = 1;
  return LoadNamedPatterns(GetNcOperationDocument(pDoc), engine, m_strPatterns, m_bSameGroup != 0, kinds, contour);
}
