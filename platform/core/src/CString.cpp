/*
 * Implements a byte string with printf-style formatting, cutting, searching, editing, case mapping
 * and number parsing. Positions, counts and lengths are in bytes of UTF-8 text; case mapping,
 * reversal and caseless comparison decode whole characters instead. The cutting methods clamp
 * out-of-range arguments, while the searches answer -1. Formatting funnels through one helper that
 * pins the C locale, and number parsing uses from_chars, so neither depends on the process locale.
 */
#include "core/CString.h"

#include <locale.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/CodePage.h"

namespace {

// printf in the C locale whatever the process locale is (a GUI toolkit may
// switch LC_NUMERIC at start-up).
locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// uselocale switches the calling thread only, so other threads keep their locale. The destructor
// puts the old one back on every return path; a copy would restore it a second time, hence no
// copying.
class ScopedCLocale {
 public:
  ScopedCLocale() : m_old(uselocale(CLocale())) {}
  ~ScopedCLocale() { uselocale(m_old); }
  ScopedCLocale(const ScopedCLocale&) = delete;
  ScopedCLocale& operator=(const ScopedCLocale&) = delete;

 private:
  locale_t m_old;
};

std::string VFormat(const char* fmt, va_list args) {
  if (!fmt) return {};
  ScopedCLocale c;
  char small[256];
  va_list copy;
  // The first vsnprintf uses up the list it is given, so it gets a copy and args stays fresh for
  // the second pass.
  va_copy(copy, args);
  const int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return {};
  // n leaves out the terminating zero: 255 characters still fit in the 256 bytes, while 256 take
  // the second pass with a buffer of 257.
  if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
  std::vector<char> big(static_cast<size_t>(n) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, args);
  return std::string(big.data(), static_cast<size_t>(n));
}

// strchr also finds the terminating zero of the set, so a zero byte has to be ruled out first. A
// null set contains nothing.
bool InSet(char c, const char* set) { return set && c != '\0' && std::strchr(set, c) != nullptr; }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

template <typename Map>
std::string MapCase(const std::string& s, Map map) {
  std::string out;
  out.reserve(s.size());
  size_t pos = 0;
  while (pos < s.size()) {
    const size_t start = pos;
    // DecodeUtf8 moves pos past what it read; the loop relies on it moving on even for bytes it
    // cannot decode.
    const char32_t cp = codepage::DecodeUtf8(s, pos);
    if (cp == 0xFFFD) {
      out.append(s, start, pos - start);  // keep bytes we could not decode
    } else {
      codepage::AppendUtf8(out, map(cp));
    }
  }
  return out;
}

}  // namespace

// The caller keeps ownership of args and must not read from it afterwards, because a long result
// uses it up.
void CString::FormatV(const char* fmt, va_list args) { m_s = VFormat(fmt, args); }

void CString::Format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  // The result is complete before m_s is assigned, so an argument may point into this string's own
  // text.
  m_s = VFormat(fmt, args);
  va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  m_s += VFormat(fmt, args);
  va_end(args);
}

CString CString::Formatted(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  CString s(VFormat(fmt, args));
  va_end(args);
  return s;
}

CString CString::Left(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_s.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
  count = std::clamp(count, 0, GetLength());
  return CString(m_s.substr(m_s.size() - static_cast<size_t>(count)));
}

CString CString::Mid(int first) const { return Mid(first, GetLength()); }

// first is clamped before count, because the room left depends on it. On "hello", Mid(3, 10) has
// count cut to 5 - 3 = 2 and gives "lo"; Mid(-2, 3) starts at 0 and gives "hel".
CString CString::Mid(int first, int count) const {
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::SpanIncluding(const char* set) const {
  size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], set)) ++n;
  return CString(m_s.substr(0, n));
}

CString CString::SpanExcluding(const char* set) const {
  size_t n = 0;
  while (n < m_s.size() && !InSet(m_s[n], set)) ++n;
  return CString(m_s.substr(0, n));
}

// Call repeatedly with the same start variable until it becomes -1. With "a,,b" and ",", start 0
// gives "a" and moves to 2; the next call skips the second comma, gives "b" and sets start to 4;
// the third finds start at the end and sets -1. Runs of delimiters therefore never yield empty
// tokens.
CString CString::Tokenize(const char* delimiters, int& start) const {
  if (start < 0 || start >= GetLength()) {
    start = -1;
    return CString();
  }
  size_t from = static_cast<size_t>(start);
  while (from < m_s.size() && InSet(m_s[from], delimiters)) ++from;
  if (from >= m_s.size()) {
    start = -1;
    return CString();
  }
  size_t to = from;
  while (to < m_s.size() && !InSet(m_s[to], delimiters)) ++to;
  // Steps over the one delimiter that ended the token; at the end of the text there is none to
  // step over.
  start = static_cast<int>(to < m_s.size() ? to + 1 : to);
  return CString(m_s.substr(from, to - from));
}

