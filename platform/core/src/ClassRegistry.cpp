/*
 * Keeps the process's table of creatable automation classes and makes objects from it by program
 * name or class id. Creation first searches this table and then turns to a local server in another
 * program. The table sits behind one mutex and stores pointers, so a registered description must
 * stay alive until it is revoked. The same descriptions are also turned into registry values,
 * which can be written to a settings store.
 */
#include "core/ClassRegistry.h"

#include <mutex>
#include <random>

#include "core/Automation.h"
#include "core/AutomationServer.h"
#include "core/CObject.h"
#include "core/Settings.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hex digits of one group; false for any other character.
template <class T>
bool ParseHex(std::string_view text, T& out) {
  T value = 0;
  for (char c : text) {
    const int d = HexDigit(c);
    if (d < 0) return false;
    // Each digit moves the earlier ones up four bits: "1F" gives 1 * 16 + 15 = 31. Callers pass
    // exactly two digits for each byte of T, so no bits are lost.
    value = static_cast<T>((value << 4) | static_cast<T>(d));
  }
  out = value;
  return true;
}

struct Registry {
  std::mutex mutex;
  std::vector<const COleClassInfo*> classes;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Compares parsed values rather than text, so the case of the hex digits does not matter.
bool SameClassId(const COleClassInfo& info, const CLSID& id) {
  CLSID own;
  return info.clsid && CLSIDFromString(info.clsid, own) && own == id;
}

bool SameProgId(const COleClassInfo& info, std::string_view progId) {
  return info.progId && !progId.empty() && CString(progId).CompareNoCase(info.progId) == 0;
}

// The caller must hold the registry mutex. A leading brace selects the search by class id, and
// text that then fails to parse is not tried as a program name.
const COleClassInfo* FindLocked(const Registry& r, std::string_view progIdOrClsid) {
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == '{') {
    CLSID id;
    if (!CLSIDFromString(progIdOrClsid, id)) return nullptr;
    for (const COleClassInfo* info : r.classes)
      if (SameClassId(*info, id)) return info;
    return nullptr;
  }
  for (const COleClassInfo* info : r.classes)
    if (SameProgId(*info, progIdOrClsid)) return info;
  return nullptr;
}

}  // namespace

bool CLSIDFromString(std::string_view text, CLSID& out) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return false;
  // Filled locally and copied at the end, so out is unchanged on failure.
  CLSID id;
  if (!ParseHex(text.substr(1, 8), id.Data1) || !ParseHex(text.substr(10, 4), id.Data2) ||
      !ParseHex(text.substr(15, 4), id.Data3))
    return false;
  // Where the last eight bytes begin; the jump from 22 to 25 steps over the dash at 24.
  const size_t starts[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i)
    if (!ParseHex(text.substr(starts[i], 2), id.Data4[i])) return false;
  out = id;
  return true;
}

CString StringFromCLSID(const CLSID& id) {
  return CString::Formatted("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", id.Data1,
                            id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2], id.Data4[3],
                            id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
}

GUID CreateGuid() {
  static std::mutex mutex;
  static std::mt19937_64 engine{std::random_device{}()};
  // The engine is shared by all threads and changes with each draw, so both draws happen under the
  // lock.
  std::lock_guard lock(mutex);
  const uint64_t high = engine(), low = engine();
  GUID id;
  id.Data1 = static_cast<uint32_t>(high >> 32);
  id.Data2 = static_cast<uint16_t>(high >> 16);
  // Marks a random (version 4) GUID: the third group always starts with 4.
  id.Data3 = static_cast<uint16_t>((high & 0x0FFF) | 0x4000);
  for (int i = 0; i < 8; ++i) id.Data4[i] = static_cast<uint8_t>(low >> (8 * i));
  // Sets the top two bits to the standard variant, 10 in binary, so 0xFF becomes 0xBF and the
  // fourth group starts with 8, 9, A or B.
  id.Data4[0] = static_cast<uint8_t>((id.Data4[0] & 0x3F) | 0x80);
  return id;
}

