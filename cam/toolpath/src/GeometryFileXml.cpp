// The geometry exchange files: writers of a document's geometry and of a
// list of geometries, the shared file head, and the file readers of
// CGeometryXmlReader.
#include "toolpath/GeometryFileXml.h"

#include <vector>

#include "core/MessageHelpers.h"
#include "core/MessageService.h"
#include "core/StringTable.h"
#include "model/ClXmlExchange.h"
#include "model/XmlHeader.h"
#include "sornex/XMLStream.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryXml.h"

namespace {

constexpr char kNoGeometryElement[] = "There is no Tessaly <Geometry /> in the XML file";
constexpr char kNoChildren[] = "There is no Contours, Profiles or Patterns in the XML file";

void WriteFloat(XML* doc, XMLElement* el, const char* name, double value) {
  XMLio::NewVariable(doc, el, name, static_cast<float>(value), 0);
}

XMLElement* WriteExtents(XML* doc, XMLElement* parent, const C3dRect& extent) {
  XMLElement* el = XMLio::NewElement(doc, parent, "Extents", nullptr);
  if (!el) return nullptr;
  const bool valid = !extent.IsInvalid();
  WriteFloat(doc, el, "XO", 0.0);
  WriteFloat(doc, el, "YO", 0.0);
  WriteFloat(doc, el, "XS", valid ? extent.low.x : 0.0);
  WriteFloat(doc, el, "YS", valid ? extent.low.y : 0.0);
  WriteFloat(doc, el, "XE", valid ? extent.high.x : 0.0);
  WriteFloat(doc, el, "YE", valid ? extent.high.y : 0.0);
  return el;
}

BOOL WriteGeometryFile(const char* path, int spanFlags, const CXmlGeometryList& list,
                       const char* purpose, const C3dRect& extent, double scale, bool inch) {
  XML* doc = NewXmlExchangeDocument();
  if (!doc) return FALSE;
  XMLElement* geometry = WriteXmlGeometryHead(doc, purpose, extent, scale, inch, false);
  if (geometry)
    for (const CGeometry* g : list) g->WriteXml(doc, geometry, spanFlags, kXmlGeometryColour);
  return SaveXmlExchangeDocument(doc, path, "The XML file was not created");
}

}  // namespace

// ---------------------------------------------------------------------------
// Writing

XML* NewXmlExchangeDocument() {
  static const char kEmpty[] = "<Tessaly/>";
  return XMLio::MakeXMLFromText(kEmpty, sizeof kEmpty - 1);
}

C3dRect EnlargeXmlExtent(const C3dRect& extent) {
  if (extent.IsInvalid()) return extent;
  C3dRect grown = extent;
  const double larger = extent.Width() > extent.Height() ? extent.Width() : extent.Height();
  const double margin = larger / 20.0;
  grown.low.x -= margin;
  grown.low.y -= margin;
  grown.high.x += margin;
  grown.high.y += margin;
  return grown;
}

XMLElement* WriteXmlGeometryHead(XML* doc, const char* purpose, const C3dRect& extent, double scale,
                                 bool inch, bool toolLayout) {
  XMLElement* root = XMLio::GetRootElement(doc);
  if (!root || !WriteXmlApplication(doc, root, purpose)) return nullptr;
  XMLElement* ombrix = XMLio::NewElement(doc, root, "Ombrix", nullptr);
  if (!ombrix) return nullptr;
  if (toolLayout) {
    if (!WriteExtents(doc, root, extent)) return nullptr;
  } else {
    if (!WriteExtents(doc, ombrix, extent)) return nullptr;
    for (const char* name : {"CreateLineTypes", "CreateLayers", "CreateTextStyles", "CreateBlocks"})
      XMLio::NewElement(doc, ombrix, name, nullptr);
  }
  XMLElement* scales = XMLio::NewElement(doc, root, "Scales", nullptr);
  if (!scales) return nullptr;
  WriteFloat(doc, scales, "SCALE", scale);
  XMLio::NewVariable(doc, scales, "UNITS", inch ? "inch" : "mm", 0);
  return XMLio::NewElement(doc, root, "Geometry", nullptr);
}

BOOL SaveXmlExchangeDocument(XML* doc, const char* path, const char* failure) {
  // No file is removed before the save: the new one takes the old one's
  // place only once it is complete.
  const int saved = XMLio::Save(doc, path);
  XMLio::DeleteXML(doc);
  if (!saved) {
    ErrorMessageBox(failure);
    return FALSE;
  }
  return TRUE;
}

BOOL WriteGeometryXml(const char* path, int spanFlags, const IXmlGeometryDocument& document,
                      const char* purpose) {
  return WriteGeometryFile(path, spanFlags, document.GetXmlGeometryList(), purpose,
                           document.GetXmlGeometryExtent(), document.GetXmlScale(),
                           document.IsXmlInch());
}

