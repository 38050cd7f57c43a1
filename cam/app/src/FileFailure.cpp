/*
 * Turns the exception now being handled into a message for the given path. Call it only from
 * inside a catch block, because it rethrows the current exception to learn its type.
 */
#include "camapp/FileFailure.h"

#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"

void ReportFileFailure(const char* path) {
  try {
    throw;
  } catch (const CArchiveException& e) {
    ReportArchiveException(e.m_cause, path, TRUE);
  } catch (const CFileException& e) {
    ReportFileException(e.m_cause, path, TRUE);
  } catch (...) {
    // Anything other than lack of memory leaves here again for the caller's own handlers.
    RethrowUnlessOutOfMemory();
    ShowOutOfMemoryMessage();
  }
}
