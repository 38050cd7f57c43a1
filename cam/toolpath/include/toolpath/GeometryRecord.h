// The record forms shared by every contour and geometry-header class of the
// suite: the CAM's classes and the wire-EDM program's write and read their
// archives through these, so the bytes are one and the same.
#pragma once

#include "core/CString.h"
#include "core/CTime.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"
#include "toolpath/GeoHeader.h"
#include "toolpath/Geometry.h"

class CArchive;

// The fields of a contour record, as every contour class of the suite holds
// them: the record form is one and the same for all of them.
struct GeometryRecordFields {
  CString& name;
  double& workSurface;
  double& depth;
  int& kind;      // bits 0-15 of the first word
  int& kindHigh;  // bits 16-31 of the first word
  int& groupLow;  // bits 0-15 of the second word
  int& flags;     // bits 16-31 of the second word; bit 0 set on load
  C3dPoint& datum;
  CSpanObList& spans;  // owned
};
// Stores or loads a contour record. A load reads everything aside first and
// takes it over only when the whole record is sound: a record cut short,
// naming no span or one span twice raises the archive's exception and
// leaves the fields as they were.
void SerializeGeometryRecord(CArchive& ar, const GeometryRecordFields& fields);

// The element of a line, arc or point span (the point one named pointName);
// other kinds write nothing. The new element, or null.
XMLElement* WriteGeometrySpanXml(XML* doc, XMLElement* parent, const C3dBase& span, const char* pointName);

// The drawing's fields of a geometry header after its version word, as
// every header class of the suite holds them, and the two tables' records:
// one form for all of them.
struct GeoHeaderFields {
  CString& title;
  CString& path;
  CTime& saved;
  CTime& modified;
  CString& text1;
  CString& text2;
  int& number;
  int& units;
  double& scale;
  int& requestKind;
};
void SerializeGeoHeaderFields(CArchive& ar, const GeoHeaderFields& fields);
// Both tables: coordinates (count; axis widened to 32 bits, value, name),
// then variables (count; value, name).
void StoreGeoHeaderTables(CArchive& ar, const CArray<tagCoordinateData*>& coordinates,
                          const CArray<tagParameterData*>& variables);
// A table's count; a count that the rest of the archive cannot hold raises
// the end-of-file archive exception.
DWORD ReadCoordinateCount(CArchive& ar);
DWORD ReadVariableCount(CArchive& ar);
void ReadCoordinateRecord(CArchive& ar, tagCoordinateData& record);
void ReadVariableRecord(CArchive& ar, tagParameterData& record);
