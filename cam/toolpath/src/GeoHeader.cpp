/*
 * Reads and writes a geometry header: a version, plain fields, the lists of geometries and notes,
 * then tables of coordinates and variables. CGeoHeader::Serialize picks the form by the version,
 * and LoadGearSchema takes the second form once AcceptGearSchema has allowed it. Both pass loaded
 * lists through TakeUnique and UnlinkSharedSpans, because the destructor would delete a repeated
 * object twice. Loading adds to the lists and tables already present. Storing and loading must
 * keep the same order, as the file carries no field names.
 */
#include "toolpath/GeoHeader.h"

#include <stdexcept>
#include <unordered_set>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "toolpath/GeoNotes.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryRecord.h"

IMPLEMENT_SERIAL(CGeoHeader, CObject, 1)

void RegisterGeoNotesAndHeaderClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CGeoNotes), RUNTIME_CLASS(CGeoHeader)});
}

namespace {

// Smallest record sizes in the file: axis, value and an empty name for a
// coordinate; value and an empty name for a variable.
constexpr ULONGLONG kCoordinateBytes = 4 + 8 + 1;
constexpr ULONGLONG kVariableBytes = 8 + 1;

// Rejects a negative count, or one whose smallest possible records would not fit in the bytes
// left, before the caller allocates anything. With 100 bytes left, seven coordinates (91 bytes)
// pass and eight (104 bytes) throw. The product is taken in 64 bits, so a 32-bit count cannot
// overflow it.
DWORD ReadBoundedCount(CArchive& ar, ULONGLONG recordBytes) {
  int32_t count = 0;
  ar >> count;
  if (count < 0 || static_cast<ULONGLONG>(count) * recordBytes > ar.GetBytesRemaining())
    AfxThrowArchiveException(CArchiveException::endOfFile, ar.GetFileName());
  return static_cast<DWORD>(count);
}

// Moves the objects read into the list, leaving out null entries and
// objects named twice. False when any had to be left out.
template <class LIST>
bool TakeUnique(LIST& loaded, LIST& into) {
  // Starting from what the target already holds also catches an object that an earlier load put
  // there. Repeats are dropped without deletion, since the first mention still holds the object.
  std::unordered_set<const void*> seen;
  for (auto* ob : into) seen.insert(ob);
  bool clean = true;
  while (!loaded.IsEmpty()) {
    auto* ob = loaded.RemoveHead();
    if (!ob || !seen.insert(ob).second) {
      clean = false;
      continue;
    }
    into.AddTail(ob);
  }
  return clean;
}

// A span may belong to one geometry only: a damaged file that names a span
// of one geometry again in another would have it deleted twice.
bool UnlinkSharedSpans(CTypedPtrList<CObList, CGeometry*>& geometries) {
  std::unordered_set<const C3dBase*> seen;
  bool clean = true;
  for (CGeometry* geometry : geometries) {
    for (POSITION pos = geometry->m_Spans.GetHeadPosition(); pos;) {
      // GetNext moves pos on before the removal, so the loop never continues from a removed node.
      // The first geometry in list order keeps the span.
      const POSITION here = pos;
      const C3dBase* span = geometry->m_Spans.GetNext(pos);
      if (seen.insert(span).second) continue;
      geometry->m_Spans.RemoveAt(here);
      clean = false;
    }
  }
  return clean;
}

// Deletes the objects of a list read in part, each once.
template <class LIST>
void DeleteLoaded(LIST& loaded) {
  LIST unique;
  TakeUnique(loaded, unique);
  while (!unique.IsEmpty()) delete unique.RemoveHead();
}

// One switch for all headers, off at start; it matters only when reading.
bool s_acceptGearSchema = false;

// Filled by position, so this order must follow the members of GeoHeaderFields. They refer to the
// header's own members, which is how a load fills the header.
GeoHeaderFields FieldsOf(CGeoHeader& h) {
  return {h.m_strTitle,  h.m_strPath,        h.m_tSaved, h.m_tModified, h.m_strText3,
          h.m_strPartId, h.m_nProgramNumber, h.m_nUnits, h.m_dScale,    h.m_nRequestKind};
}

}  // namespace

