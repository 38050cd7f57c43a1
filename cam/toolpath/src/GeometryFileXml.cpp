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

XMLElement* CGeometryXmlReader::FindGeometryElement(XML* doc) {
  // Only a "Geometry" element at the top level (a child of the root) counts.
  std::vector<XMLElement*> found;
  XMLio::GetGeometryCountChildren(doc, XMLio::GetRootElement(doc), "Geometry", found);
  return found.empty() ? nullptr : found.front();
}

BOOL CGeometryXmlReader::ReadGeometryFileXml(const char* path, IXmlGeometryDocument* document,
                                             BOOL interactive) {
  XML* doc = OpenExchangeFile(
      path, "The XML file is empty, there is nothing to add to (or replace) the drawing");
  if (!doc) return FALSE;
  const CString app = ReadExchangeHeader(doc);
  XMLElement* geometry = FindGeometryElement(doc);
  if (!geometry) {
    XMLio::DeleteXML(doc);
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
  CString machine;
  XMLio::GetTessalyMachine(doc, machine);
  double scale = 1e32;
  const bool hasScale = XMLio::GetTessalyScale(doc, scale) != 0;

  std::vector<XMLElement*> children;
  XMLio::GetGeometryCountChildren(doc, geometry, nullptr, children);
  if (children.empty()) {
    ErrorMessageBox(kNoChildren);
  } else {
    if (target) {
      if (replace) {
        target->DeleteAllXmlGeometry();
        target->DeleteXmlNcFiles();
      }
      if (hasScale) target->SetXmlScale(scale);
      if (m_Exchange.m_nUnits != -1) target->SetXmlInch(m_Exchange.m_nUnits == 1);
    }
    CAffine origin(0.0, 0.0);
    for (XMLElement* child : children) ReadGeometryXml(doc, child, TRUE, origin);
  }
  XMLio::DeleteXML(doc);
  if (target) target->ReloadXmlGeometryViews();
  if (m_Exchange.m_nError)
    ErrorMessageBox("Errors exist in the XML file. Go to Menu | File | Properties for info");
  return TRUE;
}

BOOL CGeometryXmlReader::ReadToolXml(const char* path, CGeometry& target) {
  XML* doc = OpenExchangeFile(
      path, "The XML file is empty, please check the associated .DRA file, that may also be empty");
  if (!doc) return FALSE;
  ReadExchangeHeader(doc);
  if (XMLElement* geometry = FindGeometryElement(doc)) {
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, geometry, nullptr, children);
    for (XMLElement* child : children) {
      CAffine origin;
      CObject* read = ReadGeometryXml(doc, child, TRUE, origin);
      const auto* contour = dynamic_cast<const CGeometry*>(read);
      if (!contour || contour->m_nType != CGeometry::kContour) continue;
      for (const C3dBase* span : contour->m_Spans)
        if (C3dBase* copy = span->CreateCopy()) target.AddTail(copy);
    }
    if (children.empty()) ErrorMessageBox(kNoChildren);
    if (target.IsEmpty())
      AfxMessageBox("The XML file did not contain the expected geometry", MB_OK | MB_ICONEXCLAMATION);
  } else {
    ErrorMessageBox(kNoGeometryElement);
    m_Exchange.m_nError = 1;
  }
  XMLio::DeleteXML(doc);
  if (m_Exchange.m_nError) ErrorMessageBox("Errors exist in the XML tool file");
  return TRUE;
}
