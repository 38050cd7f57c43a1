#include "core/Settings.h"

#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "FileIo.h"
#include "QuotedText.h"
#include "core/Folders.h"
#include "core/ProfileFile.h"

// Store file, one entry a line:
//   ; comment
//   [Software\Corvane Tessaly\CAM\Settings]
//   "Units"=dword:00000001
//   "Last file"="C:\\Parts\\a.cnc"
//   "Bar state"=hex:01,ff,00
// Keys are sorted; values keep the order they were first written in.

namespace {

constexpr size_t kMaxStoreBytes = 16u << 20;
constexpr size_t kMaxValueBytes = 1u << 20;
constexpr size_t kMaxKeyBytes = 2048;
constexpr size_t kMaxNameBytes = 16383;
constexpr char kHeader[] = "; Tessaly settings. Written by the programs; keep the form when editing.\n";

std::mutex g_folderMutex;
std::string g_folderOverride;

struct Value {
  std::string name;
  std::string folded;  // name compared without regard to case
  SettingsType type = SettingsType::None;
  std::string data;  // text, bytes, or a DWORD as 4 little-endian bytes
};

struct Key {
  std::string path;
  std::vector<Value> values;
};

using Tree = std::map<std::string, Key>;

std::string Fold(std::string_view s) {
  CString c(s);
  c.MakeLower();
  return c.str();
}

bool HasControl(std::string_view s) {
  for (char c : s) {
    if (static_cast<unsigned char>(c) < 0x20) return true;
  }
  return false;
}

// "a\\b\" and "\a\b" name the same key as "a\b".
bool NormaliseKey(std::string_view key, std::string& out) {
  out.clear();
  size_t pos = 0;
  while (pos <= key.size()) {
    size_t end = key.find('\\', pos);
    if (end == std::string_view::npos) end = key.size();
    const std::string_view part = key.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (!out.empty()) out += '\\';
    out += part;
  }
  return out.size() <= kMaxKeyBytes && !HasControl(out) && out.find(']') == std::string::npos;
}

Value* FindFolded(Key& key, const std::string& folded) {
  for (auto& v : key.values) {
    if (v.folded == folded) return &v;
  }
  return nullptr;
}

Value* FindValue(Key& key, std::string_view name) { return FindFolded(key, Fold(name)); }

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseData(std::string_view s, Value& v) {
  if (!s.empty() && s[0] == '"') {
    size_t pos = 0;
    if (!quoted::Parse(s, pos, v.data) || pos != s.size()) return false;
    v.type = SettingsType::String;
    return true;
  }
  if (s.substr(0, 6) == "dword:") {
    s.remove_prefix(6);
    if (s.size() != 8) return false;
    DWORD d = 0;
    for (char c : s) {
      const int h = Hex(c);
      if (h < 0) return false;
      d = d * 16 + static_cast<DWORD>(h);
    }
    v.type = SettingsType::Dword;
    v.data.assign({static_cast<char>(d & 0xFF), static_cast<char>((d >> 8) & 0xFF), static_cast<char>((d >> 16) & 0xFF),
                   static_cast<char>(d >> 24)});
    return true;
  }
  if (s.substr(0, 4) == "hex:") {
    s.remove_prefix(4);
    v.type = SettingsType::Binary;
    v.data.clear();
    for (size_t i = 0; i < s.size();) {
      if (i + 1 >= s.size()) return false;
      const int hi = Hex(s[i]), lo = Hex(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v.data += static_cast<char>(hi * 16 + lo);
      i += 2;
      if (i < s.size() && s[i++] != ',') return false;
    }
    return true;
  }
  return false;
}

// Parses the store; lines it cannot read are counted in damaged and
// skipped, the rest is kept.
Tree Parse(std::string_view text, int& damaged) {
  Tree tree;
  damaged = 0;
  Key* current = nullptr;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.rfind(']');
      std::string path;
      if (close == std::string_view::npos || !NormaliseKey(line.substr(1, close - 1), path) || path.empty()) {
        ++damaged;
        current = nullptr;
        continue;
      }
      Key& k = tree[Fold(path)];
      if (k.path.empty()) k.path = path;
      current = &k;
      continue;
    }
    Value v;
    size_t i = 0;
    if (!current || !quoted::Parse(line, i, v.name) || i >= line.size() || line[i] != '=' ||
        !ParseData(line.substr(i + 1), v)) {
      ++damaged;
      continue;
    }
    v.folded = Fold(v.name);
    if (Value* old = FindFolded(*current, v.folded)) {
      *old = std::move(v);
    } else {
      current->values.push_back(std::move(v));
    }
  }
  return tree;
}

