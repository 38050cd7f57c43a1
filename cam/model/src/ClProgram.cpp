/*
 * Stores, lists and posts the records that structure a program: texts, the program number, post
 * functions, subroutines and their calls, operation numbers, rotary indexing and repeats. Each
 * shape lists a record's fields once for the archive and gives XML names to those that are
 * exchanged. Subroutines and calls post in a fixed order: listing line, then values into the
 * context's variables and flags, then the macro, which can thus read them. Subroutine numbers tie
 * records together: a subroutine registers its number and block range in the context, and call and
 * end records look that range up.
 */
#include "model/ClProgram.h"

#include <climits>
#include <cmath>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "sornex/XMLio.h"

namespace {

// Used for the values of the repeat listing, except for the angle, which is printed as stored.
double L(double v) { return CCLdata::ListLength(v); }

const char* DirectionText(int direction) { return direction == 1 ? "CLW" : direction == 2 ? "ACLW" : "Unknown"; }

// The post-processor's block number as a whole number; a value a rule left
// outside the range of whole numbers is held at its end.
int BlockNumber(IClPostContext& pp) {
  const double block = pp.GetPostVariable(PPV_BLOCK);
  // NaN would fail both range tests below and reach the cast, where the result is undefined, so it
  // is caught first.
  if (std::isnan(block)) return 0;
  if (block >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (block <= static_cast<double>(INT_MIN)) return INT_MIN;
  // The cast drops the fraction: 120.9 becomes 120.
  return static_cast<int>(block);
}

// Puts the block range the context holds for a subroutine into the variables, where a macro can
// read it. The end block is recorded only after the subroutine's body has been posted; until then
// the recording context, for one, answers -1.
void SetSubroutineBlocks(IClPostContext& pp, int subId) {
  pp.SetPostVariable(PPV_SUBBLOCK, pp.GetSubroutineStartBlock(subId));
  pp.SetPostVariable(PPV_ENDBLOCK, pp.GetSubroutineEndBlock(subId));
}

}  // namespace

// ---------------------------------------------------------------------------
// Text records

template <class T, int TYPE>
const ClRecordShape& CClTextRecord<T, TYPE>::GetShape() {
  // The XML entries refer to the archive table by index, so the two must be changed together. The
  // tables are static locals, built once on the first call; the other shapes follow the same
  // pattern.
  static const ClField archive[] = {FieldOf<&CClTextRecord::m_strText>()};
  static const ClXml xml[] = {ClXml::V("TXT", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

template <class T, int TYPE>
int CClTextRecord<T, TYPE>::PostSetVariables(IClPostContext& pp) {
  return CCLdata::PostVariables(pp, TYPE, [&] { pp.SetText(m_strText); });
}

template <class T, int TYPE>
void CClTextRecord<T, TYPE>::ListLine(IClPostContext& pp) {
  CCLdata::WriteListing(pp, GetClKeyword(TYPE), m_strText);
}

// The template's methods are defined in a source file, so each text record needs its instantiation
// here. Without it, other sources that use those methods would not link.
template class CClTextRecord<CCL_Partno, CLT_Partno>;
template class CClTextRecord<CCL_Comment, CLT_Comment>;
template class CClTextRecord<CCL_Remark, CLT_Remark>;
template class CClTextRecord<CCL_Describe, CLT_Describe>;
template class CClTextRecord<CCL_Insert, CLT_Insert>;

IMPLEMENT_SERIAL(CCL_Partno, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Comment, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Remark, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Describe, CCLdata, 1)
IMPLEMENT_SERIAL(CCL_Insert, CCLdata, 1)

int CCL_Partno::PostSetVariables(IClPostContext& pp) {
  // The part number text is also stored under CLTEXT_PARTNUMBER, in addition to the SetText call
  // the other text records make.
  return PostVariables(pp, kType, [&] {
    pp.SetText(m_strText);
    pp.SetRunText(CLTEXT_PARTNUMBER, m_strText);
  });
}

// Goes past the template's version straight to CCLdata, so the template's SetText step is not run
// for a comment.
int CCL_Comment::PostSetVariables(IClPostContext& pp) { return CCLdata::PostSetVariables(pp); }

// A comment goes no further than the listing: no variables are set and no macro is run from here.
void CCL_Comment::PostProcess(IClPostContext& pp) {
  if (m_wActive != 0) ListWhenOn(pp);
}

void CCL_Insert::PostProcess(IClPostContext& pp) {
  // A PPRINT macro takes precedence when the context has one; otherwise the record is posted under
  // INSERT.
  PostStandard(pp, pp.IsPostMacroDefined("PPRINT") ? "PPRINT" : "INSERT");
}

// ---------------------------------------------------------------------------
// Program number

IMPLEMENT_SERIAL(CCL_Progno, CCLdata, 1)

const ClRecordShape& CCL_Progno::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Progno::m_nProgNo>()};
  static const ClXml xml[] = {ClXml::V("N", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Progno::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] { pp.SetPostVariable(PPV_PROGNO, m_nProgNo); });
}

void CCL_Progno::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), CString::Formatted("%d", m_nProgNo)); }

