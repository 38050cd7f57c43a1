#include "model/XmlHeader.h"

#include <atomic>

#include "core/CTime.h"
#include "sornex/XMLio.h"

namespace {

CString BuiltInVersion() { return "11,0,1000,0"; }

std::atomic<XmlVersionProvider> g_versionProvider{nullptr};

}  // namespace

XmlVersionProvider SetXmlVersionProvider(XmlVersionProvider provider) {
  return g_versionProvider.exchange(provider);
}

CString GetXmlVersionText() {
  const XmlVersionProvider provider = g_versionProvider.load();
  return provider ? provider() : BuiltInVersion();
}

XMLElement* WriteXmlApplication(XML* doc, XMLElement* parent, const char* purpose) {
  XMLElement* app = XMLio::NewElement(doc, parent, "Application", nullptr);
  if (!app) return nullptr;
  XMLio::NewVariable(doc, app, "APP", "Ombrix", 0);
  XMLio::NewVariable(doc, app, "IO", purpose ? purpose : "", 0);
  XMLio::NewVariable(doc, app, "VER", GetXmlVersionText().GetString(), 0);
  XMLio::NewVariable(doc, app, "DATE", CTime::GetCurrentTime().Format("%#c").GetString(), 0);
  return app;
}
