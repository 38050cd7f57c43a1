// Reading machining geometry from the suite's XML exchange files: the
// geometry elements ("Contour", "Profile", "Pattern") with their span
// children ("Point", "PointAt", "Line", "Arc"), local origins, texts and
// attributes. Errors go into the CL-data exchange context of the job (its
// error flag and error text); geometries and texts stay in the reader until
// the caller takes them.
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"

class CAffine;
class CGeometry;
class IXmlGeometryDocument;
class CXmlExchange;
class XML;
struct XMLElement;

class CGeometryXmlReader {
 public:
  // Nested geometry elements deeper than this yield nothing.
  static constexpr int kMaxNesting = 32;

  // Asks the user for a local origin with the prompt; true and the point
  // on OK. Without it a LocalOrigin element changes nothing.
  using AskLocalOrigin = bool (*)(const CString& prompt, C3dPoint& origin, void* context);

  explicit CGeometryXmlReader(CXmlExchange& exchange) : m_Exchange(exchange) {}
  // Deletes the geometries still held.
  ~CGeometryXmlReader();
  CGeometryXmlReader(const CGeometryXmlReader&) = delete;
  CGeometryXmlReader& operator=(const CGeometryXmlReader&) = delete;

  // Reads one element: a span inside a geometry (returned, owned by the
  // caller), a geometry (returned; also held in m_Geometries), or nothing.
  // A LocalOrigin element may replace origin; every geometry read is moved
  // by the origin in force when it ends.
  CObject* ReadGeometryXml(XML* doc, XMLElement* element, BOOL topLevel, CAffine& origin);

  // ---- Files (GeometryFileXml.cpp) ------------------------------------------
  // Opens an exchange file to read, the error flag cleared: null silently
  // when the path is not a readable, well-formed XML file; null after the
  // error box emptyMessage when the file holds no element.
  XML* OpenExchangeFile(const char* path, const char* emptyMessage);
  // The header's application name ("XML" when none) and units (into the
  // exchange; -1 when none).
  CString ReadExchangeHeader(XML* doc);
  // A geometry file into m_Geometries. With a document and interactive set:
  // when the document holds geometry, question 34486 whether to add (Yes) or
  // replace (No); the file's scale and units go to the document. The
  // document changes only once the file's "Geometry" element with children
  // is found, so a file that brings nothing leaves it as it was. FALSE
  // (document untouched) when the file cannot be read or has no "Geometry".
  BOOL ReadGeometryFileXml(const char* path, IXmlGeometryDocument* document, BOOL interactive);
  // The contours of a tool or tailstock drawing file, span by span, onto
  // the end of target; the target is kept as it was when the file brings
  // none. FALSE (target untouched) when the file cannot be read.
  BOOL ReadToolXml(const char* path, CGeometry& target);

  CTypedPtrList<CObList, CGeometry*> m_Geometries;  // owned until taken
  CStringArray m_Texts;
  AskLocalOrigin m_pfnAskLocalOrigin = nullptr;
  void* m_pAskContext = nullptr;

 private:
  XMLElement* FindGeometryElement(XML* doc);
  CObject* ReadSpan(XML* doc, XMLElement* element, const CString& name);
  CGeometry* ReadGeometry(XML* doc, XMLElement* element, int type, CAffine& origin);
  void ReadLocalOrigin(XML* doc, XMLElement* element, CAffine& origin);

  CXmlExchange& m_Exchange;
  int m_nNesting = 0;
};
