// The readers of older files build each operation, span and geometry under
// a guard: an exception shows its own message and the next record goes on.
#pragma once

#include <exception>
#include <new>

#include "core/Exceptions.h"
#include "core/MessageHelpers.h"
#include "core/OutOfMemory.h"

// True when the work ran to its end.
template <class Work>
bool RunGuarded(Work&& work) {
  try {
    work();
    return true;
  } catch (const CException& e) {
    ErrorMessageBox(e.GetErrorMessage().GetString());
  } catch (const std::bad_alloc&) {
    ShowOutOfMemoryMessage();
  } catch (const std::exception& e) {
    ErrorMessageBox(e.what());
  }
  return false;
}