// ---------------------------------------------------------------------------
// Post-processor function

IMPLEMENT_SERIAL(CCL_PPFun, CCLdata, 1)

const ClRecordShape& CCL_PPFun::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_PPFun::m_nFunction>(), FieldOf<&CCL_PPFun::m_dValue>()};
  static const ClXml xml[] = {ClXml::V("ID", archive[0]), ClXml::V("VALUE", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_PPFun::PostSetVariables(IClPostContext& pp) {
  // Only its own variables: the saved positions stay those of the last move.
  pp.SetPostVariable(PPV_PPFUN, m_nFunction);
  pp.SetPostVariable(PPV_PPVAL, m_dValue);
  // Functions 0 to 15 also have a user variable each: function 3 with value 2.5 sets PPV_USR0 + 3
  // to 2.5 as well as PPV_PPVAL. Any other number sets just the two variables above, so the rows
  // next to the user variables are not overwritten.
  if (m_nFunction >= 0 && m_nFunction <= 15) pp.SetPostVariable(PPV_USR0 + m_nFunction, m_dValue);
  // PostVariables is bypassed here, so the record type is noted by hand.
  g_LastPostRecordType = kType;
  return kType;
}

void CCL_PPFun::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("Func %d = %10.4f", m_nFunction, m_dValue));
}

// ---------------------------------------------------------------------------
// Subroutine call

IMPLEMENT_SERIAL(CCL_Subcall, CCLdata, 1)

const ClRecordShape& CCL_Subcall::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Subcall::m_nSubId>(), FieldOf<&CCL_Subcall::m_nRepeat>(),
                                    FieldOf<&CCL_Subcall::m_strName>()};
  // The XML order differs from the archive order: NAME is archive[2] and REPEAT is archive[1]. The
  // index makes the link, not the position in the table.
  static const ClXml xml[] = {ClXml::V("ID", archive[0]), ClXml::V("NAME", archive[2]),
                              ClXml::V("REPEAT", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Subcall::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostVariable(PPV_REPEATS, m_nRepeat);
    pp.SetPostVariable(PPV_SUBID, m_nSubId);
    SetSubroutineBlocks(pp, m_nSubId);
  });
}

void CCL_Subcall::PostProcess(IClPostContext& pp) {
  // An inactive call leaves the listing and the variables untouched as well.
  if (m_wActive == 0) return;
  ListWhenOn(pp);
  PostSetVariables(pp);
  // Every placement of a loaded definition calls its subroutines; only a
  // run without a definition has no subroutine to call.
  if (pp.IsDefinitionLoaded()) pp.RunMacro(GetKeyword());
}

void CCL_Subcall::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_strName); }

// ---------------------------------------------------------------------------
// Subroutine

IMPLEMENT_SERIAL(CCL_Subroutine, CCLdata, 1)