void SerializeGeoHeaderFields(CArchive& ar, const GeoHeaderFields& f) {
  if (ar.IsStoring()) {
    ar << f.title << f.path << f.saved << f.modified << f.text1 << f.text2
       << static_cast<int32_t>(f.number) << static_cast<int32_t>(f.units) << f.scale
       << static_cast<int32_t>(f.requestKind);
    return;
  }
  // Integers pass through 32-bit locals so that their width in the file is fixed. The other fields
  // are read straight into the header, so a read that throws midway leaves some of them changed.
  int32_t number = 0, units = 0, requestKind = 0;
  ar >> f.title >> f.path >> f.saved >> f.modified >> f.text1 >> f.text2 >> number >> units >>
      f.scale >> requestKind;
  f.number = number;
  f.units = units;
  f.requestKind = requestKind;
}

// Each table is a count followed by that many records, coordinates first. The pointers must not be
// null.
void StoreGeoHeaderTables(CArchive& ar, const CArray<tagCoordinateData*>& coordinates,
                          const CArray<tagParameterData*>& variables) {
  ar << static_cast<int32_t>(coordinates.GetSize());
  for (const tagCoordinateData* c : coordinates)
    ar << static_cast<int32_t>(c->m_nAxis) << c->m_dValue << c->m_strName;
  ar << static_cast<int32_t>(variables.GetSize());
  for (const tagParameterData* v : variables) ar << v->m_dValue << v->m_strName;
}

DWORD ReadCoordinateCount(CArchive& ar) { return ReadBoundedCount(ar, kCoordinateBytes); }

DWORD ReadVariableCount(CArchive& ar) { return ReadBoundedCount(ar, kVariableBytes); }

void ReadCoordinateRecord(CArchive& ar, tagCoordinateData& record) {
  int32_t axis = 0;
  ar >> axis >> record.m_dValue >> record.m_strName;
  // The file holds 32 bits for the axis, the record only 16.
  record.m_nAxis = static_cast<int16_t>(axis);
}

void ReadVariableRecord(CArchive& ar, tagParameterData& record) {
  ar >> record.m_dValue >> record.m_strName;
}

void CGeoHeader::AcceptGearSchema(bool accept) { s_acceptGearSchema = accept; }

bool CGeoHeader::AcceptsGearSchema() { return s_acceptGearSchema; }

CGeoHeader::~CGeoHeader() {
  while (!m_Notes.IsEmpty()) delete m_Notes.RemoveHead();
  for (tagParameterData* p : m_Variables) delete p;
  for (tagCoordinateData* p : m_Coordinates) delete p;
  if (m_bOwnsGeometry)
    while (!m_Geometries.IsEmpty()) delete m_Geometries.RemoveHead();
}

CGeometry* CGeoHeader::GetNext(POSITION& pos) const {
  // The position must not be null on entry; it becomes null after the last geometry.
  if (!pos) throw std::invalid_argument("CGeoHeader::GetNext");
  return m_Geometries.GetNext(pos);
}

CGeoNotes* CGeoHeader::GetNextNote(POSITION& pos) const {
  if (!pos) throw std::invalid_argument("CGeoHeader::GetNextNote");
  return m_Notes.GetNext(pos);
}

// Ownership passes to the caller; an empty list gives null.
CGeometry* CGeoHeader::RemoveHeadGeometry() {
  return m_Geometries.IsEmpty() ? nullptr : m_Geometries.RemoveHead();
}

CGeoNotes* CGeoHeader::RemoveHeadNote() {
  return m_Notes.IsEmpty() ? nullptr : m_Notes.RemoveHead();
}

