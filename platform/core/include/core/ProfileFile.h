// Profile files (INI files): "[section]" header lines and "key=value"
// lines. Section and key names are compared without regard to case; lines
// that begin with ';' are comments; blanks around names and values are
// dropped and one pair of enclosing double quotes is removed from a value;
// a section counts as present only when it has some content. Writing edits
// the file in place, keeping its comments, layout, line ends and code page
// (a file that is not UTF-8 is read and written as Windows-1250).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

// The text of one profile file, kept line by line for writing back.
class CProfileText {
 public:
  CProfileText();
  // From the bytes of a file (UTF-8, else Windows-1250).
  explicit CProfileText(std::string_view bytes);
  ~CProfileText();
  CProfileText(const CProfileText&);
  CProfileText& operator=(const CProfileText&);

  // Reads a file; a missing file gives an empty text. False (and the text
  // left as it was) when it cannot be read or is too large to be a profile.
  bool Load(const char* path);
  // The file's bytes: UTF-8, or Windows-1250 when it was read as such.
  std::string Bytes() const;
  std::string Text() const;

  bool HasSection(std::string_view section) const;
  std::vector<CString> SectionNames() const;
  // The content lines of a section as the profile reader returns them:
  // "key=value" with blanks trimmed, comments and blank lines left out.
  std::vector<CString> SectionLines(std::string_view section) const;
  std::vector<CString> KeyNames(std::string_view section) const;
  bool GetValue(std::string_view section, std::string_view key, CString& value) const;

  // False for names or values that would break the file (line breaks, a
  // ']' in a section name, '=' in a key, an empty name).
  bool SetValue(std::string_view section, std::string_view key, std::string_view value);
  bool DeleteKey(std::string_view section, std::string_view key);
  bool DeleteSection(std::string_view section);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The platform's profile-file calls. The read calls never fail: a missing
// file, section or key gives the default. maxChars (when not negative)
// cuts the result to that many characters.
CString GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, const char* file,
                                int maxChars = -1);
UINT GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);
std::vector<CString> GetPrivateProfileSection(const char* section, const char* file);
std::vector<CString> GetPrivateProfileSectionNames(const char* file);
// key NULL deletes the section, value NULL the key; otherwise the key is
// set, the section and the file made when missing. The file is replaced
// atomically under a lock. FALSE when it cannot be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file);
