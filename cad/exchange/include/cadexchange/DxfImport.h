// Reading a DXF file into a drawing: the import options as the settings
// store keeps them (section "Settings") and the headless entry that reads a
// file into a new drawing. The reading itself is CDXFio's (ReadDxf and the
// section, table, block and entity readers).
#pragma once

#include <memory>

#include "cadmodel/DXFio.h"
#include "core/CString.h"

class CAppProfile;
class CVelderDoc;

// The values of the import options dialog, each with its setting.
struct CDxfImportOptions {
  int useExtents = 0;        // "DXF UseExtent"
  int expandPolylines = 1;   // "DXF Polyline Format": "Expand" or "Preserve"
  int fittedCurves = 1;      // "DXF Polyline Curve": "Fitted" or "Spline"
  int expandBlocks = 1;      // "DXF Expand Blocks"
  int applyTemplate = 0;     // "DXF Apply Template"
  int centreDrawing = 0;     // "DXF Center Drawing"
  CString templatePath;      // "DXF Template Path"
  int layersPrintable = 1;   // "DXF Layers printable"
  int singleLayer = 0;       // "DXF Single Layer"
  int retainColour = 1;      // "DXF Retain Color"
  int arcToCircle = 1;       // "DXF Convert 360Arc to circle"
  int units = 0;             // "DXF InputFile Units": 0 mm, 1 inches, -1 the drawing's
  int strokeFontsOnly = 1;   // "DXF Use only Stroke Fonts"

  // From the store; the units default to what the user's locale measures in.
  void Load(const CAppProfile& profile);
  void Save(CAppProfile& profile) const;
  CDXFio::ReadOptions ToReadOptions() const;
};

// The outcome of a headless read.
struct CDxfReadResult {
  int result = 0;           // ReadDxf's: 1 when the file was read to its EOF
  UINT messageId = 0;       // the pending message, 0 when none
  CString message;          // its inserted text (file and line or offset)
  CString summary;          // the import summary with the report
  int damagedLines = 0;     // lines skipped as damaged
  int splineCount = 0;      // non-zero: the main window is sent kCmdDxfSplineHelp
  CString title;            // the file's name without folder and extension
};

namespace velder {

// Reads the file into a new drawing (defaults first, then the import), so
// that a document the caller already holds stays as it was whatever the
// file holds. The new drawing keeps what was read before a failure; null
// only when memory runs out.
std::unique_ptr<CVelderDoc> ReadDxfDrawing(const char* path, const CDxfImportOptions& options,
                                           CDxfReadResult& result);

// The command the main window is sent after an import that met SPLINE
// entities.
inline constexpr UINT kCmdDxfSplineHelp = 33161;

// Reads a drawing file into a document (the drawing file's reader installs
// it); 1 on success, else 0 with the cause already shown. Without one a
// template cannot be applied. Returns the one it replaces.
using DrawingArchiveLoader = int (*)(CVelderDoc& document, const char* path);
DrawingArchiveLoader SetDrawingArchiveLoader(DrawingArchiveLoader loader);

// The import command's work on a drawing (the new document of File >
// Import, or automation's Open): the file is read into it with the layer
// name as the prefix of polyline names and layerOption forcing polylines
// to be expanded; then, from the user interface (automation 0) with
// options.expandBlocks, the inserts that the file added are exploded;
// the remarks name the file and hold the summary; the limits are the
// entity extent with a margin, or a header rectangle of the file that
// holds the entities (options.useExtents); options.centreDrawing moves the
// entities and limits about the origin; from the user interface the
// template is applied and the single-layer option merges the layers; the
// drawing takes the file's units and paper "Custom" and closes one undo
// step. A failure keeps what was read; what the drawing held stays.
// Returns the reader's result (1 when the file was read to its EOF).
int ImportDxf(CVelderDoc& document, const char* path, const CDxfImportOptions& options, int automation,
              const char* layerName, int layerOption, CDxfReadResult& result);

// The import's texts in the program's string table (done once).
void RegisterDxfImportStrings();

}  // namespace velder
