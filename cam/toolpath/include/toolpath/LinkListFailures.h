// Span list and point-node list inserts (the wire program's span lists too)
// that memory running out made fail. An insert catches the failure and
// returns null, so work that must not lose a span or a point (an offset
// pass, a hatch, a wire cut) compares this thread's count before and after.
#pragma once

// Inserts into span or point-node lists that failed on this thread since
// it started.
long LinkListFailedInserts();

// Whether an insert failed on this thread since the watch began: work
// that would go on without the span or point (a toolpath with a gap) asks
// this instead.
class CInsertWatch {
 public:
  CInsertWatch() : m_failed(LinkListFailedInserts()) {}
  bool Failed() const { return LinkListFailedInserts() != m_failed; }

 private:
  long m_failed;
};

// Tests: the next `inserts` inserts on this thread succeed, every one after
// them fails as when memory has run out; a negative count lifts the limit.
void LimitLinkListInserts(long inserts);

// For lists of their own kind (the wire engine's span list), so that their
// inserts share the count and the test limit above.
namespace listinserts {

// Whether an insert may take a node, within a test's limit.
bool Allowed();

// Counts an insert that got no node.
void CountFailed();

}  // namespace listinserts
