// The tool exchange file and the tool drawings made in the CAD program.
//
// A tool file is a geometry exchange file (toolpath/GeometryFileXml.h) in
// the tool layout: purpose "Tool definition", the extent of both drawings
// enlarged by a twentieth of its larger side, scale 1, and in "Geometry" a
// "ToolData" element ("TYPE", "NAME", "DESCRIPTION", "DIRECTION",
// "CUTDEPTH", "RGB", then "TIPRAD", "ZOFFSET", "XOFFSET", "PRIANG",
// "INCANG", "WIDTH" for a turning tool or "DIAM", "BALRAD", "LEAD",
// "LENGTH" for a milling tool), the tip drawing as the contour "Tip" and
// the holder drawing as the contour "Holder".
//
// A tool drawing ("<name>.dra" in the user's "Drawings" folder) is turned
// into such a file by the CAD program, started with the drawing's path and
// "/exportxmltool". The program is started through a runner that the
// application installs (the tooling library cannot start programs itself);
// without one no export is made and an existing XML file is read as it is.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Collections.h"
#include "core/Types.h"

class CGeometry;
class CTool;
class CXmlExchange;

// Starts a program with its window hidden and waits until it ends.
class IDrawingExportRunner {
 public:
  virtual ~IDrawingExportRunner() = default;
  // False when the program could not be started.
  virtual bool RunHidden(const CString& program, const std::vector<CString>& arguments) = 0;
};

// Installs the runner (null: none); returns the one it replaces. The caller
// keeps ownership.
IDrawingExportRunner* SetDrawingExportRunner(IDrawingExportRunner* runner);
IDrawingExportRunner* GetDrawingExportRunner();

// Writes the tool file. The tip and holder drawings are named "Tip" and
// "Holder" (and keep those names). FALSE silently when the document cannot
// be made; a failed save shows "The XML file could not be created" and
// keeps an older file of that name.
BOOL WriteToolXml(const char* path, CTool& tool, BOOL inch, COLORREF colour);

// Reads a tool file into the tool: the contour "TIP" (case ignored) onto
// the tip drawing, every other contour onto the holder drawing (setting the
// drawing-present flag), then the "ToolData" element below "Geometry" into
// the tool's fields (a missing variable leaves its field). A file whose
// contours bring no tip span changes nothing (drawings, flag and data) and
// shows the expected-geometry message. The file's units and the texts of
// its Text and Attribute elements stay in the exchange and the given
// texts. FALSE (tool untouched) when the file cannot be read.
BOOL ReadToolDataXml(CXmlExchange& exchange, const char* path, CTool& tool, CStringArray* texts = nullptr);

// A drawing's XML export made again when it is missing or not newer than
// the drawing (the drawing must exist; without a runner nothing is made).
void RefreshDrawingXml(const CString& drawingPath, const CString& xmlPath);

// The spans of every contour of a drawing's XML export, in file order,
// appended to the outline after its spans were removed; other geometry is
// passed over. TRUE when the outline got a span; FALSE, outline empty,
// when the file is missing or cannot be read. Memory running out while
// copying shows the memory message and keeps the spans copied so far.
BOOL ReadDrawingContoursXml(const char* path, CGeometry& outline);

// One contour's spans copied in order onto the end of the outline; a span
// that gives no copy ends the contour there. Memory running out passes on.
void AppendContourCopies(const CGeometry& contour, CGeometry& outline);
