/*
 * Reads and edits INI-style text as a list of lines, with the Windows-like profile functions on
 * top. Lines are kept as they were read and classified anew at each lookup, so comments, order and
 * unknown lines survive an edit. Parse notes the byte order mark, the encoding and the line
 * ending, and Bytes applies them again. Names compare without regard to case, and the first
 * matching section and the first matching key in it win. The profile functions hold no cache: a
 * read loads the file again, and a write edits the bytes that fileio::UpdateFile passes in.
 */
#include "core/ProfileFile.h"

#include <sys/stat.h>

#include "FileIo.h"
#include "core/CodePage.h"
#include "core/Folders.h"

namespace {

// 8 MiB, that is 8388608 bytes, the limit for both reading and updating.
constexpr size_t kMaxProfileBytes = 8u << 20;

enum class Kind { Blank, Comment, Section, Entry, Other };

// The views point into the text given to Classify, so they are valid only while that line exists
// unchanged.
struct Line {
  Kind kind = Kind::Blank;
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // value, trimmed and unquoted
};

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Sorts one line by its first character after blanks, then by the presence of '='. The order
// matters: [a=b] is a header and ;a=b a comment, not entries. For example, Key = "a b" gives the
// name Key and the value a b.
Line Classify(std::string_view raw) {
  Line l;
  const std::string_view s = Trim(raw);
  if (s.empty()) return l;
  if (s[0] == ';') {
    l.kind = Kind::Comment;
    return l;
  }
  if (s[0] == '[') {
    l.kind = Kind::Section;
    const size_t close = s.find(']');
    // A header without its closing bracket still counts, and the rest of the line is its name.
    l.name = Trim(s.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
    return l;
  }
  const size_t eq = s.find('=');
  if (eq == std::string_view::npos) {
    l.kind = Kind::Other;
    return l;
  }
  l.kind = Kind::Entry;
  l.name = Trim(s.substr(0, eq));
  l.value = Trim(s.substr(eq + 1));
  // The length test keeps a value of one single quote character from being taken as both opening
  // and closing quote.
  if (l.value.size() >= 2 && l.value.front() == '"' && l.value.back() == '"') {
    l.value = l.value.substr(1, l.value.size() - 2);
  }
  return l;
}

bool SameName(std::string_view a, std::string_view b) { return CString(a).CompareNoCase(CString(b).c_str()) == 0; }

// Strict check that decides between UTF-8 and the ANSI code page. Each sequence is decoded: E2 82
// AC starts with cp 2, becomes 0x82 and then 0x20AC. Truncated sequences and stray continuation
// bytes fail; plain ASCII and empty text pass.
bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= s.size()) return false;
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Rejects overlong forms, surrogates and values past the Unicode range. E0 80 80, for
    // instance, decodes to 0, which is below 0x800.
    if ((n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF))) {
      return false;
    }
    i += n + 1;
  }
  return true;
}

bool Breaks(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

// The lines are held as text without their line ends; the flags tell how to write them back.
struct CProfileText::Impl {
  std::vector<std::string> lines;
  bool crlf = false;
  bool ansi = false;
  bool bom = false;

  void Parse(std::string_view bytes) {
    lines.clear();
    bom = bytes.substr(0, 3) == "\xEF\xBB\xBF";
    // The mark has to go before the lines are split, or it would become part of the first line and
    // hide a header there.
    if (bom) bytes.remove_prefix(3);
    ansi = !IsUtf8(bytes);
    const std::string text = ansi ? codepage::FromAnsi(bytes) : std::string(bytes);
    const size_t firstEnd = text.find('\n');
    // The first line end decides for the whole text, so a file with mixed endings is written back
    // with one kind. The test for firstEnd > 0 protects the index before it.
    crlf = firstEnd != std::string::npos && firstEnd > 0 && text[firstEnd - 1] == '\r';
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(pos, end - pos);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      // A final line end adds no empty line, since pos then equals the size and the loop stops.
      pos = end + 1;
    }
  }

  // [first, last) of the first section of that name: the header line and
  // the lines up to the next header; {npos, npos} when there is none.
  std::pair<size_t, size_t> Find(std::string_view section) const {
    for (size_t i = 0; i < lines.size(); ++i) {
      const Line l = Classify(lines[i]);
      if (l.kind != Kind::Section || !SameName(l.name, section)) continue;
      size_t j = i + 1;
      while (j < lines.size() && Classify(lines[j]).kind != Kind::Section) ++j;
      return {i, j};
    }
    return {std::string::npos, std::string::npos};
  }

  size_t FindKey(std::pair<size_t, size_t> range, std::string_view key) const {
    // Takes the result of Find directly, including its "none" value, so callers can chain the two
    // without a check.
    if (range.first == std::string::npos) return std::string::npos;
    for (size_t i = range.first + 1; i < range.second; ++i) {
      const Line l = Classify(lines[i]);
      if (l.kind == Kind::Entry && SameName(l.name, key)) return i;
    }
    return std::string::npos;
  }
};