int CString::Find(char ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  const size_t p = m_s.find(ch, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

// start may equal the length: an empty sub is then found right there, any other gives -1.
int CString::Find(const char* sub, int start) const {
  if (!sub || start < 0 || start > GetLength()) return -1;
  const size_t p = m_s.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
  const size_t p = m_s.rfind(ch);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
  if (!set || !*set) return -1;
  const size_t p = m_s.find_first_of(set);
  return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Replace(char from, char to) {
  int n = 0;
  for (char& c : m_s)
    if (c == from) {
      c = to;
      ++n;
    }
  return n;
}

// Searches the old text only, so inserted text is not scanned again: "aaa" with "aa" replaced by
// "a" has one hit and becomes "aa". A null to deletes the matches, and an empty from is refused
// because it would match without moving forward.
int CString::Replace(const char* from, const char* to) {
  if (!from || !*from) return 0;
  const std::string f(from);
  const std::string t(to ? to : "");
  std::string out;
  int n = 0;
  size_t pos = 0;
  for (;;) {
    const size_t hit = m_s.find(f, pos);
    if (hit == std::string::npos) break;
    out.append(m_s, pos, hit - pos);
    out += t;
    pos = hit + f.size();
    ++n;
  }
  if (n == 0) return 0;
  out.append(m_s, pos, std::string::npos);
  m_s.swap(out);
  return n;
}

int CString::Remove(char ch) {
  const auto before = m_s.size();
  m_s.erase(std::remove(m_s.begin(), m_s.end(), ch), m_s.end());
  return static_cast<int>(before - m_s.size());
}

int CString::Insert(int index, char ch) {
  index = std::clamp(index, 0, GetLength());
  m_s.insert(m_s.begin() + index, ch);
  return GetLength();
}

int CString::Insert(int index, const char* s) {
  index = std::clamp(index, 0, GetLength());
  if (s) m_s.insert(static_cast<size_t>(index), s);
  return GetLength();
}

int CString::Delete(int index, int count) {
  if (index < 0) index = 0;
  // erase cuts a count that runs past the end. A negative index has become 0 without shortening
  // count, so Delete(-2, 3) on "hello" leaves "lo".
  if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

CString& CString::TrimLeft() {
  size_t n = 0;
  while (n < m_s.size() && IsSpace(m_s[n])) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_s.empty() && IsSpace(m_s.back())) m_s.pop_back();
  return *this;
}

CString& CString::TrimLeft(const char* set) {
  size_t n = 0;
  while (n < m_s.size() && InSet(m_s[n], set)) ++n;
  m_s.erase(0, n);
  return *this;
}

CString& CString::TrimRight(const char* set) {
  while (!m_s.empty() && InSet(m_s.back(), set)) m_s.pop_back();
  return *this;
}

// A zero character makes an empty set, so nothing is trimmed.
CString& CString::TrimLeft(char ch) {
  const char set[2] = {ch, '\0'};
  return TrimLeft(set);
}

CString& CString::TrimRight(char ch) {
  const char set[2] = {ch, '\0'};
  return TrimRight(set);
}

CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* set) { return TrimRight(set).TrimLeft(set); }

CString& CString::MakeUpper() {
  m_s = MapCase(m_s, codepage::ToUpper);
  return *this;
}

CString& CString::MakeLower() {
  m_s = MapCase(m_s, codepage::ToLower);
  return *this;
}

CString& CString::MakeReverse() {
  // Reverse by characters so that multi-byte letters stay whole.
  std::vector<std::string> chars;
  size_t pos = 0;
  while (pos < m_s.size()) {
    const size_t start = pos;
    // Decoded only to find where the character ends; the original bytes are copied, so undecodable
    // ones survive.
    codepage::DecodeUtf8(m_s, pos);
    chars.emplace_back(m_s.substr(start, pos - start));
  }
  std::string out;
  out.reserve(m_s.size());
  for (auto it = chars.rbegin(); it != chars.rend(); ++it) out += *it;
  m_s.swap(out);
  return *this;
}

int CString::Compare(const char* s) const {
  const int r = m_s.compare(s ? s : "");
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Orders by lower-cased code points, not by language rules, and a text that is a prefix of the
// other comes first. Null counts as empty. The two positions move separately because matching
// letters may differ in encoded length.
int CString::CompareNoCase(const char* s) const {
  const std::string_view a(m_s);
  const std::string_view b(s ? s : "");
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // Names are mostly plain ASCII, which needs no decoding.
    const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if (x < 0x80 && y < 0x80) {
      if (x != y) {
        // Both sides are folded before ordering, so "_" (95) sorts before "A", which counts as "a"
        // (97).
        const char32_t ca = codepage::ToLower(x), cb = codepage::ToLower(y);
        if (ca != cb) return ca < cb ? -1 : 1;
      }
      ++i;
      ++j;
      continue;
    }
    const char32_t ca = codepage::ToLower(codepage::DecodeUtf8(a, i));
    const char32_t cb = codepage::ToLower(codepage::DecodeUtf8(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

namespace textnum {

// Reads a number at the start and ignores what follows, so "12.5mm" gives 12.5. No digits or a
// value out of range gives 0.0 with ok false.
double ToDouble(std::string_view text, bool* ok) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  // from_chars does not accept a leading plus sign.
  if (first < last && *first == '+') ++first;
  double value = 0.0;
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  const bool good = ec == std::errc() && ptr != first;
  if (ok) *ok = good;
  return good ? value : 0.0;
}

int ToInt(std::string_view text, bool* ok) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  const char* first = text.data() + i;
  const char* last = text.data() + text.size();
  if (first < last && *first == '+') ++first;
  long long value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  bool good = ptr != first && (ec == std::errc() || ec == std::errc::result_out_of_range);
  // from_chars leaves value untouched on overflow of long long, so the limit is chosen from the
  // sign.
  if (ec == std::errc::result_out_of_range) value = (*first == '-') ? INT32_MIN : INT32_MAX;
  value = std::clamp<long long>(value, INT32_MIN, INT32_MAX);
  if (ok) *ok = good;
  return good ? static_cast<int>(value) : 0;
}

}  // namespace textnum
