// Numbered message texts. Each program keeps its messages in a string table
// built from text resources compiled into it; a language module (a text file
// of the same form) can stand in front of the table, and any id it lacks
// falls back to the built-in text.
//
// Resource and language-module text, one entry a line:
//   ; comment
//   33564 "Cannot find file\n\"%1\""
// The text is UTF-8 between double quotes with the escapes \n \t \r \\ \".
#pragma once

#include <memory>
#include <string_view>

#include "core/CString.h"
#include "core/Types.h"

struct StringTableResult {
  enum Code { Ok, BadEntry, TooLarge, Unreadable };
  Code code = Ok;
  int line = 0;  // 1-based line of a bad entry

  explicit operator bool() const { return code == Ok; }
  // The failure in the system's own words; empty for Ok.
  CString Describe(const char* source) const;
};

class CStringTable {
 public:
  CStringTable();
  ~CStringTable();
  CStringTable(const CStringTable&) = delete;
  CStringTable& operator=(const CStringTable&) = delete;

  // Adds the entries of a built-in text resource; a later resource replaces
  // the texts of ids it repeats. A resource with a bad line adds nothing.
  [[nodiscard]] StringTableResult AddResource(std::string_view text);

  // Puts a language module in front of the table, replacing one loaded
  // before. A module that cannot be read or holds a bad line changes nothing.
  [[nodiscard]] StringTableResult LoadLanguageModule(const char* path);
  [[nodiscard]] StringTableResult LoadLanguageText(std::string_view text);
  void UnloadLanguageModule();
  bool HasLanguageModule() const;

  // The text of an id; false (and out emptied) when no table holds it.
  bool Lookup(UINT id, CString& out) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The process's table. It starts with the framework's own messages; each
// program adds its resources at start-up.
CStringTable& AppStringTable();

// The text of an id in the process's table, empty when it is missing.
CString LoadResString(UINT id);

// Replaces %1 ... %9 by the inserts in one pass (an insert's own "%2" is
// not expanded again). A %n without an insert becomes '?'; a '%' followed
// by anything else is kept.
CString FormatInserts(std::string_view pattern, const char* const* inserts, int count);

// The framework's string-table formatting: the message of the id with its
// "%1" (and "%2") replaced.
void AfxFormatString1(CString& out, UINT id, const char* insert1);
void AfxFormatString2(CString& out, UINT id, const char* insert1, const char* insert2);
