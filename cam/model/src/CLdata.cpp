/*
 * Builds the table of CL record types from ClRecords.def at compile time, keeps the keyword
 * registry that maps words to those types, and implements the base record the concrete records
 * derive from. A derived record describes its fields through Shape(), and the archive, comparison
 * and XML methods here walk that description instead of naming members. Posting a record goes
 * through PostStandard, which lists it, sets its variables and runs its macro; BeginPostVariables
 * and FinishPostVariables do the turret, delta and feed bookkeeping. The program-wide values below
 * are shared state: some are stamped into new records, others steer posting and listing.
 * RegisterClRecordClasses has to run before CreateClRecord can find a class by name.
 */
#include "model/CLdata.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <new>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/OutOfMemory.h"
#include "model/ClPostContext.h"
#include "model/ClXmlExchange.h"
#include "post/PPVariables.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"
#include "quadrel/C3dRect.h"
#include "sornex/XMLio.h"

// ---------------------------------------------------------------------------
// The record table

namespace {

// Strips the parentheses around a keyword list. The list is written in parentheses so that its
// commas do not split it into several macro arguments.
#define CL_UNPAREN(...) __VA_ARGS__
// Each keyword list starts with a null entry so that a record without
// keywords still has an array.
#define CL_RECORD(type, name, family, keywords, flags) \
  constexpr const char* kKeywords_##name[] = {nullptr, CL_UNPAREN keywords};
#include "model/ClRecords.def"
#undef CL_RECORD

// Indexes the rows by type code. A code without a record keeps type 0 and empty strings, and that
// zero is how the other functions recognise an unused slot.
constexpr std::array<ClRecordRow, kClMaxType + 1> MakeRowsByType() {
  std::array<ClRecordRow, kClMaxType + 1> rows{};
  for (ClRecordRow& row : rows) {
    row.className = "";
    row.family = "";
    row.keywords = nullptr;
  }
// The +1 and -1 step over the leading null entry, so a record without keywords gets a count of 0
// and its pointer must not be read.
#define CL_RECORD(type, name, family, keywords, flags)                                \
  rows[type] = ClRecordRow{type, "CCL_" #name, #family, kKeywords_##name + 1,            \
                           static_cast<int>(std::size(kKeywords_##name)) - 1, (flags)};
#include "model/ClRecords.def"
#undef CL_RECORD
  return rows;
}

constexpr std::array<ClRecordRow, kClMaxType + 1> kRowsByType = MakeRowsByType();

// Counts the records by expanding each one to +1, so three records give 0 +1 +1 +1 = 3.
constexpr int kRecordKinds = 0
#define CL_RECORD(type, name, family, keywords, flags) +1
#include "model/ClRecords.def"
#undef CL_RECORD
    ;

// Packs the used slots in ascending type order, whatever their order in ClRecords.def.
constexpr std::array<ClRecordRow, kRecordKinds> MakeRows() {
  std::array<ClRecordRow, kRecordKinds> rows{};
  int i = 0;
  for (const ClRecordRow& row : kRowsByType)
    if (row.type != 0) rows[i++] = row;
  return rows;
}

constexpr std::array<ClRecordRow, kRecordKinds> kRows = MakeRows();

// Types whose keywords are known to be registered, so that default
// constructions during a large archive load do not search the registry.
std::array<bool, kClMaxType + 1> g_typeRegistered{};

ClOperationNumberFactory g_opNumberFactory = nullptr;

}  // namespace

// Never fails: a type outside 0..kClMaxType gets row 0, so callers test row.type rather than a
// pointer.
const ClRecordRow& GetClRecordRow(int type) {
  if (type < 0 || type > kClMaxType) return kRowsByType[0];
  return kRowsByType[type];
}

std::span<const ClRecordRow> GetClRecordRows() { return kRows; }

const char* GetClKeyword(int type) {
  const ClRecordRow& row = GetClRecordRow(type);
  return row.keywordCount > 0 ? row.keywords[0] : "";
}

// The list owns its records. Each one is unlinked before it is deleted, and the list ends empty
// but usable.
void DeleteClList(CCLdataList& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

// ---------------------------------------------------------------------------
// Program-wide values

CArray<CCLdata::stRECORDTYPE> g_ClKeywordTable;
// The CCLdata constructor copies g_PendingRapid, g_RecordExtra and g_RecordLevel into the new
// record, so they must be set before it is created; later changes do not reach existing records.
int g_PendingRapid = 0;
int g_RecordExtra = 0;
int g_LastPostRecordType = 0;
int g_PostTurret = -1;
int g_PostNextTurret = -1;
double g_ListLengthFactor = 1.0;
double g_ListSpeedFactor = 1.0;
int g_RecordLevel = 0;
int g_OpNumberRecords = 0;

// ---------------------------------------------------------------------------
// Keyword registry

void RegisterClKeyword(const char* keyword, int type) {
  // The first registration of a word wins. A second type with the same keyword, in whatever case,
  // adds no row and lookups go on giving the first type.
  if (LookupClKeyword(keyword) != 0) return;
  CCLdata::stRECORDTYPE row;
  row.keyword = keyword;
  row.type = type;
  g_ClKeywordTable.Add(row);
}

// A linear search that ignores case; 0 means unknown, or a null keyword.
int LookupClKeyword(const char* keyword) {
  if (!keyword) return 0;
  const INT_PTR count = g_ClKeywordTable.GetSize();
  for (INT_PTR i = 0; i < count; ++i) {
    const CCLdata::stRECORDTYPE& row = g_ClKeywordTable[i];
    if (row.keyword.CompareNoCase(keyword) == 0) return row.type;
  }
  return 0;
}

// Cheap to repeat, because the flag ends a second call before the registry is searched.
void RegisterClKeywordsOfType(int type) {
  if (type <= 0 || type > kClMaxType || g_typeRegistered[type]) return;
  const ClRecordRow& row = kRowsByType[type];
  for (int i = 0; i < row.keywordCount; ++i) RegisterClKeyword(row.keywords[i], type);
  g_typeRegistered[type] = true;
}

void RegisterAllClKeywords() {
  for (const ClRecordRow& row : kRows) RegisterClKeywordsOfType(row.type);
}

void ResetClKeywordTable() {
  g_ClKeywordTable.RemoveAll();
  // The flags must fall together with the table. Left set, they would make
  // RegisterClKeywordsOfType return early and the table would stay empty.
  g_typeRegistered.fill(false);
}

// Gives a new record owned by the caller, or null when the type is unused or its class is not
// registered.
CCLdata* CreateClRecord(int type) {
  const ClRecordRow& row = GetClRecordRow(type);
  if (row.type == 0) return nullptr;
  const CRuntimeClass* cls = CRuntimeClass::FromName(row.className);
  // The derivation check makes the downcast below valid, since the class was found by name only.
  if (!cls || !cls->IsDerivedFrom(RUNTIME_CLASS(CCLdata))) return nullptr;
  return static_cast<CCLdata*>(cls->CreateObject());
}

void RegisterClRecordClasses() {
  CRuntimeClass::Register(RUNTIME_CLASS(CCLdata));
  RegisterClMotionClasses();
  RegisterClModalClasses();
  RegisterClToolClasses();
  RegisterClProgramClasses();
  RegisterClSetupClasses();
  RegisterClImageClasses();
  RegisterClCycleClasses();
  RegisterClMillCycleClasses();
  RegisterClTurnCycleClasses();
  // Further record families register their classes here.
  RegisterAllClKeywords();
  RegisterClXmlMessages();
}

void SetClOperationNumberFactory(ClOperationNumberFactory factory) { g_opNumberFactory = factory; }

// Numbers without a name of their own are printed as digits, so 3 gives "3" and -1 gives "-1".
CString ClTurretName(int turret) {
  switch (turret) {
    case 0: return CString("NONE");
    case 1: return CString("REAR");
    case 2: return CString("FRONT");
    default: return CString::Formatted("%d", turret);
  }
}

// ---------------------------------------------------------------------------
// The base record

IMPLEMENT_SERIAL(CCLdata, CObject, 1)

CCLdata::CCLdata()
    : m_wLevel(static_cast<WORD>(g_RecordLevel)),
      m_wRapidMark(static_cast<WORD>(g_PendingRapid)),
      m_wActive(1),
      m_wExtra(static_cast<WORD>(g_RecordExtra)),
      m_wReserved(0) {}

// Packs four 16-bit members into two 32-bit words, the first named in the high half: level 3 with
// reserved 0 is stored as 0x00030000, extra 2 with active 1 as 0x00020001. The rapid mark is not
// stored; a loaded record keeps what its constructor took from g_PendingRapid.
void CCLdata::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>((static_cast<uint32_t>(m_wLevel) << 16) | m_wReserved);
    ar << static_cast<uint32_t>((static_cast<uint32_t>(m_wExtra) << 16) | m_wActive);
  } else {
    // Both words are read before a member changes, so an exception while reading leaves the record
    // as it was.
    uint32_t first = 0;
    uint32_t second = 0;
    ar >> first >> second;
    m_wLevel = static_cast<WORD>(first >> 16);
    m_wReserved = static_cast<WORD>(first & 0xFFFF);
    m_wExtra = static_cast<WORD>(second >> 16);
    m_wActive = static_cast<WORD>(second & 0xFFFF);
  }
}

// From here to GetPostVariant stand the neutral answers for a record class that does not override
// them.
BOOL CCLdata::WriteXml(XML*, XMLElement*) { return 0; }
BOOL CCLdata::ReadXml(XML*, XMLElement*, CCLdataList&, CXmlExchange&) { return 0; }
int CCLdata::PostSetVariables(IClPostContext&) { return 0; }
void CCLdata::PostSetDirection(IClPostContext&) {}
void CCLdata::PostProcess(IClPostContext&) {}
void CCLdata::ListLine(IClPostContext&) {}
int CCLdata::GetPostVariant(IClPostContext&) { return -1; }

const ClRecordShape& CCLdata::Shape() const {
  static const ClRecordShape empty{};
  return empty;
}

namespace {

// Picks one point of a field: part 0 is the start or low corner, and for an arc 1 is the centre
// and anything else the end. A plain point ignores the part. The reference points into the record,
// so writing through it changes the record.
C3dPoint& FieldPoint(CCLdata& r, const ClField& f, int part) {
  switch (f.kind) {
    case FieldKind::Line: {
      C3dLine& line = f.Member<C3dLine>(r);
      return part == 0 ? line.start : line.end;
    }
    case FieldKind::Arc: {
      C3dArc& arc = f.Member<C3dArc>(r);
      return part == 0 ? arc.start : part == 1 ? arc.centre : arc.end;
    }
    case FieldKind::Rect: {
      C3dRect& rect = f.Member<C3dRect>(r);
      return part == 0 ? rect.low : rect.high;
    }
    default: return f.Member<C3dPoint>(r);
  }
}

double& Coordinate(C3dPoint& p, int axis) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; }

}  // namespace

bool CCLdata::IsSameRecord(const CCLdata& other) const {
  // Must come first: the field table of this class is applied to both records, which is only valid
  // when they have the same class. The rapid mark takes no part in the comparison.
  if (GetRuntimeClass() != other.GetRuntimeClass()) return false;
  if (m_wLevel != other.m_wLevel || m_wActive != other.m_wActive || m_wExtra != other.m_wExtra ||
      m_wReserved != other.m_wReserved)
    return false;
  return SameFieldTable(*this, other, Shape().archive);
}

// The base words come before the table fields. This order, and that of the table rows, is the
// stored format.
void CCLdata::SerializeFields(CArchive& ar) {
  CCLdata::Serialize(ar);
  SerializeFieldTable(ar, *this, Shape().archive);
}

// The result tells only whether the last row produced a variable, and is TRUE for an empty table.
// The made pointer, when given, receives the element, or null when it could not be created. Real
// values are narrowed to float on the way out.
BOOL CCLdata::WriteXmlFields(XML* doc, XMLElement* parent, const char* elementName, XMLElement** made) {
  XMLElement* el = XMLio::NewElement(doc, parent, elementName, nullptr);
  if (made) *made = el;
  if (!el) return FALSE;
  BOOL lastMade = TRUE;
  for (const ClXml& x : Shape().xml) {
    XMLVariable* v = nullptr;
    switch (x.kind) {
      case ClXml::Value:
        switch (x.field.kind) {
          case FieldKind::Int: v = XMLio::NewVariable(doc, el, x.name, x.field.Member<int>(*this), 0); break;
          case FieldKind::Double:
            v = XMLio::NewVariable(doc, el, x.name, static_cast<float>(x.field.Member<double>(*this)), 0);
            break;
          case FieldKind::Text:
            v = XMLio::NewVariable(doc, el, x.name, x.field.Member<CString>(*this).GetString(), 0);
            break;
          default: break;
        }
        break;
      case ClXml::Coord: {
        const double value = Coordinate(FieldPoint(*this, x.field, x.part), x.axis);
        v = XMLio::NewVariable(doc, el, x.name, static_cast<float>(value), 0);
        break;
      }
      case ClXml::ArcDir: v = XMLio::NewVariable(doc, el, x.name, x.field.Member<C3dArc>(*this).dir, 0); break;
      case ClXml::Level: v = XMLio::NewVariable(doc, el, x.name, static_cast<int>(m_wLevel), 0); break;
      case ClXml::Note: v = XMLio::NewVariable(doc, el, x.name, x.note(*this).GetString(), 0); break;
    }
    lastMade = v != nullptr;
  }
  return lastMade;
}

// This object serves only as a prototype: a new record of its class is filled and handed to the
// list, which then owns it.
BOOL CCLdata::ReadXmlFields(XML* doc, XMLElement* element, CCLdataList& list) {
  CXmlVariableSet vars(doc, element);
  CString elementName;
  XMLio::GetGeometryElementName(doc, element, elementName);
  CCLdata* record = nullptr;
  try {
    record = static_cast<CCLdata*>(GetRuntimeClass()->CreateObject());
    // Sends a failed creation down the same path as a thrown out-of-memory error: message and
    // FALSE.
    if (!record) AfxThrowMemoryException();
    for (const ClXml& x : Shape().xml) {
      switch (x.kind) {
        case ClXml::Value:
          if (x.field.kind == FieldKind::Int) vars.GetInt(x.name, x.field.Member<int>(*record));
          else if (x.field.kind == FieldKind::Double) vars.GetReal(x.name, x.field.Member<double>(*record));
          else if (x.field.kind == FieldKind::Text) vars.GetString(x.name, x.field.Member<CString>(*record));
          break;
        case ClXml::Coord: vars.GetReal(x.name, Coordinate(FieldPoint(*record, x.field, x.part), x.axis)); break;
        case ClXml::ArcDir: vars.GetInt(x.name, x.field.Member<C3dArc>(*record).dir); break;
        case ClXml::Level: {
          int level = 0;
          // A file without the level gives 0, not the g_RecordLevel that the constructor stamped.
          if (!vars.GetInt(x.name, level)) level = 0;
          record->m_wLevel = static_cast<WORD>(level);
          break;
        }
        // A note is text computed from the record when writing, so there is nothing to read back.
        case ClXml::Note: break;
      }
    }
    // Lines and arcs are exchanged by their points alone: their derived
    // values follow the points read.
    for (const ClXml& x : Shape().xml) {
      // A second pass is needed because each coordinate is a row of its own, and the points are
      // complete only after the first pass.
      if (x.kind != ClXml::Coord) continue;
      if (x.field.kind == FieldKind::Line) {
        C3dLine& line = x.field.Member<C3dLine>(*record);
        line = C3dLine(line.start, line.end);
      } else if (x.field.kind == FieldKind::Arc) {
        C3dArc& arc = x.field.Member<C3dArc>(*record);
        // The radius comes from centre and start alone: centre (0,0,0) and start (3,4,0) give 5.
        // The end point is not consulted.
        arc.radius = arc.centre.Distance(arc.start);
      }
    }
    record->AfterXmlRead(vars, elementName);
    list.AddTail(record);
  } catch (...) {
    RethrowUnlessOutOfMemory();
    delete record;
    ShowOutOfMemoryMessage();
    return FALSE;
  }
  return TRUE;
}

// An inactive record neither lists nor posts. The variables are set before the macro runs, so the
// macro sees this record's values.
void CCLdata::PostStandard(IClPostContext& pp, const char* macro) {
  if (m_wActive == 0) return;
  ListWhenOn(pp);
  PostSetVariables(pp);
  pp.RunMacro(macro);
}

void CCLdata::ListWhenOn(IClPostContext& pp) {
  if (pp.IsListingOn()) ListLine(pp);
}

void CCLdata::WriteListing(IClPostContext& pp, const char* keyword, const CString& rest) {
  if (!pp.IsListingOn()) return;
  CString line;
  // The keyword is right-aligned in ten columns, so "ABCD" gets six blanks before it; a longer one
  // is not cut.
  line.Format("%10s : %s", keyword, rest.GetString());
  pp.WriteListingLine(line);
}

// ---------------------------------------------------------------------------
// Post-processor helpers

void CCLdata::BeginPostVariables(IClPostContext& pp) {
  // Nothing here resets g_LastPostRecordType, so the switch is repeated on every call while it
  // still names a home move.
  if (g_LastPostRecordType == CLT_Gohome) {
    // Back from a home move to the turret that was active before it, at
    // that turret's saved position.
    C3dPoint home = pp.GetPosition();
    // Must be done before g_PostTurret changes, or the home point would be saved under the wrong
    // turret.
    pp.SetOldPoint(home, g_PostTurret);
    g_PostTurret = g_PostNextTurret;
    pp.SetPostFlag(PPF_TURRET, g_PostNextTurret);
    C3dPoint resumed = home;
    pp.GetOldPoint(resumed, g_PostTurret);
    pp.SetPosition(resumed);
  }
  // Read again, because the branch above may have replaced the position.
  const C3dPoint current = pp.GetPosition();
  pp.SetOldPoint(current, 0);
  pp.SetOldPoint(current, g_PostTurret);
  pp.SetPostFlag(PPF_TANGENT, 2);
}

// Derives the move's deltas, distance, polar values and feed from the new and old positions, which
// must both be set by then.
void CCLdata::FinishPostVariables(IClPostContext& pp) {
  constexpr double kHalfPi = 1.5707963267949;
  constexpr double kDegToRad = 0.017453292519943;
  constexpr double kRadToDeg = 57.295779513082;

  const double x = pp.GetPostVariable(PPV_X);
  const double y = pp.GetPostVariable(PPV_Y);
  const double dx = x - pp.GetPostVariable(PPV_OLDX);
  const double dy = y - pp.GetPostVariable(PPV_OLDY);
  const double dz = pp.GetPostVariable(PPV_Z) - pp.GetPostVariable(PPV_OLDZ);
  const double dxy = std::sqrt(dx * dx + dy * dy);

  pp.SetPostVariable(PPV_DELTAX, dx);
  pp.SetPostVariable(PPV_DELTAY, dy);
  pp.SetPostVariable(PPV_DELTAZ, dz);
  pp.SetPostVariable(PPV_DISTANCE, std::sqrt(dx * dx + dy * dy + dz * dz));

  // With the polar flag at 1 radius and angle describe the absolute X and Y, otherwise the step
  // from the old point. A step of 3 and 4 gives radius 5 and about 53.13 degrees.
  const bool polar = pp.GetPostFlag(PPF_POLAR) == 1;
  const double px = polar ? x : dx;
  const double py = polar ? y : dy;
  pp.SetPostVariable(PPV_POLARRAD, std::sqrt(px * px + py * py));
  pp.SetPostVariable(PPV_POLARANG, std::atan2(py, px) * kRadToDeg);

  const double fpm = pp.GetPostVariable(PPV_FPM);
  pp.SetPostVariable(PPV_FXYZ, fpm);
  // Level and rising moves keep the plain feed rate; only descending ones are slowed below.
  if (dz >= 0.0) {
    pp.SetPostFlag(PPF_FEEDAX, 1);
    return;
  }
  double lo = pp.GetPostVariable(PPV_FXYZMIN) * kDegToRad;
  if (lo < 0.0) lo = 0.0;
  double hi = pp.GetPostVariable(PPV_FXYZMAX) * kDegToRad;
  if (hi > kHalfPi) hi = kHalfPi;
  // An empty or reversed angle range switches the blending off and leaves FXYZ at the feed rate.
  if (hi > lo) {
    // The angle of descent, 0 level and a quarter turn vertical. A vertical move takes the very
    // constant that hi is clamped to, so it reaches the full plunge rate without a rounding
    // difference.
    const double a = dxy == 0.0 ? kHalfPi : std::atan2(std::fabs(dz), dxy);
    const double fz = pp.GetPostVariable(PPV_FZ);
    if (a >= hi) {
      pp.SetPostVariable(PPV_FXYZ, fz);
    } else if (a > lo) {
      // A quarter-ellipse blend from the feed rate to the plunge rate.
      const double range = hi - lo;
      // The blend is 0 at lo and 1 at hi. With limits of 30 and 90 degrees, a descent of 60, feed
      // 1000 and plunge rate 200, it is sqrt(60² - 30²) / 60 = 0.866, and the feed becomes about
      // 307.
      const double blend = std::sqrt(range * range - (hi - a) * (hi - a)) / range;
      pp.SetPostVariable(PPV_FXYZ, fpm - (fpm - fz) * blend);
    }
  }
  // 2 marks a descent with practically no XY travel, measured against the PPV_ZERO tolerance.
  pp.SetPostFlag(PPF_FEEDAX, dxy < pp.GetPostVariable(PPV_ZERO) ? 2 : 1);
}

double CCLdata::ToListingUnits(double value, int kind) {
  return ToListingUnits(value, kind, g_ListLengthFactor, g_ListSpeedFactor);
}

// Kinds 1 and 4 pass unchanged, 5 takes the speed factor and any other kind the length factor.
double CCLdata::ToListingUnits(double value, int kind, double lengthFactor, double speedFactor) {
  if (kind == 1 || kind == 4) return value;
  if (kind == 5) return value * speedFactor;
  return value * lengthFactor;
}

// Also puts the two Z values in order: low 5, high 0 and a point at -2 give -2 and 5. Values
// within 0.00001 of zero become exactly 0. X and Y are left alone.
void CCLdata::ExtendZRange(C3dRect& rect, const C3dPoint& point) {
  double lo = std::min(rect.low.z, rect.high.z);
  double hi = std::max(rect.low.z, rect.high.z);
  lo = std::min(lo, point.z);
  hi = std::max(hi, point.z);
  if (std::fabs(lo) <= 1e-05) lo = 0.0;
  if (std::fabs(hi) <= 1e-05) hi = 0.0;
  rect.low.z = lo;
  rect.high.z = hi;
}

// Posts a temporary record that never enters a list. Without the switch or an installed factory
// nothing happens.
void PostOperationNumber(IClPostContext& pp) {
  if (g_OpNumberRecords == 0 || !g_opNumberFactory) return;
  CCLdata* record = nullptr;
  try {
    record = g_opNumberFactory(pp.GetPostFlag(PPF_OPNUM), pp.GetPostFlag(PPF_EXPANSION) + 1);
  } catch (...) {
    RethrowUnlessOutOfMemory();
    // Running out of memory here costs only the operation number; posting goes on without it.
    return;
  }
  if (!record) return;
  record->PostProcess(pp);
  delete record;
}
