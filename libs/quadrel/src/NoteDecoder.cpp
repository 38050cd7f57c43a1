// Reading and writing the items of contour note texts.
#include "quadrel/NoteDecoder.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// The table built from these rows is searched both ways: by kind when an item is written, by
// keyword when one is read.
struct KeywordRow {
  int kind;
  const char* keyword;
  // True when the keyword takes digits straight after it, as in "$S1".
  bool numbered;
};

// Keywords stand in upper case because Decode folds the letters it reads before the lookup. Whole
// keywords are compared, so "S" beside "ST" and "SB" needs no special row order.
constexpr KeywordRow kKeywords[] = {
    {CNoteDecoder::kStart, "S", true},           {CNoteDecoder::kTopStart, "ST", true},
    {CNoteDecoder::kBottomStart, "SB", true},    {CNoteDecoder::kPilot, "P", true},
    {CNoteDecoder::kWireAngle, "WA", false},     {CNoteDecoder::kRampStart, "RS", false},
    {CNoteDecoder::kRampEnd, "RE", false},       {CNoteDecoder::kCylindricalArc, "CY", false},
    {CNoteDecoder::kProgramRadius, "PR", false}, {CNoteDecoder::kConicArc, "CO", false},
    {CNoteDecoder::kTopSynch, "YT", true},       {CNoteDecoder::kBottomSynch, "YB", true},
    {CNoteDecoder::kMachineStop, "H", false},    {CNoteDecoder::kOptionalStop, "HO", false},
    {CNoteDecoder::kOffsetWire, "OW", false},    {CNoteDecoder::kInsert, "I", false},
    {CNoteDecoder::kTag, "TAG", false},          {CNoteDecoder::kDatum, "DATUM", false},
    {CNoteDecoder::kConstantUVOn, "UVON", false}, {CNoteDecoder::kConstantUVOff, "UVOFF", false},
    {CNoteDecoder::kRollCorner, "ROLL", false},  {CNoteDecoder::kSharpCorner, "SHARP", false},
};

// Null for a kind without a row; IsNumbered then answers false and RebuildString gives an empty
// text.
const KeywordRow* FindKind(int kind) {
  for (const KeywordRow& row : kKeywords) {
    if (row.kind == kind) return &row;
  }
  return nullptr;
}

