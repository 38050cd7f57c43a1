#include "core/Collections.h"

void CObList::SerializeAs(CArchive& ar, const CRuntimeClass* pClass) {
  if (ar.IsStoring()) {
    ar.WriteCount(static_cast<DWORD>(GetCount()));
    for (CObject* pOb : *this) ar.WriteObject(pOb);
    return;
  }
  // Every element takes at least its two-byte tag.
  const DWORD n = ar.ReadCount(2);
  for (DWORD i = 0; i < n; ++i) AddTail(ar.ReadOwnedObject(pClass));
}
