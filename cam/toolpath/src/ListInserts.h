// The test limit on list inserts and the count of those that failed, shared
// by the span lists and the point-node lists (see LinkListFailures.h).
#pragma once

namespace listinserts {

// Whether an insert may take a node, within a test's limit.
bool Allowed();

// Counts an insert that got no node.
void CountFailed();

}  // namespace listinserts