namespace {

// Nesting of subroutine bodies being loaded from an archive. The machine
// tool nests record lists no deeper than the XML exchange does, so a deeper
// archive is damaged, and refusing it keeps a crafted file from exhausting
// the stack.
int g_subroutineLoadDepth = 0;

// Counts one nesting level for as long as it lives, so the count also drops back when a nested
// load throws. Copying is disabled because a copy would lower the count a second time for a single
// increment.
struct LoadDepthGuard {
  LoadDepthGuard() {
    // The test must come before the increment: when a constructor throws, its destructor does not
    // run, so a count already raised would stay raised. With a limit of N, N nested bodies load
    // and the next one is refused.
    if (g_subroutineLoadDepth >= CXmlExchange::kMaxListDepth)
      AfxThrowArchiveException(CArchiveException::badIndex);
    ++g_subroutineLoadDepth;
  }
  ~LoadDepthGuard() { --g_subroutineLoadDepth; }
  LoadDepthGuard(const LoadDepthGuard&) = delete;
  LoadDepthGuard& operator=(const LoadDepthGuard&) = delete;
};

}  // namespace

// The subroutine owns the records of its body, so they are deleted with it.
CCL_Subroutine::~CCL_Subroutine() { DeleteClList(m_lstRecords); }

const ClRecordShape& CCL_Subroutine::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Subroutine::m_nSubId>(), FieldOf<&CCL_Subroutine::m_strName>()};
  static const ClXml xml[] = {ClXml::V("ID", archive[0]), ClXml::V("NAME", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// The subroutine's own fields come first and the body after them, in both directions, so the two
// branches must keep the same order. Only loading is guarded, because there the archive's data
// decides how deep the nesting goes.
void CCL_Subroutine::Serialize(CArchive& ar) {
  SerializeFields(ar);
  if (ar.IsStoring()) {
    m_lstRecords.Serialize(ar);
    return;
  }
  LoadDepthGuard depth;
  m_lstRecords.Serialize(ar);
}

BOOL CCL_Subroutine::WriteXml(XML* doc, XMLElement* parent) {
  XMLElement* el = nullptr;
  const BOOL made = WriteXmlFields(doc, parent, GetKeyword(), &el);
  // Without an element there is nothing to hang the body on.
  if (!el) return FALSE;
  // EXPANSION is created for an empty body too. The records write themselves below it, so a nested
  // subroutine gets an EXPANSION inside this one.
  XMLElement* body = XMLio::NewElement(doc, el, "EXPANSION", nullptr);
  for (CCLdata* record : m_lstRecords) record->WriteXml(doc, body);
  return made;
}

BOOL CCL_Subroutine::ReadXml(XML* doc, XMLElement* element, CCLdataList& list, CXmlExchange& exchange) {
  // On success the new record is the last one in the list, and the cast below relies on that.
  // Nothing else may be appended to the list before the tail is taken.
  if (!ReadXmlFields(doc, element, list)) return FALSE;
  // The body's records go into the new subroutine's own list.
  auto* record = static_cast<CCL_Subroutine*>(list.GetTail());
  exchange.PushList(&record->m_lstRecords);
  ReadXmlExpansion(doc, element, record->m_lstRecords, exchange);
  return TRUE;
}

// Opens the subroutine. PostProcess takes the nesting count back and records the end block, so the
// two methods must stay matched.
int CCL_Subroutine::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // Registration comes before the start block is set, because a context may drop blocks for a
    // number it does not know, as the recording one does.
    pp.AddSubroutine(m_strName, m_nSubId);
    pp.SetPostVariable(PPV_SUBID, m_nSubId);
    // The flag is a counter rather than a switch: 1 inside a subroutine, 2 inside one nested in
    // it. Leaving the inner one thus still shows the outer one as open.
    pp.SetPostFlag(PPF_INSUB, pp.GetPostFlag(PPF_INSUB) + 1);
    pp.SetSubroutineStartBlock(m_nSubId, BlockNumber(pp));
  });
}

