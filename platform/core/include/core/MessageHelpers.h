// The message helpers every part of a program reports through: errors,
// warnings and questions by string-table id with up to two inserts ("%1",
// "%2"), and the messages of file and archive failures. Messages shown by
// id alone carry the id as help context. None of them throws.
#pragma once

#include "core/Types.h"

// The literal text with the error icon.
void ErrorMessageBox(const char* text);

// insert1 NULL: the message by id (insert2 is then ignored); otherwise the
// message with one or two inserts. Error icon.
int ShowErrorMessage(UINT id, const char* insert1 = nullptr, const char* insert2 = nullptr);

// The system's text for the last error (errno) with the information icon.
void ShowLastErrorMessage();

// As ShowErrorMessage with one insert, warning icon.
int ShowWarningMessage(UINT id, const char* insert = nullptr);

// Question icon combined with the caller's buttons (for example MB_YESNO).
int AskQuestion(UINT id, UINT flags);
int AskQuestionArg(UINT id, const char* insert, UINT flags);
int AskQuestionArgs(UINT id, const char* insert1, const char* insert2, UINT flags);

// Map a file-exception cause (1-14) or an archive-exception cause (1-7) to
// its message id, 0 for any other cause. With show set and an id found, the
// message is shown with the file name as its insert.
UINT ReportFileException(int cause, const char* fileName, BOOL show);
UINT ReportArchiveException(int cause, const char* fileName, BOOL show);

// The message ids of the causes, without showing anything.
UINT FileExceptionMessageId(int cause);
UINT ArchiveExceptionMessageId(int cause);
