#include "core/MessageHelpers.h"

#include <cerrno>
#include <cstring>

#include "core/MessageService.h"
#include "core/StringTable.h"

namespace {

// Message ids by cause; index 0 is the cause "none" and has no message.
constexpr UINT kFileMessages[] = {0,     33563, 33564, 33565, 33566, 33567, 33568, 33569,
                                  33570, 33571, 33572, 33573, 33574, 33575, 33576};
constexpr UINT kArchiveMessages[] = {0, 33604, 33605, 33606, 33607, 33608, 33609, 33610};

template <size_t N>
UINT MessageOf(const UINT (&table)[N], int cause) {
  return cause > 0 && static_cast<size_t>(cause) < N ? table[cause] : 0;
}

int ShowFormatted(UINT id, const char* insert1, const char* insert2, UINT style) {
  const char* inserts[] = {insert1, insert2};
  const int count = insert2 ? 2 : 1;
  return ShowMessageBox({id, FormatInserts(LoadResString(id).str(), inserts, count), style, 0, {}});
}

// insert1 NULL: the message by id with the id as help context; otherwise
// the formatted text.
int ShowWithInserts(UINT id, const char* insert1, const char* insert2, UINT style) {
  if (!insert1) return AfxMessageBox(id, style);
  return ShowFormatted(id, insert1, insert2, style);
}

}  // namespace

void ErrorMessageBox(const char* text) { AfxMessageBox(text, MB_ICONERROR); }

int ShowErrorMessage(UINT id, const char* insert1, const char* insert2) {
  return ShowWithInserts(id, insert1, insert2, MB_ICONERROR);
}

void ShowLastErrorMessage() {
  const int error = errno;
  char buf[256];
  // The GNU strerror_r may return a static text instead of filling buf.
  const char* text = strerror_r(error, buf, sizeof buf);
  AfxMessageBox(text, MB_ICONINFORMATION);
}

int ShowWarningMessage(UINT id, const char* insert) {
  return ShowWithInserts(id, insert, nullptr, MB_ICONEXCLAMATION);
}

int AskQuestion(UINT id, UINT flags) {
  return ShowMessageBox({id, LoadResString(id), MB_ICONQUESTION | flags, 0, {}});
}

int AskQuestionArg(UINT id, const char* insert, UINT flags) {
  return ShowWithInserts(id, insert, nullptr, MB_ICONQUESTION | flags);
}

int AskQuestionArgs(UINT id, const char* insert1, const char* insert2, UINT flags) {
  const char* inserts[] = {insert1, insert2};
  return ShowMessageBox({id, FormatInserts(LoadResString(id).str(), inserts, 2), MB_ICONQUESTION | flags, 0, {}});
}

UINT FileExceptionMessageId(int cause) { return MessageOf(kFileMessages, cause); }
UINT ArchiveExceptionMessageId(int cause) { return MessageOf(kArchiveMessages, cause); }

UINT ReportFileException(int cause, const char* fileName, BOOL show) {
  const UINT id = FileExceptionMessageId(cause);
  if (show && id != 0) {
    // A missing name shows as empty quotes rather than a bare "%1".
    ShowErrorMessage(id, cause == 1 ? nullptr : (fileName ? fileName : ""));
  }
  return id;
}

UINT ReportArchiveException(int cause, const char* fileName, BOOL show) {
  const UINT id = ArchiveExceptionMessageId(cause);
  if (show && id != 0) ShowErrorMessage(id, fileName ? fileName : "");
  return id;
}