CProfileText::CProfileText() : m_impl(std::make_unique<Impl>()) {}
CProfileText::CProfileText(std::string_view utf8Text) : m_impl(std::make_unique<Impl>()) { m_impl->Parse(utf8Text); }
CProfileText::~CProfileText() = default;
// Copies the whole Impl, so the two objects can be edited independently.
CProfileText::CProfileText(const CProfileText& other) : m_impl(std::make_unique<Impl>(*other.m_impl)) {}
CProfileText& CProfileText::operator=(const CProfileText& other) {
  *m_impl = *other.m_impl;
  return *this;
}

// A missing file counts as success. On other read failures the text held so far stays untouched.
bool CProfileText::Load(const char* path) {
  std::string bytes;
  const fileio::ReadStatus r =
      fileio::ReadAll(folders::ResolvePath(path ? path : "").str(), kMaxProfileBytes, bytes);
  if (r != fileio::ReadStatus::Ok && r != fileio::ReadStatus::Missing) return false;
  m_impl->Parse(bytes);
  return true;
}

// Ends every line, the last one too, so a file that lacked a final line end gains one when
// written.
std::string CProfileText::Text() const {
  std::string out;
  const char* end = m_impl->crlf ? "\r\n" : "\n";
  for (const auto& l : m_impl->lines) {
    out += l;
    out += end;
  }
  return out;
}

std::string CProfileText::Bytes() const {
  const std::string text = Text();
  return (m_impl->bom ? std::string("\xEF\xBB\xBF") : std::string()) + (m_impl->ansi ? codepage::ToAnsi(text) : text);
}

// True only if the section holds a line other than blanks and comments; a bare header does not
// count.
bool CProfileText::HasSection(std::string_view section) const { return !SectionLines(section).empty(); }

std::vector<CString> CProfileText::SectionNames() const {
  std::vector<CString> names;
  for (const auto& raw : m_impl->lines) {
    const Line l = Classify(raw);
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    // Repeated sections are listed once, in the spelling of the first.
    for (const auto& n : names) seen = seen || SameName(n.str(), l.name);
    if (!seen) names.emplace_back(l.name);
  }
  return names;
}

// Gives the lines trimmed but otherwise as written, so quotes around a value remain, unlike in
// GetValue.
std::vector<CString> CProfileText::SectionLines(std::string_view section) const {
  std::vector<CString> out;
  const auto range = m_impl->Find(section);
  if (range.first == std::string::npos) return out;
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const Kind k = Classify(m_impl->lines[i]).kind;
    if (k == Kind::Entry || k == Kind::Other) out.emplace_back(Trim(m_impl->lines[i]));
  }
  return out;
}

std::vector<CString> CProfileText::KeyNames(std::string_view section) const {
  std::vector<CString> out;
  const auto range = m_impl->Find(section);
  if (range.first == std::string::npos) return out;
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const Line l = Classify(m_impl->lines[i]);
    if (l.kind == Kind::Entry) out.emplace_back(l.name);
  }
  return out;
}

// Leaves value alone when the key is not found; GetPrivateProfileString relies on this to keep its
// default.
bool CProfileText::GetValue(std::string_view section, std::string_view key, CString& value) const {
  const size_t at = m_impl->FindKey(m_impl->Find(section), key);
  if (at == std::string::npos) return false;
  value = CString(Classify(m_impl->lines[at]).value);
  return true;
}

