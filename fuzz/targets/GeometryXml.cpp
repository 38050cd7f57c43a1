// Geometry elements of an exchange file read into machining geometry: from
// the document tree, and streamed by the file readers.
#include "FuzzSupport.h"
#include "model/ClXmlExchange.h"
#include "sornex/XMLio.h"
#include "toolpath/Affine.h"
#include "toolpath/Geometry.h"
#include "toolpath/GeometryFileXml.h"
#include "toolpath/GeometryXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  const std::string text = fuzz::Text(data, size);
  {
    const CString path = fuzz::WriteInput("geometry.xml", data, size);
    CXmlExchange streamed;
    CGeometryXmlReader reader(streamed);
    reader.m_pfnAskLocalOrigin = [](const CString&, C3dPoint& origin, void*) {
      origin = C3dPoint(1.0, 2.0, 0.0);
      return true;
    };
    reader.ReadGeometryFileXml(path.c_str(), nullptr, FALSE);
    CGeometry target;
    reader.ReadToolXml(path.c_str(), target);
  }
  XML* doc = XMLio::MakeXMLFromText(text.c_str(), text.size());
  if (!doc) return 0;
  CXmlExchange exchange;
  {
    CGeometryXmlReader reader(exchange);
    CAffine origin;
    if (XMLElement* geometry = XMLio::GetTessalyElement(doc, nullptr, "Geometry")) {
      std::vector<XMLElement*> children;
      XMLio::GetGeometryCountChildren(doc, geometry, nullptr, children);
      for (XMLElement* child : children) {
        CObject* read = reader.ReadGeometryXml(doc, child, TRUE, origin);
        // A geometry stays with the reader; anything else is the caller's.
        if (read && !read->IsKindOf(RUNTIME_CLASS(CGeometry))) delete read;
      }
    }
  }
  XMLio::DeleteXML(doc);
  return 0;
}