BOOL WriteGeometryListXml(const char* path, int spanFlags, const CXmlGeometryList& list,
                          const char* purpose) {
  C3dRect extent;
  extent.Invalidate();
  for (const CGeometry* g : list) {
    const C3dRect own = g->GetExtent();
    if (!own.IsInvalid()) extent += own;
  }
  return WriteGeometryFile(path, spanFlags, list, purpose, EnlargeXmlExtent(extent), 1.0, false);
}

void RegisterGeometryXmlMessages() {
  static const char kResource[] =
      "34486 \"The XML file from %1 holds geometry.\\nAdd it to the geometry of %2 (Yes), "
      "or replace the geometry of %2 with it (No) ?\"\n";
  [[maybe_unused]] const StringTableResult result = AppStringTable().AddResource(kResource);
}

// ---------------------------------------------------------------------------
// Reading

XML* CGeometryXmlReader::OpenExchangeFile(const char* path, const char* emptyMessage) {
  m_Exchange.m_nError = 0;
  if (!path || !XMLio::IsXMLfile(path)) return nullptr;
  XML* doc = XMLio::MakeNewXML(path);
  if (!doc) return nullptr;
  XMLio::Validate(doc);
  if (XMLio::GetElementCount(doc) == 0) {
    XMLio::DeleteXML(doc);
    ErrorMessageBox(emptyMessage);
    return nullptr;
  }
  return doc;
}

CString CGeometryXmlReader::ReadExchangeHeader(XML* doc) {
  CString app;
  if (!XMLio::GetTessalyApp(doc, app)) app = "XML";
  int units = -1;
  XMLio::GetTessalyUnits(doc, units);
  m_Exchange.m_nUnits = units;
  return app;
}

// The file read as a stream of elements: the geometry of the first
// "Geometry" element below the root is built as it goes, element by element
// as the document reader would read it, and undone when the file proves
// damaged.
class CGeometryXmlReader::CFileStream : public IXMLStreamHandler {
 public:
  // A tool file starts every top-level element from the starting origin.
  CFileStream(CGeometryXmlReader& reader, bool toolFile) : m_reader(reader), m_toolFile(toolFile) {}

  // False, with everything read undone and nothing said, when the path is
  // not a readable, well-formed XML file.
  bool Run(const char* path) {
    m_reader.m_Exchange.m_nError = 0;
    if (!path || !XMLio::IsXMLfile(path)) return false;
    const INT_PTR geometries = m_reader.m_Geometries.GetCount();
    const INT_PTR texts = m_reader.m_Texts.GetSize();
    const CString errors = m_reader.m_Exchange.m_strError;
    const int nesting = m_reader.m_nNesting;
    m_reader.m_bDeferOrigins = true;
    const XMLStatus status = XMLStream::Read(path, *this, &m_header, &m_elements);
    m_reader.m_bDeferOrigins = false;
    if (status.Ok()) return true;
    while (m_reader.m_Geometries.GetCount() > geometries) delete m_reader.m_Geometries.RemoveTail();
    m_reader.m_Texts.SetSize(texts);
    m_reader.m_Exchange.m_strError = errors;
    m_reader.m_Exchange.m_nError = 0;
    m_reader.m_nNesting = nesting;
    m_reader.m_OriginSteps.clear();
    m_reader.m_OriginMarks.clear();
    return false;
  }

  // The header's application ("XML" when none); its units go to the
  // exchange (-1 when none).
  CString TakeHeader() {
    m_reader.m_Exchange.m_nUnits = m_header.hasUnits ? m_header.units : -1;
    return m_header.hasApp ? m_header.app : CString("XML");
  }

  int Elements() const { return m_elements; }
  bool FoundGeometry() const { return m_found; }
  int Children() const { return m_children; }
  const XMLStreamHeader& Header() const { return m_header; }
  // The geometries read from the children of the "Geometry" element.
  const std::vector<CGeometry*>& TopGeometries() const { return m_top; }

  void OnStartElement(const char* name, int depth, const std::vector<CXMLVariableEx>& vars) override {
    if (m_frames.empty()) {
      // Only a "Geometry" element at the top level (a child of the root)
      // counts, and only the first.
      if (depth == 2 && !m_found && CString(name).CompareNoCase("Geometry") == 0) {
        m_found = true;
        m_frames.push_back({name, nullptr, false});
      }
      return;
    }
    if (m_frames.back().skip) {
      m_frames.push_back({CString(), nullptr, true});
      return;
    }
    if (m_frames.size() == 1) {
      ++m_children;
      if (m_toolFile) m_reader.m_OriginSteps.push_back({true, CString()});
    }
    CGeometry* parent = m_frames.back().geometry;
    const CString element(name);
    int type = -1;
    const ElementKind kind = KindOf(element, m_frames.back().name, type);
    if (kind == ElementKind::Geometry) {
      if (CGeometry* geometry = m_reader.BeginGeometry(vars, type)) {
        m_frames.push_back({element, geometry, false});
        return;
      }
      Take(nullptr, parent);  // nested too deeply
    } else {
      Take(kind == ElementKind::Other ? nullptr : m_reader.ReadLeaf(kind, element, vars, m_origin), parent);
    }
    // What is below an element other than a geometry is not read.
    m_frames.push_back({CString(), nullptr, true});
  }

