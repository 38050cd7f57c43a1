#include "services/Cv32Exports.h"

#include <algorithm>
#include <cstring>

#include "core/CodePage.h"
#include "services/Compatibility.h"
#include "services/Corvane32.h"
#include "services/LanguageDlg.h"

namespace {

constexpr int kDistributor = 1;

// Copies at most size bytes of text and a zero into buffer (size + 1
// bytes). The cut falls between characters, so the copy stays valid text.
int CopyCut(const CString& text, int size, char* buffer) {
  const std::string_view s = text.str();
  const size_t limit = static_cast<size_t>(std::max(size, 0));
  size_t pos = 0;
  while (pos < s.size()) {
    size_t next = pos;
    codepage::DecodeUtf8(s, next);
    if (next > limit) break;
    pos = next;
  }
  std::memcpy(buffer, s.data(), pos);
  buffer[pos] = '\0';
  return static_cast<int>(pos);
}

int PatternRecord(int distributor, CString* out, UINT id) {
  if (distributor != kDistributor || !out) return 0;
  *out = CCorvane32App::Get().LoadString(id);
  return out->GetLength();
}

}  // namespace

WORD Cv32_GetLanguageID(void* parent) {
  CLanguageDlg dialog(parent);
  dialog.m_wLangID = kNoLanguage;
  CLanguageDlgHost* host = GetLanguageDlgHost();
  if (!host || host->DoModal(dialog) != IDOK) return kNoLanguage;
  return dialog.m_wLangID;
}

BOOL Cv32_SetLanguageID(WORD langId, const char* folder) {
  return CCorvane32App::Get().LoadLanguageResources(langId, folder);
}

int Cv32_GetOemID() { return kDistributor; }

BOOL Cv32_GetOemStrings(int distributor, int nameSize, char* name, int contactSize, char* contact, int supportSize,
                        char* support, int titleSize, char* title) {
  if (distributor != kDistributor) return FALSE;
  const struct {
    int size;
    char* buffer;
    UINT id;
  } pairs[] = {{nameSize, name, IDS_CV32_OEM_NAME},
               {contactSize, contact, IDS_CV32_OEM_CONTACT},
               {supportSize, support, IDS_CV32_OEM_SUPPORT},
               {titleSize, title, IDS_CV32_OEM_TITLE}};
  for (const auto& pair : pairs) {
    if (pair.size <= 0 || !pair.buffer) continue;  // a negative size is no size either
    CopyCut(CCorvane32App::Get().LoadString(pair.id), pair.size, pair.buffer);
  }
  return TRUE;
}

int Cv32_GetOemPosts(int distributor, CString* out) { return PatternRecord(distributor, out, IDS_CV32_OEM_POSTS); }

int Cv32_GetOemSimulator(int distributor, CString* out) {
  return PatternRecord(distributor, out, IDS_CV32_OEM_SIMULATOR);
}

int Cv32_GetProductCode(int size, char* buffer) {
  if (!buffer || size < 0) return 0;
  return CopyCut(kCv32ProductCode, size, buffer);
}

BOOL Cv32_Compatibility_Win10(int, BOOL set) {
  CCompatability().Win10(set, CCompatability::GetOSversion());
  return TRUE;
}

void DeleteRegistryAppCompatFlags(BOOL doIt) { CCompatability().DeleteRegistryAppCompatFlags(doIt); }

BOOL Cv32_IsWow64(int) { return CCorvane32App::IsWow64(); }
