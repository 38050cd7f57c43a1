// The fields of the properties dialog (285) of a program: the file name and
// folder, the notes, the two times, the modified state, machine type and
// units. Only the notes can be changed; after OK bNotesChanged tells
// whether they were.
#pragma once

#include "core/CString.h"
#include "model/NcEditor.h"

struct CDocPropertiesFields : CNcDialogFields {
  static constexpr UINT kDialogId = 285;
  CDocPropertiesFields() : CNcDialogFields(kDialogId) {}
  CString strFileName;
  CString strFolder;
  CString strNotes;
  CString strCreated;
  CString strModified;
  BOOL bModified = FALSE;
  int nMachineType = 1;
  int nUnits = 0;
  BOOL bNotesChanged = FALSE;
};
