// Running out of memory, handled one way everywhere: std::bad_alloc from
// the standard library and the framework's CMemoryException mean the same,
// and the user sees the framework's one memory message.
#pragma once

#include <utility>

// Inside a catch (...) block: returns when the exception being handled is
// std::bad_alloc or CMemoryException, and rethrows any other.
void RethrowUnlessOutOfMemory();

// Shows the memory message ("Out of memory.") in an error box.
void ShowOutOfMemoryMessage();

// Runs work. False when memory ran out on the way (nothing is shown), true
// when it ran through; any other exception passes on.
template <class Work>
bool CatchOutOfMemory(Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (...) {
    RethrowUnlessOutOfMemory();
  }
  return false;
}

// As CatchOutOfMemory, and shows the memory message when memory ran out.
template <class Work>
bool ReportOutOfMemory(Work&& work) {
  if (CatchOutOfMemory(std::forward<Work>(work))) return true;
  ShowOutOfMemoryMessage();
  return false;
}
