// The CAD program's message boxes: information, errors, warnings and
// questions by id of the program's string table with up to two inserts
// ("%1", "%2"), and the messages of file, archive and memory failures.
// Every box goes through the process's message service.
#pragma once

#include "core/StringTable.h"
#include "core/Types.h"

namespace velder {

// The program's string table; an id it lacks is looked up in the
// process's table.
CStringTable& VelderStrings();
CString LoadVelderString(UINT id);

// Information icon. insert1 null: the bare message; else %1, and %2 when
// insert2 is not null.
int InfoMessage(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr);
// Error icon. insert1 null or empty: the bare message; else %1, and %2 when
// insert2 is neither null nor empty.
int ErrorMessage(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr);
// Warning icon. insert null or empty: the bare message; else %1.
int WarningMessage(UINT id, const char* insert = nullptr);
// Question icon added to the caller's buttons (for example MB_YESNO).
int QuestionMessage(UINT id, UINT style);
int QuestionMessage1(UINT id, const char* insert1, UINT style);
int QuestionMessage2(UINT id, const char* insert1, const char* insert2, UINT style);
// A ready text with the error icon; null shows "Unknown error".
void ErrorMessageText(const char* text);

// A file-exception cause 1-14 gives the ids 34291-34304 and an
// archive-exception cause 1-7 the ids 34332-34338; any other cause gives 0
// and shows nothing. With show set the message is shown with the file name
// as %1 (cause 1 of a file exception without it).
UINT FileExceptionMessage(int cause, const char* fileName, BOOL show);
UINT ArchiveExceptionMessage(int cause, const char* fileName, BOOL show);
// 34339 with the file name as %1.
UINT MemoryExceptionMessage(const char* fileName, BOOL show);

}  // namespace velder
