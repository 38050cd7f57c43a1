/*
 * Holds a recorded sequence of drill and move points and replays it on the machine tool. The
 * points are stored relative in X and Y to a start position, which is added on a copy when they
 * are listed or run, so moving the start never rewrites them. The operation owns its points
 * through raw pointers: they enter through Append or the hand-over at the end of loading, and
 * leave by being deleted. Execute checks tool and levels, sets surface, depth and clearance on the
 * machine, then hands the points in list order to a path engine. Message texts are registered
 * before any name or error text is loaded.
 */
#include "operations/Digitise.h"

#include "core/AbortFlag.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"
#include "core/StringTable.h"
#include "core/UiSeams.h"
#include "model/MachineCodes.h"
#include "model/MachineTool.h"
#include "model/UnitFormat.h"
#include "operations/OperationDocument.h"
#include "operations/OperationSupport.h"
#include "operations/PatternLoading.h"
#include "paths/MachineToolLink.h"
#include "paths/PathEngine.h"

IMPLEMENT_SERIAL(CDigPoint, CObject, 1)
IMPLEMENT_SERIAL(CNC_Digitise, CNC_Data, 1)

void RegisterDigitiseMessages() {
  // The static initialiser runs the lambda on the first call and never again, so any method that
  // needs a text can call this freely without adding the strings twice.
  static const bool done = [] {
    RegisterOperationMessages();
    [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(
        "33367 \"End mill, Slot Drill, Ball nosed End mill or Drill\"\n"
        "33711 \"The digitised mill/drill sequence includes an unknown action type\\n"
        "(i.e. neither a drill or a mill command)\"\n"
        "34147 \"Digitise\"\n");
    return true;
  }();
  (void)done;
}

void RegisterDigitiseClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CDigPoint), RUNTIME_CLASS(CNC_Digitise)});
}

namespace {

// Both the type code and the dynamic_cast must agree before an operation is visited. The visitor
// returns false to stop the walk early. A null document, or one that yields no operation document,
// counts as having no operations.
template <class F>
void ForEachDigitise(CNcDocument* pDoc, F&& visit) {
  CNcOperationDocument* doc = GetNcOperationDocument(pDoc);
  const int count = doc ? doc->GetOperationCount() : 0;
  for (int i = 0; i < count; ++i) {
    CNC_Data* op = doc->GetOperationAt(i);
    if (op && op->GetType() == NCT_Digitise)
      if (auto* digitise = dynamic_cast<CNC_Digitise*>(op); digitise && !visit(*digitise)) return;
  }
}

}  // namespace

// The comparison ignores case and the first match in document order wins, as the visitor stops
// once found is set. The result points at the document's own operation and is null when no name
// matches.
CNC_Digitise* FindDigitiseOperation(CNcDocument* pDoc, const char* name) {
  CNC_Digitise* found = nullptr;
  ForEachDigitise(pDoc, [&](CNC_Digitise& op) {
    if (op.m_strName.CompareNoCase(name) == 0) found = &op;
    return found == nullptr;
  });
  return found;
}

// Names come out in operation order, and duplicates stay in, although FindDigitiseOperation can
// reach only the first of two equal names.
std::vector<CString> ListDigitiseNames(CNcDocument* pDoc) {
  std::vector<CString> names;
  ForEachDigitise(pDoc, [&](CNC_Digitise& op) {
    names.push_back(op.m_strName);
    return true;
  });
  return names;
}

const char* DigPointAction(int kind) {
  return kind == CDigPoint::kDrill ? "Drill" : kind == CDigPoint::kMove ? "Goto" : "Unknown";
}

// ---------------------------------------------------------------------------
// CDigPoint

CDigPoint::CDigPoint(const CDigPoint& other) : CObject() { Set(other.m_pt, other.m_nKind, other.m_nCount); }

// The older record stores Z with the opposite sign, so a stored 5 at scale 1 becomes -5. Action
// word 72 is a move and every other value is taken as a drill. The count is read as a signed
// 16-bit number: 65535 becomes -1, which Set then raises to 1 for a drill.
CDigPoint::CDigPoint(const CNcLegacyRecord& record, double scale) {
  const C3dPoint point(record.Float(0) * scale, record.Float(1) * scale, -static_cast<double>(record.Float(2)) * scale);
  Set(point, record.Word(6) == 72 ? kMove : kDrill, static_cast<int16_t>(record.Word(7)));
}

