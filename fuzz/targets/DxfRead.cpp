// A DXF file read into a new drawing, in both expanded and preserved
// polyline modes (the polyline, spline and hatch building differ).
#include "FuzzSupport.h"
#include "cadentities/CadEntityClasses.h"
#include "cadexchange/DxfImport.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/CadModelClasses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietMessages();
  static const bool registered = [] {
    RegisterCadModelClasses();
    RegisterCadEntityClasses();
    return true;
  }();
  (void)registered;
  const CString path = fuzz::WriteInput("drawing.dxf", data, size);
  for (int expand : {1, 0}) {
    CDxfImportOptions options;
    options.units = 0;
    options.expandPolylines = expand;
    options.fittedCurves = expand;
    CDxfReadResult result;
    velder::ReadDxfDrawing(path.c_str(), options, result);
  }
  return 0;
}
