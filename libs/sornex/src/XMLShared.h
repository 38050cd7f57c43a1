// Pieces the document reader and the streamed reader share.
#pragma once

#include <string_view>
#include <vector>

#include "sornex/XMLio.h"

namespace sornex_detail {

constexpr long long kMaxFileSize = 256LL * 1024 * 1024;

// The variables of an element from its attributes in file order (names and
// values alternating, `count` pairs): a text variable followed by its
// ".int" companion becomes one variable with both.
void JoinVariables(const char* const* pairs, size_t count, std::vector<CXMLVariableEx>& vars);

// The header's values from their texts; false when the text holds none.
bool ScaleOf(const char* text, double& scale);
bool UnitsOf(const char* text, int& units);

// True when the prolog declares the Windows-1250 code page of older files.
bool DeclaresWindows1250(std::string_view text);

}  // namespace sornex_detail
