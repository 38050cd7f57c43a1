/*
 * Stores a most-recent-first list as numbered settings values. Load and Save move the whole list
 * between memory and settings, while Add and Find work on the vector alone, so a change lasts only
 * once Save is called.
 */
#include "norvat/History.h"

#include "core/WinApp.h"

namespace history {

namespace {
CString ValueName(const char* name, size_t index) { return CString::Formatted("%s%zu", name, index); }
}  // namespace

std::vector<CString> Load(const char* section, const char* name) {
  std::vector<CString> entries;
  CWinApp* app = AfxGetApp();
  if (!app) return entries;
  for (size_t i = 0; i < kMaxEntries; ++i) {
    const CString text = app->GetProfileString(section, ValueName(name, i).GetString(), "");
    // The first empty value ends the list, so an empty entry in the middle would hide those after
    // it.
    if (text.IsEmpty()) break;
    entries.push_back(text);
  }
  return entries;
}

void Save(const char* section, const char* name, const std::vector<CString>& entries) {
  CWinApp* app = AfxGetApp();
  if (!app) return;
  for (size_t i = 0; i < kMaxEntries; ++i) {
    const CString value = ValueName(name, i);
    if (i < entries.size()) {
      app->WriteProfileString(section, value.GetString(), entries[i].GetString());
    } else if (!app->GetProfileString(section, value.GetString(), "").IsEmpty()) {
      // Passing null deletes the value. Left in place, old entries would come back with the next
      // Load after the list became shorter.
      app->WriteProfileString(section, value.GetString(), nullptr);
    }
  }
}

int Find(const std::vector<CString>& entries, const CString& text) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].CompareNoCase(text) == 0) return static_cast<int>(i);
  return -1;
}

void Add(std::vector<CString>& entries, const CString& text) {
  if (text.IsEmpty()) return;
  const int found = Find(entries, text);
  // Removing the old place first keeps the text unique: adding "B" to "A", "b" gives "B", "A",
  // with the new spelling.
  if (found >= 0) entries.erase(entries.begin() + found);
  entries.insert(entries.begin(), text);
  if (entries.size() > kMaxEntries) entries.resize(kMaxEntries);
}

}  // namespace history