const KeywordRow* FindKeyword(const std::string& keyword) {
  for (const KeywordRow& row : kKeywords) {
    if (keyword == row.keyword) return &row;
  }
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A whole token as a finite number, or false.
bool ParseValue(std::string_view token, double& value) {
  // A tag with nothing after it, such as a lone "Z", arrives here as an empty token; the test must
  // come before token[0] is read.
  if (token.empty()) return false;
  // from_chars takes "inf" and "nan" too; a value starts with a sign, a
  // digit or a point.
  const char c = token[0];
  if (!(IsDigit(c) || c == '-' || c == '.')) return false;
  const char* first = token.data();
  const char* last = first + token.size();
  auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  // The whole token has to be used up, so "2.5x" fails. "-inf" passes the first-character test
  // above and is stopped by isfinite. value may already be overwritten when false is returned.
  return ec == std::errc() && ptr == last && std::isfinite(value);
}

// The shortest text that reads back as value, always with a point or an
// exponent ("0.0", "2.5", "1e-07").
std::string FormatValue(double value) {
  char buffer[64];
  auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  std::string text(buffer, ec == std::errc() ? ptr : buffer);
  // "2" becomes "2.0", while "1e+20" already has its exponent and stays as it is.
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

}  // namespace

// The templates are written in the syntax that Decode reads; an id without a template gives an
// empty string.
CString CDecoder::GetNoteText(int id) {
  switch (id) {
    case kPilotTemplate:
      return "$P1";
    case kStartTemplate:
      return "$S1 Z0.0 A0.0";
    case kBottomStartTemplate:
      return "$SB1";
    case kTopStartTemplate:
      return "$ST1";
    default:
      return CString();
  }
}

bool CNoteDecoder::IsNumbered(int kind) {
  const KeywordRow* row = FindKind(kind);
  return row && row->numbered;
}

void CNoteDecoder::Reset() { *this = CNoteDecoder(); }

// Reads the first item only, up to the first bar. Text that cannot be decoded leaves the object in
// its default state.
void CNoteDecoder::SetString(const CString& text) {
  Reset();
  std::string_view item(text.GetString(), static_cast<size_t>(text.GetLength()));
  const size_t bar = item.find('|');
  if (bar != std::string_view::npos) item = item.substr(0, bar);
  // Decode fills the members as it goes, so a refusal halfway leaves a kind or some flags set; the
  // second Reset clears them.
  if (!Decode(item)) Reset();
}

// Items that cannot be decoded are dropped without notice and the rest keep their order:
// "$S1|abc|$P2" gives two items.
std::vector<CNoteDecoder> CNoteDecoder::DecodeItems(const CString& text) {
  std::vector<CNoteDecoder> items;
  std::string_view rest(text.GetString(), static_cast<size_t>(text.GetLength()));
  while (true) {
    const size_t bar = rest.find('|');
    CNoteDecoder item;
    // Without a further bar, substr takes all that is left, so the last item is decoded before the
    // loop ends.
    if (item.Decode(rest.substr(0, bar))) items.push_back(item);
    if (bar == std::string_view::npos) break;
    rest.remove_prefix(bar + 1);
  }
  return items;
}

// Expects a freshly reset object, because the flags already set are what reveals a repeated field.
// On false the members may be partly filled, and the caller has to discard them.
bool CNoteDecoder::Decode(std::string_view item) {
  size_t i = 0;
  const size_t n = item.size();
  while (i < n && IsBlank(item[i])) ++i;
  if (i >= n || item[i] != '$') return false;
  ++i;
  std::string keyword;
  while (i < n && IsLetter(item[i])) keyword += Upper(item[i++]);
  // All letters in a row form the keyword, so "$st1" looks up "ST" and then reads the number 1.
  const KeywordRow* row = FindKeyword(keyword);
  if (!row) return false;
  m_nKind = row->kind;
  if (row->numbered) {
    const size_t first = i;
    while (i < n && IsDigit(item[i])) ++i;
    // At least one digit is required. Nine at most keep the number within a 32-bit int
    // (999999999), so the conversion below needs no overflow check.
    if (i == first || i - first > 9) return false;
    std::from_chars(item.data() + first, item.data() + i, m_nNumber);
  }
  // The keyword (and number) end at a blank or at the end.
  if (i < n && !IsBlank(item[i])) return false;

  while (true) {
    while (i < n && IsBlank(item[i])) ++i;
    if (i >= n) break;
    // Fields may come in any order, each led by a one-letter tag in either case.
    const char tag = Upper(item[i++]);
    // Text is handled before the token is split off, since blanks inside the quotes belong to the
    // text.
    if (tag == 'T') {
      // T"text", a doubled quote standing for one.
      if (m_nFlags & kHasText) return false;
      if (i >= n || item[i] != '"') return false;
      ++i;
      std::string text;
      bool closed = false;
      while (i < n) {
        if (item[i] == '"') {
          // A doubled quote adds one quote and the scan goes on; a single one closes the text. So
          // T"a""b" yields a"b.
          if (i + 1 < n && item[i + 1] == '"') {
            text += '"';
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        text += item[i++];
      }
      // The closing quote must be there and be followed by a blank or the end: T"a"Z1 is refused.
      if (!closed || (i < n && !IsBlank(item[i]))) return false;
      m_strText = CString(text);
      m_nFlags |= kHasText;
      continue;
    }
    const size_t first = i;
    while (i < n && !IsBlank(item[i])) ++i;
    const std::string_view token = item.substr(first, i - first);
    if (tag == 'D') {
      if (m_nFlags & kHasSide) return false;
      if (token.size() != 1) return false;
      const char side = Upper(token[0]);
      if (side != 'L' && side != 'R') return false;
      m_nSide = side == 'L' ? -1 : 1;
      m_nFlags |= kHasSide;
      continue;
    }
    // Z, A and R differ only in their flag and target, so the switch picks these and one shared
    // check does the rest.
    int flag = 0;
    double* value = nullptr;
    switch (tag) {
      case 'Z':
        flag = kHasHeight;
        value = &m_dHeight;
        break;
      case 'A':
        flag = kHasAngle;
        value = &m_dAngle;
        break;
      case 'R':
        flag = kHasRadius;
        value = &m_dRadius;
        break;
      default:
        return false;
    }
    // A field given twice, as in "$S1 Z1 Z2", refuses the whole item. The flag is set only once
    // the value has been parsed.
    if ((m_nFlags & flag) || !ParseValue(token, *value)) return false;
    m_nFlags |= flag;
  }
  return true;
}

// Fields come out in the fixed order Z, A, R, D, T whatever order they were read in: "$s1 a2 z1"
// is rewritten as "$S1 Z1.0 A2.0".
void CNoteDecoder::RebuildString(CString& text) const {
  const KeywordRow* row = FindKind(m_nKind);
  if (!row) {
    text.Empty();
    return;
  }
  std::string out = "$";
  out += row->keyword;
  // Decode accepts digits only, so a negative number is written as 0 to keep the text readable.
  if (row->numbered) out += std::to_string(m_nNumber < 0 ? 0 : m_nNumber);
  if (m_nFlags & kHasHeight) out += " Z" + FormatValue(m_dHeight);
  if (m_nFlags & kHasAngle) out += " A" + FormatValue(m_dAngle);
  if (m_nFlags & kHasRadius) out += " R" + FormatValue(m_dRadius);
  if (m_nFlags & kHasSide) out += m_nSide < 0 ? " DL" : " DR";
  if (m_nFlags & kHasText) {
    out += " T\"";
    for (const char c : std::string_view(m_strText.GetString(), static_cast<size_t>(m_strText.GetLength()))) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  text = CString(out);
}

// Values whose flag is not set are left out of the comparison. The doubles are compared by their
// bytes, so 0.0 and -0.0 differ, just as their written forms "0.0" and "-0.0" do.
bool CNoteDecoder::operator==(const CNoteDecoder& other) const {
  if (m_nKind != other.m_nKind || m_nNumber != other.m_nNumber || m_nFlags != other.m_nFlags) return false;
  if ((m_nFlags & kHasHeight) && std::memcmp(&m_dHeight, &other.m_dHeight, sizeof m_dHeight) != 0) return false;
  if ((m_nFlags & kHasAngle) && std::memcmp(&m_dAngle, &other.m_dAngle, sizeof m_dAngle) != 0) return false;
  if ((m_nFlags & kHasRadius) && std::memcmp(&m_dRadius, &other.m_dRadius, sizeof m_dRadius) != 0) return false;
  if ((m_nFlags & kHasSide) && m_nSide != other.m_nSide) return false;
  if ((m_nFlags & kHasText) && m_strText != other.m_strText) return false;
  return true;
}
