#include "cadmodel/ConvertName.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The converter's state is program-wide: the width, the taken names and
// the buffer that always starts with "A_".
int g_width = 0;
std::vector<std::string> g_remembered;
std::string g_buffer = "A_";
std::string g_result;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsNameChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

bool IsTaken(const std::string& name) {
  return std::any_of(g_remembered.begin(), g_remembered.end(),
                     [&](const std::string& r) { return EqualNoCase(r, name); });
}

// What a call returns for the buffer as it stands.
std::string ResultOf(bool fixedUpper, bool startWithLetter) {
  std::string buffer = g_buffer;
  if (fixedUpper && static_cast<int>(buffer.size()) - 2 < g_width) buffer.resize(static_cast<size_t>(g_width) + 2, ' ');
  const bool letter = buffer.size() > 2 && IsAsciiLetter(buffer[2]);
  if (startWithLetter && !letter) return buffer.substr(0, static_cast<size_t>(std::max(g_width, 0)));
  return buffer.substr(2);
}

}  // namespace

CConvertName::CConvertName(int width) { g_width = width; }

CConvertName::~CConvertName() {
  g_width = 0;
  g_remembered.clear();
}

namespace velder {

const char* ConvertName(const char* text, bool fixedUpper, bool remember, bool startWithLetter) {
  std::string s = text ? text : "";
  const auto first = std::find_if_not(s.begin(), s.end(), IsBlank);
  const auto last = std::find_if_not(s.rbegin(), s.rend(), IsBlank).base();
  s = first < last ? std::string(first, last) : std::string();
  if (s.empty()) s = "UNNAMED";
  if (fixedUpper)
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);

  bool cut = static_cast<int>(s.size()) > g_width;
  const size_t limit = static_cast<size_t>(std::max(cut ? g_width - 2 : g_width, 0));
  g_buffer = "A_";
  for (size_t i = 0; i < s.size() && i < limit; ++i)
    if (IsNameChar(s[i])) g_buffer += s[i];

  // A number takes the last two places of the width; it replaces the number
  // of the round before, so a short name does not pile numbers up past the
  // width.
  const size_t numberAt = std::min(g_buffer.size(), static_cast<size_t>(std::max(g_width - 2, 2)));
  for (int n = 1; n <= 98; ++n) {
    if (cut) {
      g_buffer.resize(numberAt);
      char digits[8];
      std::snprintf(digits, sizeof digits, "%.2d", n);
      g_buffer += digits;
    }
    g_result = ResultOf(fixedUpper, startWithLetter);
    if (!IsTaken(g_result)) break;
    cut = true;
  }

  if (remember) {
    try {
      g_remembered.push_back(g_result);
    } catch (const std::bad_alloc&) {
      // The name is returned all the same.
    }
  }
  return g_result.c_str();
}

}  // namespace velder
