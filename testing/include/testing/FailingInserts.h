// Memory running out at each span list insert of a piece of work in turn:
// the work is run with its inserts limited to none, one, two and so on,
// until a run that no insert failed in.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Types.h"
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

// What came of an operation run with its inserts limited: whether it
// stopped the run (the abort flag), the messages shown and its cutting
// moves, as texts.
struct LimitedOperation {
  bool aborted = false;
  std::vector<UINT> messages;
  std::vector<std::string> cuts;
};

// Runs run(inserts) (see FailEachInsertInTurn): each run is either the run
// with no limit, cut for cut, or stops the run with message alone, having
// cut only what the run with no limit cuts before it (with bNothingCut,
// nothing).
template <class Run>
void ExpectEachLostInsertToStopTheOperation(const Run& run, UINT message, bool bNothingCut) {
  const LimitedOperation whole = run(-1);
  ASSERT_FALSE(whole.aborted);
  ASSERT_TRUE(whole.messages.empty());
  ASSERT_FALSE(whole.cuts.empty());
  const long lost = FailEachInsertInTurn(
      run,
      [&](const LimitedOperation& o) {
        EXPECT_TRUE(o.aborted);
        EXPECT_EQ(o.messages, std::vector<UINT>{message});
        if (bNothingCut) {
          EXPECT_TRUE(o.cuts.empty());
        } else {
          EXPECT_LT(o.cuts.size(), whole.cuts.size());
          EXPECT_TRUE(std::equal(o.cuts.begin(), o.cuts.end(), whole.cuts.begin()));
        }
      },
      [&](const LimitedOperation& o) {
        EXPECT_FALSE(o.aborted);
        EXPECT_EQ(o.cuts, whole.cuts);
      });
  EXPECT_GT(lost, 0);
}
