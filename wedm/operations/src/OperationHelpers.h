// What the wire operations share: the picked point, the document of a run
// and the dialog through the edit host.
#pragma once

#include "core/CString.h"
#include "quadrel/C3dPoint.h"

namespace wedm {

class IWireDisplay;
class IWireProgramDocument;

// The document's last pick when one was made and named: with pointOnly
// only a point pick (the first pick slot). False otherwise.
bool GetPickedPoint(IWireProgramDocument* doc, bool pointOnly, C3dPoint& point);

// The document the view shows, else the one the machine draws into.
IWireProgramDocument* RunDocument(IWireDisplay* view);

}  // namespace wedm
