// The geometry exchange files: the writer of a document's geometry, the
// writer of a list of geometries, the pieces the tool file shares with them
// (the file head, the enlarged extent, the save), and the readers of a
// geometry file and of a tool or tailstock drawing (members of
// CGeometryXmlReader, toolpath/GeometryXml.h).
//
// File form, below the root element "Tessaly": the "Application" header
// (model/XmlHeader.h); an "Ombrix" element (holding "Extents" and the empty
// "CreateLineTypes", "CreateLayers", "CreateTextStyles", "CreateBlocks" in
// a geometry file; empty in a tool file, where "Extents" follows it);
// "Extents" ("XO", "YO" 0, "XS", "YS" least, "XE", "YE" greatest X and Y);
// "Scales" ("SCALE", "UNITS" "mm" or "inch"); "Geometry" with the content.
// Reals are written with single precision.
#pragma once

#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"
#include "quadrel/C3dRect.h"

class CGeometry;
class XML;
struct XMLElement;

using CXmlGeometryList = CTypedPtrList<CObList, CGeometry*>;

// What the geometry file's writer and reader need of a CAM document.
class IXmlGeometryDocument {
 public:
  virtual ~IXmlGeometryDocument() = default;

  // ---- writing
  virtual const CXmlGeometryList& GetXmlGeometryList() const = 0;
  // The extent of all the document's geometry.
  virtual C3dRect GetXmlGeometryExtent() const = 0;
  virtual double GetXmlScale() const = 0;
  virtual bool IsXmlInch() const = 0;

  // ---- reading (interactive only)
  virtual CString GetXmlDrawingName() const = 0;
  // Redraws the views before the add-or-replace question.
  virtual void RefreshXmlViews() {}
  // Replacing: the document's geometry and its NC output files go.
  virtual void DeleteAllXmlGeometry() = 0;
  virtual void DeleteXmlNcFiles() = 0;
  // The file's scale and units; each marks the document modified.
  virtual void SetXmlScale(double scale) = 0;
  virtual void SetXmlInch(bool inch) = 0;
  // Tells the geometry views to reload (message 30758 with 1 to the main
  // window's descendants).
  virtual void ReloadXmlGeometryViews() {}
};

enum : UINT {
  IDS_XML_ADD_OR_REPLACE = 34486,  // %1 the file's application, %2 the drawing
};

// Colour value of the geometries written by the document and list writers.
constexpr int kXmlGeometryColour = 0xFF4040;

// The document's geometry, in list order, with the document's extent as it
// is, its scale and units. A failed save shows "The XML file was not
// created"; a document that cannot be made gives FALSE silently.
BOOL WriteGeometryXml(const char* path, int spanFlags, const IXmlGeometryDocument& document,
                      const char* purpose);
// The geometries of the list, in order; extent enlarged, scale 1, "mm".
BOOL WriteGeometryListXml(const char* path, int spanFlags, const CXmlGeometryList& list,
                          const char* purpose);

// ---- pieces shared with the tool file
// An empty document with the root element "Tessaly"; null when it cannot be
// made.
XML* NewXmlExchangeDocument();
// The extent grown on every side by a twentieth of its larger side.
C3dRect EnlargeXmlExtent(const C3dRect& extent);
// Writes the head of a geometry file (toolLayout false) or of a tool file
// (true) and returns the empty "Geometry" element; null when an element
// could not be made. An invalid extent is written as zeros.
XMLElement* WriteXmlGeometryHead(XML* doc, const char* purpose, const C3dRect& extent, double scale,
                                 bool inch, bool toolLayout);
// Saves through a temporary file that replaces the old file only when
// complete (a failed save keeps the old file), and frees the document. A
// failed save shows the message and gives FALSE.
BOOL SaveXmlExchangeDocument(XML* doc, const char* path, const char* failure);

// Adds the readers' questions to the program's string table.
void RegisterGeometryXmlMessages();
