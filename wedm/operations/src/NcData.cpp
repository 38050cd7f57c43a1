#include "wedm/operations/NcData.h"

#include <stdexcept>
#include <string>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/UiSeams.h"

namespace wedm {

IMPLEMENT_SERIAL(CNC_Data, CObject, 1)

void CNC_Data::WriteListing(CStdioFile& file, int indent, int) {
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  const CString blanks(' ', indent > 0 ? indent : 0);
  file.WriteString(
      CString::Formatted("%s%s - %s\n", blanks.GetString(), name.GetString(), parameters.GetString()).GetString());
}

bool CNC_Data::BeginExecute() {
  if (!m_nEnabled) return false;
  CheckMachineType();
  CString name, parameters;
  GetOpName(name);
  GetOpParameters(parameters);
  GetStatusSink().SetStatusText(CString::Formatted("%s %s", name.GetString(), parameters.GetString()).GetString());
  return true;
}

void RegisterWireOperationClasses() {
  static const CRuntimeClass* const kClasses[] = {RUNTIME_CLASS(CNC_Data)};
  for (const CRuntimeClass* cls : kClasses) {
    if (!CRuntimeClass::Register(cls))
      throw std::logic_error(std::string("class name already taken by another class: ") + cls->m_lpszClassName);
  }
}

}  // namespace wedm
