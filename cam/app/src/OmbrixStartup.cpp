#include "camapp/OmbrixStartup.h"

#include "camapp/OmbrixApp.h"
#include "display/TessalyFontEx.h"
#include "machine/TailstockDrawing.h"
#include "model/XmlHeader.h"

void InstallOmbrixStartupHooks() {
  SetXmlVersionProvider(&COmbrixApp::GetVersionString);
  InstallTessalyFontEx();
}

void InstallOmbrixLoaders() {
  // Loaders of other libraries are installed here, one line each.
  static CTailstockDrawingFiles tailstockDrawings;
  SetTailstockDrawingLoader(&tailstockDrawings);
}