// Keeps the count in step with the kind: a move has 0 and a drill at least 1, so a drill given 0
// is stored with 1. For another kind the count is kept as passed.
void CDigPoint::Set(const C3dPoint& point, int kind, int count) {
  m_pt = point;
  m_nKind = kind;
  m_nCount = count;
  if (kind == kMove) m_nCount = 0;
  else if (kind == kDrill && m_nCount < 1) m_nCount = 1;
}

// The count goes before the kind, and both sides must keep that order. Loading bypasses Set, so a
// kind that is neither drill nor move can come in from an archive; Execute checks for it.
void CDigPoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_nCount << m_nKind;
  } else {
    ar >> m_nCount >> m_nKind;
  }
  m_pt.Serialize(ar);
}

// ---------------------------------------------------------------------------
// Construction and copies

CNC_Digitise::CNC_Digitise(const CString& name, double feedChangePlane, double workSurface, double depth)
    : m_strName(name), m_dFeedChangePlane(feedChangePlane), m_dWorkSurface(workSurface), m_dDepth(depth) {}

// Fills only the operation's own values; the points of the older format are added one at a time
// through AddLegacyPoint. The name starts 48 bytes into the record's text, and a record without
// text gives an empty name.
CNC_Digitise::CNC_Digitise(const CNcLegacyRecord& record, double scale) {
  auto real = [&](int i) { return static_cast<double>(record.Float(i)) * scale; };
  m_strName = record.pText ? LegacyNameToString(record.pText + 48) : "";
  m_dFeedChangePlane = real(1);
  m_dWorkSurface = real(2);
  m_dDepth = real(3);
  m_dStartX = real(4);
  m_dStartY = real(5);
  m_bRetractAtEnd = record.Word(0);
}

CNC_Digitise::CNC_Digitise(const CNC_Digitise& other)
    : CNC_Data(other),
      m_strName(other.m_strName),
      m_dFeedChangePlane(other.m_dFeedChangePlane),
      m_dWorkSurface(other.m_dWorkSurface),
      m_dDepth(other.m_dDepth),
      m_dStartX(other.m_dStartX),
      m_dStartY(other.m_dStartY),
      m_bRetractAtEnd(other.m_bRetractAtEnd) {
  // When a constructor throws, the destructor of this class does not run, and the list holds plain
  // pointers. The points copied so far must therefore be deleted here before the exception goes
  // on.
  try {
    CopyPoints(other);
  } catch (...) {
    RemoveAllPoints();
    throw;
  }
}

// The self-assignment test is essential: without it RemoveAllPoints would delete the very points
// that CopyPoints is about to read. The points are copied one by one, so the two operations never
// share a point.
CNC_Digitise& CNC_Digitise::operator=(const CNC_Digitise& other) {
  if (this == &other) return *this;
  CNC_Data::operator=(other);
  m_strName = other.m_strName;
  m_dFeedChangePlane = other.m_dFeedChangePlane;
  m_dWorkSurface = other.m_dWorkSurface;
  m_dDepth = other.m_dDepth;
  m_dStartX = other.m_dStartX;
  m_dStartY = other.m_dStartY;
  m_bRetractAtEnd = other.m_bRetractAtEnd;
  RemoveAllPoints();
  CopyPoints(other);
  return *this;
}

CNC_Digitise::~CNC_Digitise() { RemoveAllPoints(); }

void CNC_Digitise::CopyPoints(const CNC_Digitise& other) {
  for (CDigPoint* point : other.m_lstPoints) Append(new CDigPoint(*point));
}

// Takes ownership of the point at once. If the list cannot grow, the point is deleted before the
// exception is passed on, so callers can write Append(new ...) without a guard of their own.
void CNC_Digitise::Append(CDigPoint* point) {
  try {
    m_lstPoints.AddTail(point);
  } catch (...) {
    delete point;
    throw;
  }
}

void CNC_Digitise::RemoveAllPoints() {
  while (!m_lstPoints.IsEmpty()) delete m_lstPoints.RemoveHead();
}

CNC_Data* CNC_Digitise::Clone() { return CloneOperation(*this); }

// ---------------------------------------------------------------------------
// Points

void CNC_Digitise::AddPoint(const C3dPoint& point, int kind, int count) {
  // Set is used instead of filling the fields directly, so the count is adjusted to the kind
  // before the point enters the list. AddLegacyPoint has no such wrapper, so an exception there
  // reaches its caller.
  CatchOutOfMemory([&] {
    auto* made = new CDigPoint;
    made->Set(point, kind, count);
    Append(made);
  });
}

