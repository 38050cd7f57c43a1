// Tailstock drawings from the user's "Drawings" folder: "<name>.dra" made
// in the CAD program and exported by it to "<name>.xml" beside it (through
// the tooling library's export runner, only when the XML is missing or not
// newer), the outline taken from the XML's contours.
#pragma once

#include "core/CString.h"
#include "core/Types.h"
#include "machine/LatheRecords.h"

class CGeometry;

class CTailstockDrawingFiles : public ITailstockDrawingLoader {
 public:
  // A bare file name only: a name with a folder part, or one made of dots
  // alone, loads nothing (a stored program must not point outside the
  // folder or hand a path to the CAD program).
  BOOL LoadTailstockDrawing(const CString& name, CGeometry& outline) override;

  // The drawing exported when needed, then its XML read; FALSE when no XML
  // is there afterwards.
  static BOOL ExportDrawing(const CString& drawingPath, const CString& xmlPath, CGeometry& outline);
  // The outline from the XML's contours; TRUE when it got a span.
  static BOOL LoadDrawingXml(const CString& xmlPath, CGeometry& outline);
};
