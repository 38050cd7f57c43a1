// XML geometry files of the drawing: what the writer and reader (members of
// CVelderDoc, defined in this library) need besides the document.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CVelderDoc;

namespace velder {

// The local origin asked for before the geometry that follows a
// "LocalOrigin" element: the prompt shown, the message, the point entered
// (starting at 0) and the document's pick value, which a mouse pick stores.
// Answers IDOK, IDCANCEL or 4 (pick with the mouse). Without one installed
// the question counts as cancelled.
using XmlLocalOriginPrompt = int (*)(CVelderDoc& document, const CString& prompt, const CString& message,
                                     C3dPoint& point, int& pick);
XmlLocalOriginPrompt SetXmlLocalOriginPrompt(XmlLocalOriginPrompt prompt);

// Only the first "Extents" and the first "CreateLineTypes" of a program's
// run are acted on; this lets tests start over.
void ResetXmlFirstFileMarks();

// The texts of the XML files in the program's string table (done once).
void RegisterXmlGeometryStrings();

}  // namespace velder