void CNC_Digitise::AddLegacyPoint(const CNcLegacyRecord& record, double scale) {
  Append(new CDigPoint(record, scale));
}

// Returns false on an empty list, so a caller can repeat the call until nothing is left. The point
// is deleted, not handed back.
bool CNC_Digitise::RemoveLastPoint() {
  if (m_lstPoints.IsEmpty()) return false;
  delete m_lstPoints.RemoveTail();
  return true;
}

// ---------------------------------------------------------------------------
// Archive

void CNC_Digitise::Serialize(CArchive& ar) {
  // The seven values and then the point list form the record; the loading branch below reads them
  // in the same order, so a change to one side must be made in both.
  if (ar.IsStoring()) {
    ar << m_strName << m_dFeedChangePlane << m_dWorkSurface << m_dDepth << m_dStartX << m_dStartY << m_bRetractAtEnd;
    m_lstPoints.Serialize(ar);
    return;
  }
  // The point list holds serialisable objects, so their classes are registered before the list is
  // read.
  RegisterDigitiseClasses();
  // Read whole into a copy, so that a damaged record leaves this one as it
  // was; the copy's points go with it.
  CNC_Digitise loaded;
  ar >> loaded.m_strName >> loaded.m_dFeedChangePlane >> loaded.m_dWorkSurface >> loaded.m_dDepth >>
      loaded.m_dStartX >> loaded.m_dStartY >> loaded.m_bRetractAtEnd;
  loaded.m_lstPoints.Serialize(ar);
  // Reached only when every read has succeeded, since an exception above leaves this object
  // untouched. The points are then moved by pointer, which empties the temporary's list and keeps
  // its destructor from deleting them.
  m_strName = loaded.m_strName;
  m_dFeedChangePlane = loaded.m_dFeedChangePlane;
  m_dWorkSurface = loaded.m_dWorkSurface;
  m_dDepth = loaded.m_dDepth;
  m_dStartX = loaded.m_dStartX;
  m_dStartY = loaded.m_dStartY;
  m_bRetractAtEnd = loaded.m_bRetractAtEnd;
  // The loaded points are taken over as they were stored.
  RemoveAllPoints();
  while (!loaded.m_lstPoints.IsEmpty()) m_lstPoints.AddTail(loaded.m_lstPoints.RemoveHead());
}

// ---------------------------------------------------------------------------
// Texts

void CNC_Digitise::GetOpName(CString& name) {
  RegisterDigitiseMessages();
  name = LoadResString(IDS_DIGITISE_NAME);
}

void CNC_Digitise::GetOpParameters(CString& text) { text = CString::Formatted("%s", m_strName.GetString()); }

void CNC_Digitise::GetOpDescription(CString& text) {
  CString name;
  GetOpName(name);
  text = CString::Formatted("%s Input as %s", name.GetString(), m_strName.GetString());
}

void CNC_Digitise::WriteDetailedListing(CStdioFile& file, int indent) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  // A negative indent is treated as 0. Point lines sit two columns further in, so an indent of 4
  // gives 4 blanks for the heading and 6 for each point.
  const CString blanks(' ', indent > 0 ? indent : 0);
  file.WriteString(CString::Formatted("%s%s - %s Origin X%s Y%s\n", blanks.GetString(), name.GetString(),
                                      parameters.GetString(), FormatLength(m_dStartX).GetString(),
                                      FormatLength(m_dStartY).GetString())
                       .GetString());
  const CString pointBlanks(' ', (indent > 0 ? indent : 0) + 2);
  for (CDigPoint* point : m_lstPoints) {
    // X and Y are listed with the start added, while Z is listed as stored. With a start of X10 a
    // point at X2.5 shows as 12.5000. A move shows the count 0 even if an archive brought in
    // another number.
    file.WriteString(CString::Formatted("%s%s X%10.4f Y%10.4f Z%10.4f %d\n", pointBlanks.GetString(),
                                        DigPointAction(point->m_nKind), point->m_pt.x + m_dStartX,
                                        point->m_pt.y + m_dStartY, point->m_pt.z,
                                        point->m_nKind == CDigPoint::kMove ? 0 : point->m_nCount)
                         .GetString());
  }
}

// ---------------------------------------------------------------------------
// Edit