void CCL_Subroutine::PostBody(IClPostContext& pp) {
  // Each record runs its own PostProcess, so a nested subroutine goes through the whole opening
  // and closing sequence again.
  for (CCLdata* record : m_lstRecords) record->PostProcess(pp);
}

void CCL_Subroutine::PostProcess(IClPostContext& pp) {
  // Returning here skips the body as well. Nothing has been registered or counted yet, so there is
  // nothing to undo.
  if (m_wActive == 0) return;
  ListWhenOn(pp);
  PostSetVariables(pp);
  // A definition that places subroutines before (2) or after (3) the main
  // program gets the body in a file of its own; any other placement keeps
  // it in line, so that no subroutine is lost. Without a definition there
  // is nothing to post it with.
  if (pp.IsDefinitionLoaded()) {
    const int placement = pp.GetPostSubroutinePlacement();
    // Placement 2 gives start file, macro, body, resume; placement 1 gives just macro and body in
    // the current output.
    const bool ownFile = placement == 2 || placement == 3;
    if (ownFile) pp.StartSubroutineFile(m_strName, m_nSubId);
    pp.RunMacro(GetKeyword());
    PostBody(pp);
    // Must follow the whole body, and only when a file was started above.
    if (ownFile) pp.ResumeOutput();
  }
  // A call or nested subroutine in the body may have left its own number in PPV_SUBID, so this
  // one's is put back.
  pp.SetPostVariable(PPV_SUBID, m_nSubId);
  pp.SetPostFlag(PPF_INSUB, pp.GetPostFlag(PPF_INSUB) - 1);
  // Read after the body, so that the blocks used there are included: if the block variable was 100
  // at the start and the body leaves it at 140, the range is 100 to 140.
  pp.SetSubroutineEndBlock(m_nSubId, BlockNumber(pp));
}

void CCL_Subroutine::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_strName); }

// ---------------------------------------------------------------------------
// Subroutine end

IMPLEMENT_SERIAL(CCL_Subend, CCLdata, 1)

const ClRecordShape& CCL_Subend::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Subend::m_nSubId>(), FieldOf<&CCL_Subend::m_strName>()};
  static const ClXml xml[] = {ClXml::V("ID", archive[0]), ClXml::V("NAME", archive[1])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Subend::PostSetVariables(IClPostContext& pp) {
  // The range is looked up by this record's own number, which has to equal the one the subroutine
  // was registered with.
  return PostVariables(pp, kType, [&] { SetSubroutineBlocks(pp, m_nSubId); });
}

void CCL_Subend::ListLine(IClPostContext& pp) { WriteListing(pp, GetKeyword(), m_strName); }

// ---------------------------------------------------------------------------
// Operation number

IMPLEMENT_SERIAL(CCL_OperationNumber, CCLdata, 1)

const ClRecordShape& CCL_OperationNumber::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_OperationNumber::m_nBuiltFromValues>(),
                                    FieldOf<&CCL_OperationNumber::m_nOpNumber>(),
                                    FieldOf<&CCL_OperationNumber::m_nExpansion>()};
  // m_nBuiltFromValues has no XML name: it is stored in the archive only.
  static const ClXml xml[] = {ClXml::V("OP", archive[1]), ClXml::V("CMD", archive[2])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// XML does not carry this mark, so a record read from there gets 1, whereas an archive brings its
// stored value back.
void CCL_OperationNumber::AfterXmlRead(CXmlVariableSet&, const CString&) { m_nBuiltFromValues = 1; }

int CCL_OperationNumber::PostSetVariables(IClPostContext& pp) {
  // Only the operation flags, which PostOperationNumber reads back.
  pp.SetPostFlag(PPF_OPNUM, m_nOpNumber);
  pp.SetPostFlag(PPF_EXPANSION, m_nExpansion);
  g_LastPostRecordType = kType;
  return kType;
}

void CCL_OperationNumber::ListLine(IClPostContext& pp) {
  WriteListing(pp, GetKeyword(), CString::Formatted("%d, EXPANSION = %d", m_nOpNumber, m_nExpansion));
}

// ---------------------------------------------------------------------------
// Rotary indexing

IMPLEMENT_SERIAL(CCL_Index, CCLdata, 1)

const ClRecordShape& CCL_Index::GetShape() {
  static const ClField archive[] = {FieldOf<&CCL_Index::m_dAngle>(), FieldOf<&CCL_Index::m_nAbsMode>(),
                                    FieldOf<&CCL_Index::m_nDirection>(), FieldOf<&CCL_Index::m_nAxis>()};
  static const ClXml xml[] = {ClXml::V("ABS", archive[1]), ClXml::V("DIR", archive[2]),
                              ClXml::V("AXIS", archive[3]), ClXml::V("DIST", archive[0])};
  static const ClRecordShape shape{archive, xml};
  return shape;
}

int CCL_Index::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    pp.SetPostFlag(PPF_AXIS, m_nAxis);
    pp.SetPostFlag(PPF_ABSOLUTE, m_nAbsMode);
    pp.SetPostFlag(PPF_AXISDIR, m_nDirection);
    // The axis is held as a character code, upper case only: 'B' selects PPV_B, while 'b' or 0
    // gives -1. In that case the three flags above are still set but no angle variable changes.
    const int variable = m_nAxis == 'A' ? PPV_A : m_nAxis == 'B' ? PPV_B : m_nAxis == 'C' ? PPV_C : -1;
    if (variable < 0) return;
    // Mode 2 adds to the current angle: 30 plus 45 gives 75, where any other mode gives 45. The
    // sum is not reduced to one turn, so 350 plus 20 stays 370. The direction is passed on as a
    // flag and does not change the sign.
    const double base = m_nAbsMode == 2 ? pp.GetPostVariable(variable) : 0.0;
    pp.SetPostVariable(variable, base + m_dAngle);
  });
}

