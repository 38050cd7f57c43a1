// Span list inserts that memory running out made fail. An insert catches
// the failure and returns null, so work that must not lose a span (an
// offset pass) compares this thread's count before and after.
#pragma once

// Inserts into span lists that failed on this thread since it started.
long LinkListFailedInserts();

// Tests: the next `inserts` inserts on this thread succeed, every one after
// them fails as when memory has run out; a negative count lifts the limit.
void LimitLinkListInserts(long inserts);
