#include "core/StringTable.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "FileIo.h"
#include "QuotedText.h"
#include "core/Module.h"

namespace {

// A language module is a small text file; anything larger is not one.
constexpr size_t kMaxModuleBytes = 8u << 20;

const char kCoreStrings[] =
#include "../resources/CoreStrings.inc"
    ;

using Entries = std::unordered_map<UINT, std::string>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Parses one non-comment line "id "text"" into the map.
bool ParseEntry(std::string_view line, Entries& out) {
  size_t i = 0;
  unsigned long id = 0;
  const size_t digits = i;
  while (i < line.size() && line[i] >= '0' && line[i] <= '9' && i - digits < 6) {
    id = id * 10 + static_cast<unsigned long>(line[i] - '0');
    ++i;
  }
  if (i == digits || id == 0 || id > 0xFFFF) return false;
  if (i >= line.size() || !IsBlank(line[i])) return false;
  while (i < line.size() && IsBlank(line[i])) ++i;
  std::string text;
  if (!quoted::Parse(line, i, text)) return false;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] != ';') return false;
  out[static_cast<UINT>(id)] = std::move(text);
  return true;
}

StringTableResult ParseTable(std::string_view text, Entries& out) {
  Entries parsed;
  int lineNo = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNo == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    line.remove_prefix(first);
    if (line.empty() || line[0] == ';') continue;
    if (!ParseEntry(line, parsed)) return {StringTableResult::BadEntry, lineNo};
  }
  for (auto& [id, s] : parsed) out[id] = std::move(s);
  return {};
}

}  // namespace

CString StringTableResult::Describe(const char* source) const {
  const char* name = source ? source : "";
  switch (code) {
    case Ok: return {};
    case BadEntry: return CString::Formatted("\"%s\"\nLine %d is not a valid message entry.", name, line);
    case TooLarge: return CString::Formatted("\"%s\"\nThe file is too large to be a language file.", name);
    case Unreadable: return CString::Formatted("\"%s\"\nThe language file cannot be read.", name);
  }
  return {};
}

struct CStringTable::Impl {
  mutable std::shared_mutex mutex;
  Entries base;
  Entries language;
  bool hasLanguage = false;
};

CStringTable::CStringTable() : m_impl(std::make_unique<Impl>()) {}
CStringTable::~CStringTable() = default;

StringTableResult CStringTable::AddResource(std::string_view text) {
  Entries parsed;
  const StringTableResult r = ParseTable(text, parsed);
  if (!r) return r;
  std::unique_lock lock(m_impl->mutex);
  for (auto& [id, s] : parsed) m_impl->base[id] = std::move(s);
  return r;
}

StringTableResult CStringTable::LoadLanguageText(std::string_view text) {
  Entries parsed;
  const StringTableResult r = ParseTable(text, parsed);
  if (!r) return r;
  std::unique_lock lock(m_impl->mutex);
  m_impl->language = std::move(parsed);
  m_impl->hasLanguage = true;
  return r;
}

StringTableResult CStringTable::LoadLanguageModule(const char* path) {
  std::string text;
  switch (fileio::ReadAll(path ? path : "", kMaxModuleBytes, text)) {
    case fileio::ReadStatus::Ok: break;
    case fileio::ReadStatus::TooLarge: return {StringTableResult::TooLarge, 0};
    default: return {StringTableResult::Unreadable, 0};
  }
  return LoadLanguageText(text);
}

void CStringTable::UnloadLanguageModule() {
  std::unique_lock lock(m_impl->mutex);
  m_impl->language.clear();
  m_impl->hasLanguage = false;
}

bool CStringTable::HasLanguageModule() const {
  std::shared_lock lock(m_impl->mutex);
  return m_impl->hasLanguage;
}

bool CStringTable::Lookup(UINT id, CString& out) const {
  std::shared_lock lock(m_impl->mutex);
  for (const Entries* table : {&m_impl->language, &m_impl->base}) {
    const auto it = table->find(id);
    if (it != table->end()) {
      out = CString(it->second);
      return true;
    }
  }
  out.Empty();
  return false;
}

CStringTable& AppStringTable() {
  static CStringTable* table = [] {
    auto* t = new CStringTable;
    // The framework's own resource is part of the build; a bad line in it
    // is caught by the tests.
    (void)t->AddResource(kCoreStrings);
    return t;
  }();
  return *table;
}

CString LoadResString(UINT id) {
  CString s;
  // While a plug-in's export runs, its own texts come first.
  if (LookupModuleString(id, s)) return s;
  AppStringTable().Lookup(id, s);
  return s;
}

CString FormatInserts(std::string_view pattern, const char* const* inserts, int count) {
  std::string out;
  out.reserve(pattern.size());
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
      const int n = pattern[i + 1] - '1';
      ++i;
      if (n < count && inserts) {
        if (inserts[n]) out += inserts[n];
      } else {
        out += '?';
      }
      continue;
    }
    out += c;
  }
  return CString(std::move(out));
}

void AfxFormatString1(CString& out, UINT id, const char* insert1) {
  const char* inserts[] = {insert1};
  out = FormatInserts(LoadResString(id).str(), inserts, 1);
}

void AfxFormatString2(CString& out, UINT id, const char* insert1, const char* insert2) {
  const char* inserts[] = {insert1, insert2};
  out = FormatInserts(LoadResString(id).str(), inserts, 2);
}