void CCL_Index::ListLine(IClPostContext& pp) {
  const char* mode = m_nAbsMode == 1 ? "Absolute" : m_nAbsMode == 2 ? "Incremental" : "Unknown";
  WriteListing(pp, GetKeyword(),
               CString::Formatted("Axis = \"%c\" Angle = \"%.4f\" %s %s", static_cast<char>(m_nAxis), m_dAngle,
                                  DirectionText(m_nDirection), mode));
}

// ---------------------------------------------------------------------------
// Repeat of operations

IMPLEMENT_SERIAL(CCL_RepeatOp, CCLdata, 1)

const ClRecordShape& CCL_RepeatOp::GetShape() {
  // The XML table below picks fields by position, so one inserted in the middle shifts the index
  // of those after it.
  static const ClField archive[] = {
      FieldOf<&CCL_RepeatOp::m_dXDX>(),    FieldOf<&CCL_RepeatOp::m_dYDX>(),       FieldOf<&CCL_RepeatOp::m_dXDY>(),
      FieldOf<&CCL_RepeatOp::m_dYDY>(),    FieldOf<&CCL_RepeatOp::m_dXC>(),        FieldOf<&CCL_RepeatOp::m_dYC>(),
      FieldOf<&CCL_RepeatOp::m_dAngle>(),  FieldOf<&CCL_RepeatOp::m_nCountX>(),    FieldOf<&CCL_RepeatOp::m_nCountY>(),
      FieldOf<&CCL_RepeatOp::m_nCountC>(), FieldOf<&CCL_RepeatOp::m_nDirection>(), FieldOf<&CCL_RepeatOp::m_nEntry>(),
  };
  static const ClXml xml[] = {
      ClXml::V("XX", archive[0]), ClXml::V("YX", archive[1]), ClXml::V("XY", archive[2]),
      ClXml::V("YY", archive[3]), ClXml::V("XC", archive[4]), ClXml::V("YC", archive[5]),
      ClXml::V("DA", archive[6]), ClXml::V("NX", archive[7]), ClXml::V("NY", archive[8]),
      ClXml::V("NC", archive[9]), ClXml::V("DIR", archive[10]), ClXml::V("EN", archive[11]),
  };
  static const ClRecordShape shape{archive, xml};
  return shape;
}

