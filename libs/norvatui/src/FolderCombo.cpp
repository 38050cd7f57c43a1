// CFolder::GetAll's combo-box form over the array form.
#include "norvat/Folder.h"

#include "norvatui/AutoComboBox.h"

// The lowest bit of flags empties the box first; without it the names follow the entries already
// there.
int CFolder::GetAll(CComboWnd& combo, const char* pattern, const char* folder, int flags) {
  CStringArray names;
  const int count = GetAll(names, pattern, folder, 1);
  if (flags & 1) combo.ResetContent();
  for (const CString& name : names) combo.AddString(name.GetString());
  return count;
}
