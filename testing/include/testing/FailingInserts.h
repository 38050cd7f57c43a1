// Memory running out at each span list insert of a piece of work in turn:
// the work is run with its inserts limited to none, one, two and so on,
// until a run that no insert failed in.
#pragma once

#include <gtest/gtest.h>

#include "toolpath/LinkListFailures.h"

// Limits this thread's span list inserts while it lives (see
// LimitLinkListInserts).
class CInsertLimit {
 public:
  explicit CInsertLimit(long inserts) { LimitLinkListInserts(inserts); }
  ~CInsertLimit() { LimitLinkListInserts(-1); }
  CInsertLimit(const CInsertLimit&) = delete;
  CInsertLimit& operator=(const CInsertLimit&) = delete;
};

// Runs run(inserts) for inserts = 0, 1, 2, ...; run sets the limit itself
// (CInsertLimit) about the part under test and returns what came of it.
// What came of a run that lost an insert is checked by lost(); of the first
// run that lost none, by made(), which ends the sweep. Returns how many runs
// lost an insert.
template <class Run, class Lost, class Made>
long FailEachInsertInTurn(const Run& run, const Lost& lost, const Made& made, long most = 100000) {
  for (long inserts = 0; inserts < most; ++inserts) {
    SCOPED_TRACE(testing::Message() << inserts << " inserts");
    const long before = LinkListFailedInserts();
    const auto outcome = run(inserts);
    if (LinkListFailedInserts() == before) {
      made(outcome);
      return inserts;
    }
    lost(outcome);
  }
  ADD_FAILURE() << "inserts still failing after " << most << " of them";
  return most;
}