// Clears matrix, counts, direction and entry kind together, so that nothing of an earlier repeat
// remains. The result is always 0.
int CCL_RepeatOp::Reset() {
  m_dXDX = m_dYDX = m_dXDY = m_dYDY = m_dXC = m_dYC = m_dAngle = 0.0;
  m_nCountX = m_nCountY = m_nCountC = m_nDirection = m_nEntry = 0;
  return 0;
}

int CCL_RepeatOp::PostSetVariables(IClPostContext& pp) {
  return PostVariables(pp, kType, [&] {
    // The values and kRows run in parallel: values[4], the X centre m_dXC, goes to kRows[4],
    // PPV_XC. A new value needs a place in both arrays and a higher loop limit.
    const double values[] = {m_dXDX, m_dYDX, m_dXDY, m_dYDY, m_dXC, m_dYC, m_dAngle};
    static constexpr int kRows[] = {PPV_XDX, PPV_YDX, PPV_XDY, PPV_YDY, PPV_XC, PPV_YC, PPV_ANG};
    for (int i = 0; i < 7; ++i) pp.SetPostVariable(kRows[i], values[i]);
    // The entry kind goes out with the rest, and all values are set whatever the kind is.
    pp.SetPostFlag(PPF_REPEATEN, m_nEntry);
    pp.SetPostFlag(PPF_REPEATX, m_nCountX);
    pp.SetPostFlag(PPF_REPEATY, m_nCountY);
    pp.SetPostFlag(PPF_REPEATC, m_nCountC);
    pp.SetPostFlag(PPF_REPEATDIR, m_nDirection);
  });
}

void CCL_RepeatOp::ListLine(IClPostContext& pp) {
  // The line is built and written here without WriteListing, so the listing switch is tested
  // first, before any formatting.
  if (!pp.IsListingOn()) return;
  const char* keyword = GetKeyword();
  const char* direction = DirectionText(m_nDirection);
  CString line;
  switch (m_nEntry) {
    case kNone: line.Format("%10s : No Repeat defined", keyword); break;
    case kStart:
      line.Format("%10s : %d in X, %d in Y, %d in C At %s direction", keyword, m_nCountX, m_nCountY, m_nCountC,
                  direction);
      break;
    case kEnd: line.Format("%10s : End Repeat", keyword); break;
    // Adding 1LL makes the sum a long long, so an index of 2147483647 prints as 2147483648 instead
    // of overflowing. The %lld in the format depends on that type.
    case kCopy:
      // The indices are zero-based; the listing counts copies from 1.
      line.Format("%10s : Copy No. X %lld, Y %lld, C %lld At %s direction", keyword, m_nCountX + 1LL,
                  m_nCountY + 1LL, m_nCountC + 1LL, direction);
      break;
    case kTransform:
      line.Format("%10s : Affine data XDX:%.4f YDX:%.4f XDY:%.4f YDY:%.4f XC:%.4f YC:%.4f Angle:%.4f", keyword,
                  L(m_dXDX), L(m_dYDX), L(m_dXDY), L(m_dYDY), L(m_dXC), L(m_dYC), m_dAngle);
      break;
    // An entry kind not listed above leaves the line empty, and that empty line is still written.
    default: break;
  }
  pp.WriteListingLine(line);
}

// ---------------------------------------------------------------------------

void RegisterClProgramClasses() {
  // The header is included inside the initializer list, where the macro turns each name it is
  // given into a RUNTIME_CLASS entry with its trailing comma.
  CRuntimeClass::Register({
#define CL_FAMILY_PROGRAM(name) RUNTIME_CLASS(CCL_##name),
#include "model/ClFamilySelect.h"
  });
  // Hands over a way to create operation number records without naming their class. Each call
  // returns a new object, which the receiver has to take over.
  SetClOperationNumberFactory(
      [](int operation, int expansion) -> CCLdata* { return new CCL_OperationNumber(operation, expansion); });
}
