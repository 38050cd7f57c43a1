#include "model/WorkGroup.h"

#include <cstdint>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "model/UnitFormat.h"

IMPLEMENT_SERIAL(CWorkGroup, CObject, 0)

void CWorkGroup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<int32_t>(nNumber) << strName;
    C3dPoint origin = ptOrigin;  // Serialize is one member for both directions
    origin.Serialize(ar);
    return;
  }
  int32_t number = 0;
  CString name;
  C3dPoint origin;
  ar >> number >> name;
  origin.Serialize(ar);
  nNumber = number;
  strName = name;
  ptOrigin = origin;
}

void CWorkGroup::WriteDescription(CStdioFile& file, int indent) const {
  const CString blanks(' ', indent < 0 ? 0 : indent);
  file.WriteString(CString::Formatted("%sFixture offset : \"%s\", ID %d\n", blanks.GetString(), strName.GetString(),
                                      nNumber));
  const CString deeper(' ', (indent < 0 ? 0 : indent) + 4);
  file.WriteString(CString::Formatted("%sOrigin X%s Y%s Z%s\n", deeper.GetString(),
                                      FormatLength(ptOrigin.x).GetString(), FormatLength(ptOrigin.y).GetString(),
                                      FormatLength(ptOrigin.z).GetString()));
}
