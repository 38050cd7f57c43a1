// CGeoHeader: the package in which the drawing program hands machining
// geometry to the CAM program through an archive file: the drawing's header
// texts and times, units, program number and scale, the named geometries,
// the notes, and the drawing's named variables and coordinates.
//
// Archive form (schema 1): the version 1024, title, path, saved time,
// modified time, text 3, part identifier, program number, units, scale,
// request kind, the geometry list and the note list as object lists, then
// the coordinates (32-bit count; axis widened to 32 bits, value, name) and
// the variables (32-bit count; value, name). Any other version is refused
// with the bad-schema archive exception, unless the process has switched on
// the gear program's older form (AcceptGearSchema): the version 768, title,
// path, the two times, text 3, part identifier, program number, scale,
// request kind and the two object lists, with units 0 and no records.
// Storing always writes 1024.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/CTime.h"
#include "core/Collections.h"
#include "toolpath/GeoNotes.h"
#include "toolpath/Geometry.h"

struct tagParameterData {
  CString m_strName;
  double m_dValue = 0.0;
};

struct tagCoordinateData {
  CString m_strName;
  double m_dValue = 0.0;
  int16_t m_nAxis = 0;
};

// The message shown when a header file has another version.
enum : UINT { IDS_GEOHEADER_BAD_SCHEMA = 33610 };

class CGeoHeader : public CObject {
  DECLARE_SERIAL(CGeoHeader)

 public:
  static constexpr int32_t kVersion = 1024;
  static constexpr int32_t kGearVersion = 768;

  // Process-wide: whether loading also takes the gear program's schema 768
  // (off unless that program switches it on at start-up).
  static void AcceptGearSchema(bool accept);
  static bool AcceptsGearSchema();

  int m_bOwnsGeometry = 1;
  CString m_strTitle;
  CString m_strPath;
  CString m_strText3;
  CString m_strPartId;
  CTime m_tSaved;
  CTime m_tModified;
  int m_nUnits = 0;
  int m_nProgramNumber = 0;
  int m_nRequestKind = 0;
  double m_dScale = 1.0;
  CTypedPtrList<CObList, CGeometry*> m_Geometries;
  CTypedPtrList<CObList, CGeoNotes*> m_Notes;
  CArray<tagParameterData*> m_Variables;    // owned
  CArray<tagCoordinateData*> m_Coordinates; // owned

  CGeoHeader() = default;
  ~CGeoHeader() override;
  CGeoHeader(const CGeoHeader&) = delete;
  CGeoHeader& operator=(const CGeoHeader&) = delete;

  void Serialize(CArchive& ar) override;

  virtual double GetScale() const { return m_dScale; }
  virtual bool IsEmpty() const { return m_Geometries.IsEmpty(); }
  virtual POSITION GetHeadPosition() const { return m_Geometries.GetHeadPosition(); }
  // The geometry at pos, advancing pos; a null pos throws
  // std::invalid_argument.
  virtual CGeometry* GetNext(POSITION& pos) const;
  virtual POSITION AddGeometry(CGeometry* geometry) { return m_Geometries.AddTail(geometry); }
  // Unlinks the first geometry and hands it over; null when there is none.
  virtual CGeometry* RemoveHeadGeometry();
  virtual bool NotesIsEmpty() const { return m_Notes.IsEmpty(); }
  virtual POSITION GetFirstNotePosition() const { return m_Notes.GetHeadPosition(); }
  virtual CGeoNotes* GetNextNote(POSITION& pos) const;
  virtual POSITION AddNote(CGeoNotes* note) { return m_Notes.AddTail(note); }
  virtual CGeoNotes* RemoveHeadNote();
  // 0: the destructor only unlinks the geometries (a reader took them over).
  virtual void SetOwnsGeometry(int owns) { m_bOwnsGeometry = owns; }

 private:
  void SerializeRecords(CArchive& ar);
  void LoadGearSchema(CArchive& ar);
};
