// The settings store: the place where the programs keep their preferences
// (the registry's role on the suite's original platform). Keys are paths of
// names separated by backslashes ("Software\Corvane Tessaly\CAM\Settings"),
// compared without regard to case; a key holds named values of three kinds:
// 32-bit integers, texts and binary blocks.
//
// Each root is one file: the current user's under the XDG config folder,
// the machine's under the system config folder; TESSALY_SETTINGS_DIR (or
// SetSettingsFolder) puts both in one folder, which is how tests run.
// Nothing is cached: every read opens the file, every write takes a lock,
// reads the file again, changes it and replaces it atomically, so programs
// running at the same time see each other's writes and lose none.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

enum class SettingsRoot { CurrentUser, LocalMachine };

enum class SettingsType : int { None = 0, String = 1, Binary = 3, Dword = 4 };

// The file of a root, and a folder that replaces both roots' folders
// (nullptr or empty: back to the environment).
CString SettingsFile(SettingsRoot root);
void SetSettingsFolder(const char* folder);

class CSettingsStore {
 public:
  explicit CSettingsStore(SettingsRoot root = SettingsRoot::CurrentUser) : m_root(root) {}
  // A store over one file of its own.
  explicit CSettingsStore(const char* file) : m_root(SettingsRoot::CurrentUser), m_file(file ? file : "") {}

  CString FilePath() const;

  // Reads. False when the key or value is missing, has another type, or the
  // store cannot be read.
  bool KeyExists(std::string_view key) const;
  bool GetDword(std::string_view key, std::string_view name, DWORD& value) const;
  bool GetString(std::string_view key, std::string_view name, CString& value) const;
  bool GetBinary(std::string_view key, std::string_view name, std::vector<BYTE>& value) const;
  SettingsType GetValueType(std::string_view key, std::string_view name) const;
  // Names of the direct subkeys and of the values of a key, in stored order.
  std::vector<CString> EnumKeys(std::string_view key) const;
  std::vector<CString> EnumValues(std::string_view key) const;

  // Writes, each at once. Setting a value creates its key and the key's
  // parents. False when the store cannot be written.
  bool CreateKey(std::string_view key);
  bool SetDword(std::string_view key, std::string_view name, DWORD value);
  bool SetString(std::string_view key, std::string_view name, std::string_view value);
  bool SetBinary(std::string_view key, std::string_view name, const BYTE* data, size_t size);
  // False when there was nothing to delete. DeleteKey removes the subkeys too.
  bool DeleteValue(std::string_view key, std::string_view name);
  bool DeleteKey(std::string_view key);

 private:
  SettingsRoot m_root;
  CString m_file;
};

// The framework's profile calls of an application: SetRegistryKey names
// the company, the profile name the program, and a call reaches the key
// "Software\<company>\<profile>\<section>" of the current user. Until a
// registry key is set the calls go to the profile file "<profile>.INI" in
// the settings folder instead.
class CAppProfile {
 public:
  CAppProfile() = default;
  explicit CAppProfile(const char* profileName) : m_profileName(profileName) {}

  void SetRegistryKey(const char* company) { m_registryKey = company; }
  const CString& GetRegistryKey() const { return m_registryKey; }
  void SetProfileName(const char* name) { m_profileName = name; }
  const CString& GetProfileName() const { return m_profileName; }
  // The store's key of a section under the current profile.
  CString SectionKey(const char* section) const;

  UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr) const;
  // entry NULL deletes the section, value NULL the entry.
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);
  BOOL GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) const;
  BOOL WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size);

 private:
  CString IniFile() const;

  CString m_registryKey;
  CString m_profileName;
  CSettingsStore m_store;
};

// Switches the profile name for a scope and restores it afterwards, as the
// accessors of another program's settings do.
class CProfileSwitch {
 public:
  CProfileSwitch(CAppProfile& profile, const char* name) : m_profile(profile), m_saved(profile.GetProfileName()) {
    profile.SetProfileName(name);
  }
  ~CProfileSwitch() { m_profile.SetProfileName(m_saved); }
  CProfileSwitch(const CProfileSwitch&) = delete;
  CProfileSwitch& operator=(const CProfileSwitch&) = delete;

 private:
  CAppProfile& m_profile;
  CString m_saved;
};