int CNC_Digitise::Edit(CNcDocument* pDoc, int& /*pickRequest*/, int& /*promptId*/, BOOL /*bNew*/) {
  RegisterDigitiseMessages();
  SetExpressionDocument(pDoc);
  // The dialog works on this copy of the values. They go back to the operation only after OK, and
  // any other result is reported as a cancel, so an abandoned edit changes nothing.
  CDigitiseFields f;
  f.retractAtEnd = m_bRetractAtEnd;
  f.feedChangePlane = m_dFeedChangePlane;
  f.workSurface = m_dWorkSurface;
  f.depth = m_dDepth;
  f.name = m_strName;
  f.startX = m_dStartX;
  f.startY = m_dStartY;
  f.pDoc = pDoc;
  f.pOperation = this;
  if (RunNcDialog(pDoc, f) != NC_DIALOG_OK) return NC_DIALOG_CANCEL;
  m_bRetractAtEnd = f.retractAtEnd;
  m_dFeedChangePlane = f.feedChangePlane;
  m_dWorkSurface = f.workSurface;
  m_dDepth = f.depth;
  m_strName = f.name;
  m_dStartX = f.startX;
  m_dStartY = f.startY;
  return NC_DIALOG_OK;
}

// ---------------------------------------------------------------------------
// Execution

void CNC_Digitise::Execute(CNcDocument* pDoc) {
  if (!bEnabled || !CheckMachineType(this)) return;
  // Comes before the test for points, so an enabled operation with an empty list or no machine
  // still adds its data to the estimate, although it makes no moves.
  if (pDoc) pDoc->AddEstimateData(this);
  if (m_lstPoints.IsEmpty() || !pMcn) return;
  RegisterDigitiseMessages();
  static constexpr int kTools[] = {TOOL_EndMill, TOOL_BallEndMill, TOOL_SlotDrill, TOOL_Drill};
  COperationCheckValues values;
  values.toolTypes = kTools;
  values.toolTypesText = IDS_DIGITISE_TOOLS;
  values.feedPlane = m_dFeedChangePlane;
  values.workSurface = m_dWorkSurface;
  // A non-zero result means the operation was refused. Nothing has been sent to the machine by
  // this method up to here, so it can simply leave.
  if (CheckStandardRefusals(*this, *pMcn, values) != 0) return;

  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  ApplyNcWorkOffset(pDoc, pMcn);

  CMachineToolLink link(*pMcn);
  CPathEngine engine(&link);
  // The engine keeps a plain pointer to this view, so the view has to live as long as the engine
  // is in use.
  CDocumentWorkGroups view(pDoc);
  engine.m_pDoc = &view;
  pMcn->SetZsurf(m_dWorkSurface);
  pMcn->SetDepth(m_dDepth);
  // The clearance is an absolute height, while the feed change plane is a distance above the work
  // surface: a surface at 5 with a plane of 2 gives 7.
  pMcn->SetCldist(m_dWorkSurface + m_dFeedChangePlane);
  for (CDigPoint* point : m_lstPoints) {
    // A damaged or foreign record can carry another kind, because loading does not check it. The
    // points before it have already been run. Leaving the loop with break instead of returning
    // lets the final retract below still take place.
    if (point->m_nKind != CDigPoint::kDrill && point->m_nKind != CDigPoint::kMove) {
      ShowErrorMessage(IDS_DIGITISE_UNKNOWN_ACTION);
      g_AbortFlag = true;
      break;
    }
    // The start offset is applied to a local copy, so running the operation twice does not shift
    // the stored points. Z is used as it is.
    C3dPoint at(point->m_pt.x + m_dStartX, point->m_pt.y + m_dStartY, point->m_pt.z);
    engine.CycleAtPoint(at, point->m_nKind, point->m_nCount);
  }
  // The retract height depends on a setting: either the machine's clear plane or the same
  // clearance as set above, for instance 5 + 2 = 7.
  if (m_bRetractAtEnd)
    pMcn->GotoZ(GetOperationSettings().GetRetractToClearplane() ? pMcn->dblClearPlane
                                                                  : m_dWorkSurface + m_dFeedChangePlane);
}

void CNC_Digitise::ExecuteWithFlagCleared(CNcDocument* pDoc) {
  // Execute reads the retract flag from the member, so it is set to 0 for this one run and the
  // guard puts the old value back afterwards. The tool then stays where the last point left it.
  CRestoreOnExit<int32_t> keep(m_bRetractAtEnd);
  m_bRetractAtEnd = 0;
  Execute(pDoc);
}
