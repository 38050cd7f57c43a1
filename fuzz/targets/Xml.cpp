// Any text read as an XML document.
#include "FuzzSupport.h"
#include "sornex/XMLio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = fuzz::Text(data, size);
  XML* doc = XMLio::MakeXMLFromText(text.c_str(), text.size());
  if (!doc) return 0;
  // The root is optional: text that parses but has no Geometry element is simply freed.
  if (XMLElement* root = XMLio::GetTessalyElement(doc, nullptr, "Geometry")) {
    std::vector<XMLElement*> children;
    XMLio::GetGeometryCountChildren(doc, root, nullptr, children);
  }
  // The collected children are elements of the document, so it is deleted only after they are done
  // with.
  XMLio::DeleteXML(doc);
  return 0;
}