// Refuses names that would not read back as the same entry: a key starting with '[' or ';' would
// be a header or comment, and a line break would split the line. The value is written as given, so
// a caller that needs its outer blanks kept must pass it in quotes.
bool CProfileText::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  section = Trim(section);
  key = Trim(key);
  if (section.empty() || key.empty() || Breaks(section) || Breaks(key) || Breaks(value) ||
      section.find(']') != std::string_view::npos || key.find('=') != std::string_view::npos || key[0] == '[' ||
      key[0] == ';') {
    return false;
  }
  std::string line = std::string(key) + "=" + std::string(value);
  auto& lines = m_impl->lines;
  const auto range = m_impl->Find(section);
  if (range.first == std::string::npos) {
    lines.push_back("[" + std::string(section) + "]");
    lines.push_back(std::move(line));
    return true;
  }
  const size_t at = m_impl->FindKey(range, key);
  if (at != std::string::npos) {
    // The whole line is replaced, so the key takes on the caller's spelling.
    lines[at] = std::move(line);
    return true;
  }
  // After the section's last content line, before trailing blanks and
  // comments that belong to the next section.
  size_t insert = range.first + 1;
  // With the lines [A], x=1, a blank, ;note and [B], the range is 0 to 4 and insert ends at 2,
  // right after x=1. A section without content gets the key directly under its header.
  for (size_t i = range.first + 1; i < range.second; ++i) {
    const Kind k = Classify(lines[i]).kind;
    if (k == Kind::Entry || k == Kind::Other) insert = i + 1;
  }
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insert), std::move(line));
  return true;
}

bool CProfileText::DeleteKey(std::string_view section, std::string_view key) {
  const size_t at = m_impl->FindKey(m_impl->Find(Trim(section)), Trim(key));
  if (at == std::string::npos) return false;
  m_impl->lines.erase(m_impl->lines.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

bool CProfileText::DeleteSection(std::string_view section) {
  const auto range = m_impl->Find(Trim(section));
  if (range.first == std::string::npos) return false;
  m_impl->lines.erase(m_impl->lines.begin() + static_cast<std::ptrdiff_t>(range.first),
                      m_impl->lines.begin() + static_cast<std::ptrdiff_t>(range.second));
  return true;
}

namespace {

CProfileText LoadOrEmpty(const char* file) {
  CProfileText t;
  // The result is ignored on purpose: an unreadable file acts like an empty one, and readers fall
  // back to their defaults.
  if (file) t.Load(file);
  return t;
}

CString CutChars(const CString& s, int maxChars) {
  if (maxChars < 0) return s;
  const std::string& str = s.str();
  size_t pos = 0;
  // Counts decoded characters, not bytes, so the cut does not split a multi-byte character. A
  // limit of 0 gives an empty string, a negative one means no limit.
  for (int n = 0; n < maxChars && pos < str.size(); ++n) codepage::DecodeUtf8(str, pos);
  return CString(str.substr(0, pos));
}

}  // namespace

CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, const char* file,
                                int maxChars) {
  CString value(defaultValue);
  if (section && key) LoadOrEmpty(file).GetValue(section, key, value);
  return CutChars(value, maxChars);
}

// The default serves only when the key cannot be found; text that is present goes through ToInt
// whatever it holds. A negative default wraps, so -1 comes back as 4294967295.
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
  CString value;
  if (!section || !key || !LoadOrEmpty(file).GetValue(section, key, value)) return static_cast<UINT>(defaultValue);
  return static_cast<UINT>(textnum::ToInt(value.str()));
}

std::vector<CString> GetPrivateProfileSection(const char* section, const char* file) {
  return section ? LoadOrEmpty(file).SectionLines(section) : std::vector<CString>();
}

std::vector<CString> GetPrivateProfileSectionNames(const char* file) { return LoadOrEmpty(file).SectionNames(); }

// A null key deletes the section, a null value deletes the key, and otherwise the entry is set.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  if (!section || !file || !*file) return FALSE;
  const std::string path = folders::ResolvePath(file).str();
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  // Deleting from a file that is not there leaves nothing to do.
  if ((!key || !value) && !exists) return TRUE;
  // Tries the entry on an empty text first, because the callback below does not look at the result
  // of SetValue.
  if (key && value && !CProfileText().SetValue(section, key, value)) return FALSE;
  // The callback parses the bytes it is handed, so the edit applies to that content. It returns
  // false when there was nothing to delete, and Unchanged is reported as success.
  const auto status = fileio::UpdateFile(path, kMaxProfileBytes, [&](std::string& bytes) {
    CProfileText text(bytes);
    if (!key) {
      if (!text.DeleteSection(section)) return false;
    } else if (!value) {
      if (!text.DeleteKey(section, key)) return false;
    } else {
      text.SetValue(section, key, value);
    }
    bytes = text.Bytes();
    return true;
  });
  return status == fileio::UpdateStatus::Written || status == fileio::UpdateStatus::Unchanged ? TRUE : FALSE;
}