std::string Serialise(const Tree& tree) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = kHeader;
  for (const auto& [folded, key] : tree) {
    out += '[';
    out += key.path;
    out += "]\n";
    for (const auto& v : key.values) {
      quoted::Append(out, v.name);
      out += '=';
      switch (v.type) {
        case SettingsType::String: quoted::Append(out, v.data); break;
        case SettingsType::Dword: {
          DWORD d = 0;
          for (int b = 3; b >= 0; --b) d = d * 256 + static_cast<unsigned char>(v.data[static_cast<size_t>(b)]);
          out += CString::Formatted("dword:%08x", d).str();
          break;
        }
        default:
          out += "hex:";
          for (size_t b = 0; b < v.data.size(); ++b) {
            if (b) out += ',';
            const auto u = static_cast<unsigned char>(v.data[b]);
            out += kHex[u >> 4];
            out += kHex[u & 15];
          }
      }
      out += '\n';
    }
  }
  return out;
}

bool Load(const CString& file, Tree& tree) {
  std::string text;
  const fileio::ReadStatus r = fileio::ReadAll(file.str(), kMaxStoreBytes, text);
  if (r != fileio::ReadStatus::Ok && r != fileio::ReadStatus::Missing) return false;
  int damaged = 0;
  tree = Parse(text, damaged);
  return true;
}

bool IsUnder(const std::string& folded, const std::string& foldedParent) {
  return folded.size() > foldedParent.size() && folded.compare(0, foldedParent.size(), foldedParent) == 0 &&
         folded[foldedParent.size()] == '\\';
}

std::string SettingsFolderOverride() {
  {
    std::lock_guard lock(g_folderMutex);
    if (!g_folderOverride.empty()) return g_folderOverride;
  }
  const char* env = std::getenv("TESSALY_SETTINGS_DIR");
  return env && env[0] == '/' ? std::string(env) : std::string();
}

}  // namespace

CString SettingsFile(SettingsRoot root) {
  const char* name = root == SettingsRoot::CurrentUser ? "user.settings" : "machine.settings";
  const std::string folder = SettingsFolderOverride();
  if (!folder.empty()) return folders::JoinPath(folder, name);
  const CString base = root == SettingsRoot::CurrentUser ? folders::ConfigHome() : folders::SystemConfigFolder();
  return folders::JoinPath(folders::JoinPath(base.str(), "tessaly").str(), name);
}

void SetSettingsFolder(const char* folder) {
  std::lock_guard lock(g_folderMutex);
  g_folderOverride = folder ? folder : "";
}

CString CSettingsStore::FilePath() const { return m_file.IsEmpty() ? SettingsFile(m_root) : m_file; }

namespace {

// Applies change to the stored tree under the store's lock. A store with
// lines it could not read is first copied aside, so an edit never loses
// what a person wrote by hand.
bool Update(const CString& file, bool privateFile, const std::function<bool(Tree&)>& change) {
  const std::string path = file.str();
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !folders::CreateFolderPath(path.substr(0, slash).c_str())) {
    return false;
  }
  bool changed = false;
  const auto status = fileio::UpdateFile(
      path, kMaxStoreBytes,
      [&](std::string& text) {
        int damaged = 0;
        Tree tree = Parse(text, damaged);
        changed = change(tree);
        if (!changed) return false;
        if (damaged > 0 && !fileio::ReplaceFile(path + ".damaged", text, 0600)) return false;
        text = Serialise(tree);
        return true;
      },
      privateFile ? 0600 : 0644);
  return status == fileio::UpdateStatus::Written || (status == fileio::UpdateStatus::Unchanged && changed == false);
}

bool SetValue(const CString& file, bool privateFile, std::string_view key, std::string_view name, SettingsType type,
              std::string data) {
  std::string path;
  if (!NormaliseKey(key, path) || path.empty() || name.size() > kMaxNameBytes || data.size() > kMaxValueBytes) {
    return false;
  }
  return Update(file, privateFile, [&](Tree& tree) {
    Key& k = tree[Fold(path)];
    if (k.path.empty()) k.path = path;
    if (Value* v = FindValue(k, name)) {
      v->type = type;
      v->data = data;
    } else {
      k.values.push_back({std::string(name), Fold(name), type, data});
    }
    return true;
  });
}

}  // namespace

bool CSettingsStore::KeyExists(std::string_view key) const {
  std::string path;
  Tree tree;
  if (!NormaliseKey(key, path) || !Load(FilePath(), tree)) return false;
  const std::string folded = Fold(path);
  if (folded.empty()) return !tree.empty();
  if (tree.count(folded)) return true;
  // Subkeys sort after the key and its separator ("a b" sorts between "a"
  // and "a\b", so the search starts at the separator).
  const auto it = tree.lower_bound(folded + '\\');
  return it != tree.end() && IsUnder(it->first, folded);
}

