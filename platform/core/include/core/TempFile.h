// Temporary files and folders in the user's temporary folder, each with a
// unique name made by the system and readable only by the user. Never a
// fixed name in a shared folder.
#pragma once

#include "core/CString.h"

// Creates an empty private file "<prefix>XXXXXX<suffix>" in folder (the
// user's temporary folder when folder is NULL or empty) and returns its
// path; empty when it cannot be made. The caller removes it.
CString CreateTempFile(const char* prefix, const char* suffix = nullptr, const char* folder = nullptr);
// Creates a private folder "<prefix>XXXXXX" likewise.
CString CreateTempFolder(const char* prefix, const char* folder = nullptr);
// Removes a file or a whole folder tree; false when something stays.
bool RemovePath(const char* path);

// A temporary file that is removed with the object unless kept.
class CTempFile {
 public:
  explicit CTempFile(const char* prefix = "tessaly", const char* suffix = nullptr, const char* folder = nullptr)
      : m_path(CreateTempFile(prefix, suffix, folder)) {}
  ~CTempFile();
  CTempFile(const CTempFile&) = delete;
  CTempFile& operator=(const CTempFile&) = delete;

  bool IsValid() const { return !m_path.IsEmpty(); }
  const CString& GetPath() const { return m_path; }
  // The file stays when the object goes; returns its path.
  CString Keep();

 private:
  CString m_path;
};

// A temporary folder that is removed with everything in it.
class CTempFolder {
 public:
  explicit CTempFolder(const char* prefix = "tessaly", const char* folder = nullptr)
      : m_path(CreateTempFolder(prefix, folder)) {}
  ~CTempFolder();
  CTempFolder(const CTempFolder&) = delete;
  CTempFolder& operator=(const CTempFolder&) = delete;

  bool IsValid() const { return !m_path.IsEmpty(); }
  const CString& GetPath() const { return m_path; }
  // The path of a name inside the folder.
  CString Child(const char* name) const;

 private:
  CString m_path;
};
