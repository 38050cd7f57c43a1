// The entries of a history list (folders or names used before, the latest
// first) kept in the program's settings: the section holds one value a
// entry, named after the list with its index ("PostPPR0", "PostPPR1" ...).
// Without an application object nothing is read or written.
#pragma once

#include <cstddef>
#include <vector>

#include "core/CString.h"

namespace history {

constexpr size_t kMaxEntries = 10;

std::vector<CString> Load(const char* section, const char* name);
// Writes the entries and removes stored ones beyond them.
void Save(const char* section, const char* name, const std::vector<CString>& entries);
// Puts the text at the top; an entry equal to it (case ignored) moves
// there. At most kMaxEntries are kept; an empty text changes nothing.
void Add(std::vector<CString>& entries, const CString& text);
// The index of the entry equal to the text (case ignored); -1 when none.
int Find(const std::vector<CString>& entries, const CString& text);

}  // namespace history
