// The wire-EDM geometry header: its stream and what it owns.
#include "wedm/geometry/GeoHeader.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "core/CArchive.h"
#include "core/Exceptions.h"
#include "core/OutOfMemory.h"
#include "toolpath/GeometryRecord.h"

namespace wedm {

// Holds the contours, notes, coordinates and parameters of a drawing, owns them through raw
// pointers, and moves them to and from an archive. Loading fills a separate header first and hands
// its contents over at the end, so an archive exception leaves this header as it was. Ownership
// leaves through the RemoveHead methods, while the GetNext methods lend pointers. Storing and
// loading must keep the same order: version, fields, contours, notes, coordinates, parameters.
IMPLEMENT_SERIAL(CGeoHeader, CObject, 1)

namespace {

template <class LIST>
void DeleteAll(LIST& list) {
  while (!list.IsEmpty()) delete list.RemoveHead();
}

template <class RECORD>
void DeleteAll(CArray<RECORD*>& table) {
  // The records are deleted first and the pointers dropped after, as the array does not delete
  // what its elements point to.
  for (RECORD* record : table) delete record;
  table.RemoveAll();
}

// A table's count, or 0 when the archive ends before it (written without
// the table).
template <class COUNT>
DWORD ReadGuardedCount(CArchive& ar, COUNT readCount) {
  // Fewer than four bytes cannot hold a count, so with 0 to 3 bytes left the table is taken as
  // absent and nothing is read.
  if (ar.GetBytesRemaining() < sizeof(int32_t)) return 0;
  return readCount(ar);
}

// Reads count records into the table; when memory runs out the message is
// shown and the rest of the table is left unread.
template <class RECORD, class READ>
void ReadTable(CArchive& ar, DWORD count, CArray<RECORD*>& table, READ readRecord) {
  // The record is read into a local first, so an archive exception leaves no allocation behind.
  // The unique_ptr lets go after Add has succeeded; releasing it earlier would leak the record if
  // the table could not grow.
  for (DWORD i = 0; i < count; ++i) {
    RECORD record;
    readRecord(ar, record);
    if (!ReportOutOfMemory([&] {
          auto made = std::make_unique<RECORD>(std::move(record));
          table.Add(made.get());
          made.release();
        }))
      return;
  }
}

}  // namespace

CGeoHeader::~CGeoHeader() { DeleteContents(); }

// Of the plain fields the title and path alone are cleared; the rest keep their values until
// Serialize overwrites them.
void CGeoHeader::DeleteContents() {
  m_strTitle.Empty();
  m_strPath.Empty();
  DeleteAll(m_Geometries);
  DeleteAll(m_Notes);
  DeleteAll(m_Parameters);
  DeleteAll(m_Coordinates);
}

CGeometry* CGeoHeader::GetNext(POSITION& pos) const {
  // A null position is refused, so a loop must test pos before each call. The call advances pos,
  // which becomes null after the last contour.
  if (!pos) throw std::invalid_argument("CGeoHeader::GetNext");
  return m_Geometries.GetNext(pos);
}

C3dNote* CGeoHeader::GetNextNote(POSITION& pos) const {
  if (!pos) throw std::invalid_argument("CGeoHeader::GetNextNote");
  return m_Notes.GetNext(pos);
}

CGeometry* CGeoHeader::RemoveHeadGeometry() {
  // The contour leaves the list and the caller must delete it; an empty list gives null.
  return m_Geometries.IsEmpty() ? nullptr : m_Geometries.RemoveHead();
}

C3dNote* CGeoHeader::RemoveHeadNote() { return m_Notes.IsEmpty() ? nullptr : m_Notes.RemoveHead(); }

void CGeoHeader::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << kVersion;
    SerializeGeoHeaderFields(ar, {m_strTitle, m_strPath, m_tDrawing, m_tGeometry, m_strText1,
                                  m_strText2, m_nNumber, m_nUnits, m_dScale, m_nRequest});
    m_Geometries.Serialize(ar);
    m_Notes.Serialize(ar);
    StoreGeoHeaderTables(ar, m_Coordinates, m_Parameters);
    return;
  }
  int32_t version = 0;
  ar >> version;
  // The version must match exactly. The check comes before anything in this header is touched.
  if (version != kVersion) AfxThrowArchiveException(CArchiveException::badSchema);

  // Everything is read into a header aside and taken over at the end.
  CGeoHeader loaded;
  SerializeGeoHeaderFields(ar, {loaded.m_strTitle, loaded.m_strPath, loaded.m_tDrawing,
                                loaded.m_tGeometry, loaded.m_strText1, loaded.m_strText2,
                                loaded.m_nNumber, loaded.m_nUnits, loaded.m_dScale,
                                loaded.m_nRequest});
  loaded.m_Geometries.Serialize(ar);
  loaded.m_Notes.Serialize(ar);
  ReadTable(ar, ReadGuardedCount(ar, ReadCoordinateCount), loaded.m_Coordinates,
            ReadCoordinateRecord);
  ReadTable(ar, ReadGuardedCount(ar, ReadVariableCount), loaded.m_Parameters, ReadVariableRecord);

  // All reading is done by now, so the old contents can go.
  DeleteContents();
  m_strTitle = loaded.m_strTitle;
  m_strPath = loaded.m_strPath;
  m_strText1 = loaded.m_strText1;
  m_strText2 = loaded.m_strText2;
  m_tDrawing = loaded.m_tDrawing;
  m_tGeometry = loaded.m_tGeometry;
  m_nNumber = loaded.m_nNumber;
  m_nUnits = loaded.m_nUnits;
  m_dScale = loaded.m_dScale;
  m_nRequest = loaded.m_nRequest;
  while (!loaded.m_Geometries.IsEmpty()) m_Geometries.AddTail(loaded.m_Geometries.RemoveHead());
  while (!loaded.m_Notes.IsEmpty()) m_Notes.AddTail(loaded.m_Notes.RemoveHead());
  // Append copies the pointers, so for a moment both tables refer to the same records. Emptying
  // the loaded table keeps its destructor from deleting records that now belong here.
  m_Coordinates.Append(loaded.m_Coordinates);
  loaded.m_Coordinates.RemoveAll();
  m_Parameters.Append(loaded.m_Parameters);
  loaded.m_Parameters.RemoveAll();
}

}  // namespace wedm
