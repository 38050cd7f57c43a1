// A fixture offset of the CAM document: its register number (1 or more for
// a defined group, -1 while a new one is being defined), its name and its
// nominal origin. The document keeps its work groups in a list in order of
// creation and stores them with the program; each geometry names the group
// it belongs to by number (0 none).
#pragma once

#include "core/CObject.h"
#include "core/CString.h"
#include "quadrel/C3dPoint.h"

class CArchive;
class CStdioFile;

class CWorkGroup : public CObject {
  DECLARE_SERIAL(CWorkGroup)

 public:
  int nNumber = 0;
  CString strName;
  C3dPoint ptOrigin;

  CWorkGroup() = default;
  CWorkGroup(int number, const CString& name, const C3dPoint& origin)
      : nNumber(number), strName(name), ptOrigin(origin) {}
  CWorkGroup(const CWorkGroup& other) = default;
  CWorkGroup& operator=(const CWorkGroup& other) = default;

  // The number (32 bits), the name, the origin. A damaged record throws
  // the archive exception and leaves the group as it was.
  void Serialize(CArchive& ar) override;
  // Two lines of the program's text listing: the group, then its origin
  // four blanks deeper, as lengths of the display units.
  void WriteDescription(CStdioFile& file, int indent) const;
};
