// wedm::IWireProgramDocument: the wire-EDM program document as the machine
// state and the NC operations see it. It extends the contours' document
// seam with the program's own values; the edit host takes it as the
// document of an operation's Edit.
#pragma once

#include "model/NcEditDocument.h"
#include "quadrel/C3dPoint.h"
#include "wedm/geometry/WireDocument.h"

namespace wedm {

class IWireProgramDocument : public IWireContourDocument, public INcEditDocument {
 public:
  // The wire start point every run starts from.
  virtual C3dPoint GetStartPoint() const = 0;
};

}  // namespace wedm
