// wedm::CGeoHeader: the package in which the drawing program hands its
// machining geometry to the wire-EDM program: the drawing's texts, times,
// units, number, request code and scale, its contours, the notes not yet
// on a contour (C3dNote) and two tables of named values and coordinates.
//
// The stream is the CAM header's (version 1024, the same fields, tables and
// records, written by the same code); only the notes are C3dNotes here. A
// header owns everything it holds; the owner flag is only kept. Loading
// takes nothing over unless the whole header was read: a version other
// than 1024 raises the bad-schema archive exception, a damaged stream the
// archive's exception, and either leaves the header as it was. An archive
// that ends before a table reads that table as empty.
#pragma once

#include <cstdint>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/CTime.h"
#include "core/Collections.h"
#include "quadrel/C3dNote.h"
#include "toolpath/GeoHeader.h"
#include "wedm/geometry/Geometry.h"

namespace wedm {

class CGeoHeader : public CObject {
  DECLARE_SERIAL(CGeoHeader)

 public:
  static constexpr int32_t kVersion = 1024;

  int m_nOwner = 0;
  CString m_strTitle;
  CString m_strPath;
  CString m_strText1;
  CString m_strText2;
  CTime m_tDrawing;
  CTime m_tGeometry;
  int m_nUnits = 0;
  int m_nNumber = 0;
  int m_nRequest = 0;
  double m_dScale = 1.0;
  CTypedPtrList<CObList, CGeometry*> m_Geometries;  // owned
  CTypedPtrList<CObList, C3dNote*> m_Notes;         // owned
  CArray<tagParameterData*> m_Parameters;           // owned
  CArray<tagCoordinateData*> m_Coordinates;         // owned

  CGeoHeader() = default;
  ~CGeoHeader() override;
  CGeoHeader(const CGeoHeader&) = delete;
  CGeoHeader& operator=(const CGeoHeader&) = delete;

  void Serialize(CArchive& ar) override;

  virtual double GetScale() const { return m_dScale; }
  virtual int SetOwner(int owner) { return m_nOwner = owner; }
  virtual bool IsEmpty() const { return m_Geometries.IsEmpty(); }
  virtual POSITION GetHeadPosition() const { return m_Geometries.GetHeadPosition(); }
  // The contour at pos, advancing pos; std::invalid_argument on a null pos.
  virtual CGeometry* GetNext(POSITION& pos) const;
  virtual POSITION AddGeometry(CGeometry* geometry) { return m_Geometries.AddTail(geometry); }
  // Unlinks the first contour and hands it over; null when there is none.
  virtual CGeometry* RemoveHeadGeometry();
  virtual bool NotesIsEmpty() const { return m_Notes.IsEmpty(); }
  virtual POSITION GetFirstNotePosition() const { return m_Notes.GetHeadPosition(); }
  virtual C3dNote* GetNextNote(POSITION& pos) const;
  virtual POSITION AddNote(C3dNote* note) { return m_Notes.AddTail(note); }
  virtual C3dNote* RemoveHeadNote();

 private:
  void DeleteContents();
};

}  // namespace wedm