  void OnEndElement(int) override {
    if (m_frames.empty()) return;
    CGeometry* geometry = m_frames.back().geometry;
    m_frames.pop_back();
    if (!geometry || m_frames.empty()) return;
    m_reader.EndGeometry(geometry, m_origin);
    Take(geometry, m_frames.back().geometry);
  }

 private:
  struct Frame {
    CString name;          // as written, for its children
    CGeometry* geometry;   // the geometry being read, null for others
    bool skip;             // nothing below is read
  };

  // What an element was read as goes to its geometry, or is one of the
  // results of the top level.
  void Take(CObject* read, CGeometry* parent) {
    if (parent) {
      m_reader.AddToGeometry(parent, read);
    } else if (auto* geometry = dynamic_cast<CGeometry*>(read)) {
      m_top.push_back(geometry);  // held by the reader
    } else {
      delete read;  // a span straight below "Geometry": the readers drop it
    }
  }

  CGeometryXmlReader& m_reader;
  const bool m_toolFile;
  XMLStreamHeader m_header;
  int m_elements = 0;
  bool m_found = false;
  int m_children = 0;
  std::vector<Frame> m_frames;  // the "Geometry" element and what is open below it
  std::vector<CGeometry*> m_top;
  CAffine m_origin;  // unchanged: local origins are applied once the file is whole
};

BOOL CGeometryXmlReader::ReadGeometryFileXml(const char* path, IXmlGeometryDocument* document,
                                             BOOL interactive) {
  CFileStream stream(*this, false);
  if (!stream.Run(path)) return FALSE;
  if (stream.Elements() == 0) {
    ErrorMessageBox("The XML file is empty, there is nothing to add to (or replace) the drawing");
    return FALSE;
  }
  const CString app = stream.TakeHeader();
  if (!stream.FoundGeometry()) {
    ErrorMessageBox(kNoGeometryElement);
    return FALSE;
  }
  IXmlGeometryDocument* target = interactive ? document : nullptr;
  bool replace = false;
  if (target && !target->GetXmlGeometryList().IsEmpty()) {
    target->RefreshXmlViews();
    replace = AskQuestionArgs(IDS_XML_ADD_OR_REPLACE, app.GetString(),
                              target->GetXmlDrawingName().GetString(), MB_YESNO) == IDNO;
  }
  if (stream.Children() == 0) {
    ErrorMessageBox(kNoChildren);
  } else if (target) {
    if (replace) {
      target->DeleteAllXmlGeometry();
      target->DeleteXmlNcFiles();
    }
    if (stream.Header().hasScale) target->SetXmlScale(stream.Header().scale);
    if (m_Exchange.m_nUnits != -1) target->SetXmlInch(m_Exchange.m_nUnits == 1);
  }
  FinishOrigins(CAffine(0.0, 0.0));
  if (target) target->ReloadXmlGeometryViews();
  if (m_Exchange.m_nError)
    ErrorMessageBox("Errors exist in the XML file. Go to Menu | File | Properties for info");
  return TRUE;
}

BOOL CGeometryXmlReader::ReadToolXml(const char* path, CGeometry& target) {
  CFileStream stream(*this, true);
  if (!stream.Run(path)) return FALSE;
  if (stream.Elements() == 0) {
    ErrorMessageBox("The XML file is empty, please check the associated .DRA file, that may also be empty");
    return FALSE;
  }
  stream.TakeHeader();
  if (stream.FoundGeometry()) {
    FinishOrigins(CAffine());
    for (const CGeometry* contour : stream.TopGeometries()) {
      if (contour->m_nType != CGeometry::kContour) continue;
      for (const C3dBase* span : contour->m_Spans)
        if (C3dBase* copy = span->CreateCopy()) target.AddTail(copy);
    }
    if (stream.Children() == 0) ErrorMessageBox(kNoChildren);
    if (target.IsEmpty())
      AfxMessageBox("The XML file did not contain the expected geometry", MB_OK | MB_ICONEXCLAMATION);
  } else {
    ErrorMessageBox(kNoGeometryElement);
    m_Exchange.m_nError = 1;
  }
  if (m_Exchange.m_nError) ErrorMessageBox("Errors exist in the XML tool file");
  return TRUE;
}
