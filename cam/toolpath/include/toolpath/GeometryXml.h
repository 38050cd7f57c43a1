// Reading machining geometry from the suite's XML exchange files: the
// geometry elements ("Contour", "Profile", "Pattern") with their span
// children ("Point", "PointAt", "Line", "Arc"), local origins, texts and
// attributes. Errors go into the CL-data exchange context of the job (its
// error flag and error text); geometries and texts stay in the reader until
// the caller takes them.
#pragma once

#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Collections.h"
#include "quadrel/C3dPoint.h"

class CAffine;
class CGeometry;
class IXmlGeometryDocument;
class CXmlExchange;
class CXMLVariableEx;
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
  // Opens an exchange file as a document to read, the error flag cleared:
  // null silently when the path is not a readable, well-formed XML file;
  // null after the error box emptyMessage when the file holds no element.
  XML* OpenExchangeFile(const char* path, const char* emptyMessage);
  // The header's application name ("XML" when none) and units (into the
  // exchange; -1 when none).
  CString ReadExchangeHeader(XML* doc);

  // The two file readers build the geometry as they read the file, element
  // by element as ReadGeometryXml would, without a document tree, and keep
  // it aside until the whole file has proved well-formed: a damaged file
  // changes nothing and asks nothing. Local origins are asked only then, in
  // the order of the file (after the add-or-replace question).
  //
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
  class CFileStream;  // the streamed file read (GeometryFileXml.cpp)

  // What an element is read as, by its name and its parent's name.
  enum class ElementKind { Span, LocalOrigin, Text, Attribute, Geometry, Other };
  static ElementKind KindOf(const CString& name, const CString& parent, int& geometryType);

  // An element without children of its own (a span, a local origin, a text,
  // an attribute, anything unknown): the span read, or null.
  CObject* ReadLeaf(ElementKind kind, const CString& name, const std::vector<CXMLVariableEx>& vars,
                    CAffine& origin);
  CObject* ReadSpan(const std::vector<CXMLVariableEx>& vars, const CString& name);
  void ReadLocalOrigin(const std::vector<CXMLVariableEx>& vars, CAffine& origin);
  // A geometry element: started (null when nested too deeply), given the
  // results of its children one by one, ended (moved by the origin).
  CGeometry* BeginGeometry(const std::vector<CXMLVariableEx>& vars, int type);
  void AddToGeometry(CGeometry* geometry, CObject* read);
  void EndGeometry(CGeometry* geometry, CAffine& origin);

  // While a file is streamed, local origins are only noted and geometries
  // moved once the file is whole (FinishOrigins).
  struct OriginStep {
    bool reset = false;  // back to the starting origin
    CString prompt;
  };
  struct OriginMark {
    CGeometry* geometry;
    size_t steps;  // origin steps met before the geometry ended
  };
  void FinishOrigins(const CAffine& start);
  bool m_bDeferOrigins = false;
  std::vector<OriginStep> m_OriginSteps;
  std::vector<OriginMark> m_OriginMarks;

  CXmlExchange& m_Exchange;
  int m_nNesting = 0;
};
