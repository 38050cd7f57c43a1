// Helpers the document's file routines share.
#pragma once

#include "core/CArchive.h"
#include "core/CFile.h"

// Copies the archived part of one record into another of its class (the
// records that own outlines and tool lists cannot be copied otherwise).
template <class T>
void CopyArchivedState(T& from, T& to) {
  CMemFile memory;
  {
    CArchive ar(&memory, CArchive::store);
    from.Serialize(ar);
    ar.Close();
  }
  memory.SeekToBegin();
  CArchive ar(&memory, CArchive::load);
  to.Serialize(ar);
  ar.Close();
}