namespace {

const Value* Lookup(const CString& file, std::string_view key, std::string_view name, Tree& tree) {
  std::string path;
  if (!NormaliseKey(key, path) || !Load(file, tree)) return nullptr;
  const auto it = tree.find(Fold(path));
  if (it == tree.end()) return nullptr;
  return FindValue(it->second, name);
}

}  // namespace

SettingsType CSettingsStore::GetValueType(std::string_view key, std::string_view name) const {
  Tree tree;
  const Value* v = Lookup(FilePath(), key, name, tree);
  return v ? v->type : SettingsType::None;
}

bool CSettingsStore::GetDword(std::string_view key, std::string_view name, DWORD& value) const {
  Tree tree;
  const Value* v = Lookup(FilePath(), key, name, tree);
  if (!v || v->type != SettingsType::Dword || v->data.size() != 4) return false;
  value = 0;
  for (int b = 3; b >= 0; --b) value = value * 256 + static_cast<unsigned char>(v->data[static_cast<size_t>(b)]);
  return true;
}

bool CSettingsStore::GetString(std::string_view key, std::string_view name, CString& value) const {
  Tree tree;
  const Value* v = Lookup(FilePath(), key, name, tree);
  if (!v || v->type != SettingsType::String) return false;
  value = CString(v->data);
  return true;
}

bool CSettingsStore::GetBinary(std::string_view key, std::string_view name, std::vector<BYTE>& value) const {
  Tree tree;
  const Value* v = Lookup(FilePath(), key, name, tree);
  if (!v || v->type != SettingsType::Binary) return false;
  value.assign(v->data.begin(), v->data.end());
  return true;
}

std::vector<CString> CSettingsStore::EnumKeys(std::string_view key) const {
  std::vector<CString> names;
  std::string path;
  Tree tree;
  if (!NormaliseKey(key, path) || !Load(FilePath(), tree)) return names;
  const std::string folded = Fold(path);
  // By folded name: "c", "c d" and "c\\x" sort in that order, so the keys
  // of one child need not be next to each other.
  std::map<std::string, CString> children;
  for (const auto& [f, k] : tree) {
    size_t from = 0;
    if (!folded.empty()) {
      if (!IsUnder(f, folded)) continue;
      from = folded.size() + 1;
    }
    const size_t end = f.find('\\', from);
    const std::string child = f.substr(from, end == std::string::npos ? std::string::npos : end - from);
    children.emplace(child, CString(k.path.substr(from, child.size())));
  }
  for (auto& [f, name] : children) names.push_back(std::move(name));
  return names;
}

std::vector<CString> CSettingsStore::EnumValues(std::string_view key) const {
  std::vector<CString> names;
  std::string path;
  Tree tree;
  if (!NormaliseKey(key, path) || !Load(FilePath(), tree)) return names;
  const auto it = tree.find(Fold(path));
  if (it != tree.end()) {
    for (const auto& v : it->second.values) names.emplace_back(v.name);
  }
  return names;
}

bool CSettingsStore::CreateKey(std::string_view key) {
  std::string path;
  if (!NormaliseKey(key, path) || path.empty()) return false;
  return Update(FilePath(), m_root == SettingsRoot::CurrentUser, [&](Tree& tree) {
    const std::string folded = Fold(path);
    if (tree.count(folded)) return false;
    tree[folded].path = path;
    return true;
  });
}

bool CSettingsStore::SetDword(std::string_view key, std::string_view name, DWORD value) {
  std::string data{static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                   static_cast<char>((value >> 16) & 0xFF), static_cast<char>(value >> 24)};
  return SetValue(FilePath(), m_root == SettingsRoot::CurrentUser, key, name, SettingsType::Dword, std::move(data));
}

bool CSettingsStore::SetString(std::string_view key, std::string_view name, std::string_view value) {
  return SetValue(FilePath(), m_root == SettingsRoot::CurrentUser, key, name, SettingsType::String,
                  std::string(value));
}

bool CSettingsStore::SetBinary(std::string_view key, std::string_view name, const BYTE* data, size_t size) {
  std::string bytes = data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
  return SetValue(FilePath(), m_root == SettingsRoot::CurrentUser, key, name, SettingsType::Binary,
                  std::move(bytes));
}

