// Span list and point-node list inserts that memory running out made fail.
// An insert catches the failure and returns null, so work that must not
// lose a span or a point (an offset pass, a hatch) compares this thread's
// count before and after.
#pragma once

// Inserts into span or point-node lists that failed on this thread since
// it started.
long LinkListFailedInserts();

// Tests: the next `inserts` inserts on this thread succeed, every one after
// them fails as when memory has run out; a negative count lifts the limit.
void LimitLinkListInserts(long inserts);
