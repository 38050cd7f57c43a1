/*
 * Lets memory exceptions end here while others pass on; the filter needs an exception being
 * handled.
 */
#include "core/OutOfMemory.h"

#include <new>

#include "core/Exceptions.h"
#include "core/MessageHelpers.h"

void RethrowUnlessOutOfMemory() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
  } catch (const CMemoryException&) {
  }
}

void ShowOutOfMemoryMessage() { ErrorMessageBox(CMemoryException().GetErrorMessage()); }