bool CSettingsStore::DeleteValue(std::string_view key, std::string_view name) {
  std::string path;
  if (!NormaliseKey(key, path)) return false;
  bool found = false;
  const bool ok = Update(FilePath(), m_root == SettingsRoot::CurrentUser, [&](Tree& tree) {
    const auto it = tree.find(Fold(path));
    if (it == tree.end()) return false;
    auto& values = it->second.values;
    const std::string folded = Fold(name);
    for (auto v = values.begin(); v != values.end(); ++v) {
      if (v->folded == folded) {
        values.erase(v);
        found = true;
        return true;
      }
    }
    return false;
  });
  return ok && found;
}

bool CSettingsStore::DeleteKey(std::string_view key) {
  std::string path;
  if (!NormaliseKey(key, path) || path.empty()) return false;
  bool found = false;
  const bool ok = Update(FilePath(), m_root == SettingsRoot::CurrentUser, [&](Tree& tree) {
    const std::string folded = Fold(path);
    for (auto it = tree.begin(); it != tree.end();) {
      if (it->first == folded || IsUnder(it->first, folded)) {
        it = tree.erase(it);
        found = true;
      } else {
        ++it;
      }
    }
    return found;
  });
  return ok && found;
}

// ---- The application's profile calls ----

CString CAppProfile::SectionKey(const char* section) const {
  CString key("Software\\");
  key += m_registryKey;
  key += "\\";
  key += m_profileName;
  if (section && *section) {
    key += "\\";
    key += section;
  }
  return key;
}

CString CAppProfile::IniFile() const {
  const std::string folder = SettingsFile(SettingsRoot::CurrentUser).str();
  const size_t slash = folder.rfind('/');
  const CString name = (m_profileName.IsEmpty() ? CString("tessaly") : m_profileName) + ".INI";
  return folders::JoinPath(slash == std::string::npos ? std::string(".") : folder.substr(0, slash), name.str());
}

UINT CAppProfile::GetProfileInt(const char* section, const char* entry, int defaultValue) const {
  if (m_registryKey.IsEmpty()) {
    return GetPrivateProfileInt(section, entry, defaultValue, IniFile().c_str());
  }
  DWORD value = 0;
  if (!m_store.GetDword(SectionKey(section).str(), entry ? entry : "", value)) return static_cast<UINT>(defaultValue);
  return value;
}

BOOL CAppProfile::WriteProfileInt(const char* section, const char* entry, int value) {
  if (m_registryKey.IsEmpty()) {
    return WritePrivateProfileString(section, entry, CString::Formatted("%d", value).c_str(), IniFile().c_str());
  }
  return m_store.SetDword(SectionKey(section).str(), entry ? entry : "", static_cast<DWORD>(value));
}

CString CAppProfile::GetProfileString(const char* section, const char* entry, const char* defaultValue) const {
  if (m_registryKey.IsEmpty()) {
    return GetPrivateProfileString(section, entry, defaultValue, IniFile().c_str());
  }
  CString value;
  if (!m_store.GetString(SectionKey(section).str(), entry ? entry : "", value)) return CString(defaultValue);
  return value;
}

BOOL CAppProfile::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (m_registryKey.IsEmpty()) return WritePrivateProfileString(section, entry, value, IniFile().c_str());
  const CString key = SectionKey(section);
  if (!entry) return m_store.DeleteKey(key.str());
  if (!value) return m_store.DeleteValue(key.str(), entry);
  return m_store.SetString(key.str(), entry, value);
}

BOOL CAppProfile::GetProfileBinary(const char* section, const char* entry, std::vector<BYTE>& data) const {
  data.clear();
  if (m_registryKey.IsEmpty()) {
    // The profile file keeps a block as pairs of hex digits.
    const CString text = GetPrivateProfileString(section, entry, "", IniFile().c_str());
    if (text.IsEmpty() || text.GetLength() % 2 != 0) return FALSE;
    for (int i = 0; i < text.GetLength(); i += 2) {
      const int hi = Hex(text[i]), lo = Hex(text[i + 1]);
      if (hi < 0 || lo < 0) {
        data.clear();
        return FALSE;
      }
      data.push_back(static_cast<BYTE>(hi * 16 + lo));
    }
    return TRUE;
  }
  return m_store.GetBinary(SectionKey(section).str(), entry ? entry : "", data);
}

BOOL CAppProfile::WriteProfileBinary(const char* section, const char* entry, const BYTE* data, UINT size) {
  if (m_registryKey.IsEmpty()) {
    std::string text;
    for (UINT i = 0; i < size; ++i) text += CString::Formatted("%02X", data[i]).str();
    return WritePrivateProfileString(section, entry, text.c_str(), IniFile().c_str());
  }
  return m_store.SetBinary(SectionKey(section).str(), entry ? entry : "", data, size);
}