void CGeoHeader::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    SerializeGeoHeaderFields(ar, FieldsOf(*this));
    m_Geometries.Serialize(ar);
    m_Notes.Serialize(ar);
    SerializeRecords(ar);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // Without the switch this version falls through to the badSchema error below.
  if (version == kGearVersion && s_acceptGearSchema) {
    LoadGearSchema(ar);
    return;
  }
  if (version != kVersion) AfxThrowArchiveException(CArchiveException::badSchema, ar.GetFileName());
  SerializeGeoHeaderFields(ar, FieldsOf(*this));

  // Objects read so far stay with the header (and are deleted with it) even
  // when a later one fails.
  CTypedPtrList<CObList, CGeometry*> geometries;
  bool clean = true;
  try {
    geometries.Serialize(ar);
  } catch (...) {
    TakeUnique(geometries, m_Geometries);
    UnlinkSharedSpans(m_Geometries);
    throw;
  }
  // The call stands left of &&, so it runs even when clean is already false.
  clean = TakeUnique(geometries, m_Geometries) && clean;
  clean = UnlinkSharedSpans(m_Geometries) && clean;

  CTypedPtrList<CObList, CGeoNotes*> notes;
  try {
    notes.Serialize(ar);
  } catch (...) {
    TakeUnique(notes, m_Notes);
    throw;
  }
  clean = TakeUnique(notes, m_Notes) && clean;
  // Held back until both lists are settled, so that the header holds each object once before the
  // load fails.
  if (!clean) AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  SerializeRecords(ar);
}

// The gear program's form after its version. Everything is read aside
// first, so that a file cut short or damaged leaves the header as it was.
void CGeoHeader::LoadGearSchema(CArchive& ar) {
  CString title, path, text3, partId;
  CTime saved, modified;
  int32_t programNumber = 0, requestKind = 0;
  double scale = 1.0;
  ar >> title >> path >> saved >> modified >> text3 >> partId >> programNumber >> scale >> requestKind;
  CTypedPtrList<CObList, CGeometry*> geometries, uniqueGeometries;
  CTypedPtrList<CObList, CGeoNotes*> notes, uniqueNotes;
  // Each object once, each span in one geometry, before anything is kept
  // or deleted.
  auto settle = [&] {
    bool clean = TakeUnique(geometries, uniqueGeometries);
    clean = UnlinkSharedSpans(uniqueGeometries) && clean;
    return TakeUnique(notes, uniqueNotes) && clean;
  };
  try {
    geometries.Serialize(ar);
    notes.Serialize(ar);
  } catch (...) {
    // A list read in part can also name an object twice, so repeats must go before the deletion.
    settle();
    DeleteLoaded(uniqueGeometries);
    DeleteLoaded(uniqueNotes);
    throw;
  }
  if (!settle()) {
    DeleteLoaded(uniqueGeometries);
    DeleteLoaded(uniqueNotes);
    AfxThrowArchiveException(CArchiveException::badIndex, ar.GetFileName());
  }
  m_strTitle = title;
  m_strPath = path;
  m_tSaved = saved;
  m_tModified = modified;
  m_strText3 = text3;
  m_strPartId = partId;
  m_nProgramNumber = programNumber;
  m_dScale = scale;
  m_nRequestKind = requestKind;
  // This form carries no units field, and no coordinate or variable tables are read for it.
  m_nUnits = 0;
  while (!uniqueGeometries.IsEmpty()) m_Geometries.AddTail(uniqueGeometries.RemoveHead());
  while (!uniqueNotes.IsEmpty()) m_Notes.AddTail(uniqueNotes.RemoveHead());
}

void CGeoHeader::SerializeRecords(CArchive& ar) {
  if (ar.IsStoring()) {
    StoreGeoHeaderTables(ar, m_Coordinates, m_Variables);
    return;
  }
  const DWORD coordinates = ReadCoordinateCount(ar);
  for (DWORD i = 0; i < coordinates; ++i) {
    auto* c = new tagCoordinateData;
    // Joins the array before it is read, so that the destructor frees it if the read throws.
    m_Coordinates.Add(c);
    ReadCoordinateRecord(ar, *c);
  }
  const DWORD variables = ReadVariableCount(ar);
  for (DWORD i = 0; i < variables; ++i) {
    auto* v = new tagParameterData;
    m_Variables.Add(v);
    ReadVariableRecord(ar, *v);
  }
}