bool COleObjectFactory::Register(const COleClassInfo& info) {
  CLSID id;
  if (!info.clsid || !CLSIDFromString(info.clsid, id)) return false;
  if (!info.runtimeClass || !info.runtimeClass->m_pfnCreateObject) return false;
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  for (const COleClassInfo* other : r.classes) {
    // Must come before the clash test, since a description always clashes with itself; registering
    // it twice is thus harmless.
    if (other == &info) return true;
    if (SameClassId(*other, id) || (info.progId && SameProgId(*other, info.progId))) return false;
  }
  r.classes.push_back(&info);
  return true;
}

bool COleObjectFactory::Register(std::initializer_list<const COleClassInfo*> classes) {
  bool all = true;
  // Register stands left of "&& all", so later classes are still registered after one has failed.
  for (const COleClassInfo* info : classes) all = (info && Register(*info)) && all;
  return all;
}

void COleObjectFactory::Revoke(const COleClassInfo& info) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  std::erase(r.classes, &info);
}

const COleClassInfo* COleObjectFactory::Find(std::string_view progIdOrClsid) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return FindLocked(r, progIdOrClsid);
}

HRESULT COleObjectFactory::CreateInstance(std::string_view progIdOrClsid, IDispatch** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  CLSID id;
  // Tells a malformed class id from an unknown one: "{123}" ends here, while a well-formed id
  // nobody registered goes on to the local server.
  if (!progIdOrClsid.empty() && progIdOrClsid.front() == '{' && !CLSIDFromString(progIdOrClsid, id))
    return CO_E_CLASSSTRING;
  // Find has released the mutex on return, so the constructor run below may itself use the
  // registry. The description must not be destroyed meanwhile.
  const COleClassInfo* info = Find(progIdOrClsid);
  // A class this process does not serve may be served by another program.
  if (!info) return CreateLocalServerInstance(progIdOrClsid, out);
  CObject* object = info->runtimeClass->CreateObject();
  // A null object and one that is not a CCmdTarget both end in E_FAIL; deleting null does nothing.
  auto* target = dynamic_cast<CCmdTarget*>(object);
  if (!target) {
    delete object;
    return E_FAIL;
  }
  *out = target->GetIDispatch(false);
  return S_OK;
}

// A class with a program name yields five values, one without yields two. Entries lacking a valid
// class id or a runtime class are skipped.
std::vector<CRegistryValue> COleObjectFactory::RegistryEntries(std::span<const COleClassInfo* const> classes,
                                                               const CString& serverPath, bool inProcess) {
  const CString root = "Software\\Classes\\";
  const char* serverKey = inProcess ? "InprocServer32" : "LocalServer32";
  std::vector<CRegistryValue> values;
  for (const COleClassInfo* info : classes) {
    CLSID id;
    if (!info || !info->clsid || !CLSIDFromString(info->clsid, id) || !info->runtimeClass) continue;
    // Formatting the parsed id again gives the keys upper-case digits however the description
    // spells them.
    const CString clsid = StringFromCLSID(id);
    const CString className = info->runtimeClass->m_lpszClassName;
    const CString classKey = root + "CLSID\\" + clsid;
    if (info->progId && *info->progId) {
      values.push_back({root + info->progId, "", className});
      values.push_back({root + info->progId + "\\CLSID", "", clsid});
      values.push_back({classKey + "\\ProgID", "", info->progId});
    }
    values.push_back({classKey, "", className});
    values.push_back({classKey + "\\" + serverKey, "", serverPath});
  }
  return values;
}

// Stops at the first value the store refuses; those written before it stay.
bool COleObjectFactory::UpdateRegistry(std::span<const COleClassInfo* const> classes, const CString& serverPath,
                                       bool inProcess, CSettingsStore& store) {
  for (const CRegistryValue& v : RegistryEntries(classes, serverPath, inProcess))
    if (!store.SetString(v.key.str(), v.name.str(), v.value.str())) return false;
  return true;
}
