// A settings store of its own in a temporary folder for each test, and the
// application object over it as the program sets it up.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"

namespace apptest {

inline std::vector<BYTE> FileBytes(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first count bytes, over any file of that name.
inline void WriteBytes(const CString& path, const std::vector<BYTE>& bytes, size_t count) {
  std::ofstream out(path.GetString(), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(count));
}

class AppFixture : public ::testing::Test {
 protected:
  AppFixture() : folder("cam-app"), messages(messageService) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
  }
  ~AppFixture() override { SetSettingsFolder(nullptr); }

  static CString Key(const char* profile, const char* section) {
    return CString::Formatted("Software\\Corvane Tessaly\\%s\\%s", profile, section);
  }
  CString Stored(const char* profile, const char* section, const char* value) const {
    CString text;
    store.GetString(Key(profile, section).GetString(), value, text);
    return text;
  }
  void Store(const char* profile, const char* section, const char* value, const char* text) {
    store.SetString(Key(profile, section).GetString(), value, text);
  }
  void StoreInt(const char* profile, const char* section, const char* value, DWORD number) {
    store.SetDword(Key(profile, section).GetString(), value, number);
  }
  DWORD StoredInt(const char* profile, const char* section, const char* value) const {
    DWORD number = 0xDEADBEEF;
    store.GetDword(Key(profile, section).GetString(), value, number);
    return number;
  }
  // Every value in the store as "key|name".
  std::vector<CString> AllValues() const {
    std::vector<CString> out;
    std::function<void(const CString&)> walk = [&](const CString& key) {
      for (const CString& name : store.EnumValues(key.GetString())) out.push_back(key + "|" + name);
      for (const CString& sub : store.EnumKeys(key.GetString())) walk(key + "\\" + sub);
    };
    walk("Software");
    return out;
  }

  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  CSettingsStore store;
  COmbrixApp app;
};

// The file dialog answers with the path it is given (empty: cancel) and
// keeps the requests.
class FileDialogShell : public CHeadlessOmbrixShell {
 public:
  BOOL ShowFileDialog(COmbrixFileRequest& request) override {
    requests.push_back(request);
    if (answer.IsEmpty()) return FALSE;
    request.file = answer;
    return TRUE;
  }
  CString answer;
  std::vector<COmbrixFileRequest> requests;
};

}  // namespace apptest
