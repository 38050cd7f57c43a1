// Creatable automation classes: class identifiers, the process's table of
// class factories (by ProgID and by class id) and the entries a server
// writes into the settings store when it is started with the option that
// registers it.
//
// Each creatable class has one constant COleClassInfo; a program or library
// registers its list explicitly at start-up, nothing registers itself:
//
//   const COleClassInfo CClipboardEx::classInfo = {
//       "Corvane32.Clipboardx", "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}",
//       RUNTIME_CLASS(CClipboardEx)};
//   COleObjectFactory::Register({&CClipboardEx::classInfo});
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/CString.h"
#include "core/Variant.h"

struct CRuntimeClass;
class CSettingsStore;

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};
  friend bool operator==(const GUID&, const GUID&) = default;
};
using CLSID = GUID;
using IID = GUID;

// "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}", hex digits in either case; false
// (out untouched) for any other text.
[[nodiscard]] bool CLSIDFromString(std::string_view text, CLSID& out);
// The same form, upper-case hex digits.
CString StringFromCLSID(const CLSID& id);
// A new random identifier (variant 1, version 4).
GUID CreateGuid();

struct COleClassInfo {
  const char* progId;                  // "Corvane32.Clipboardx"
  const char* clsid;                   // class id text
  const CRuntimeClass* runtimeClass;   // makes the object (a CCmdTarget)
};

// One value written into the settings store; an empty name is the key's
// default value.
struct CRegistryValue {
  CString key;
  CString name;
  CString value;
  friend bool operator==(const CRegistryValue&, const CRegistryValue&) = default;
};

class COleObjectFactory {
 public:
  // Registers a class in this process. Registering it again is a no-op;
  // false for a class id that is not valid text, a class without a factory,
  // or a ProgID or class id taken by another class.
  static bool Register(const COleClassInfo& info);
  static bool Register(std::initializer_list<const COleClassInfo*> classes);
  static void Revoke(const COleClassInfo& info);

  // The class registered under a ProgID (ignoring case) or, for text in
  // braces, under a class id; null when none.
  static const COleClassInfo* Find(std::string_view progIdOrClsid);

  // A new object with one reference for the caller. CO_E_CLASSSTRING for
  // text in braces that is no class id. A class this process does not
  // serve is created by the server program the settings store lists for it
  // (core/AutomationServer.h); REGDB_E_CLASSNOTREG when there is none.
  [[nodiscard]] static HRESULT CreateInstance(std::string_view progIdOrClsid, class IDispatch** out);

  // The settings-store entries that make a server's classes known to other
  // programs, under "Software\Classes": the ProgID key with the class id,
  // and the class id key with the ProgID and the server (a shared library
  // served in-process, or a program).
  static std::vector<CRegistryValue> RegistryEntries(std::span<const COleClassInfo* const> classes,
                                                     const CString& serverPath, bool inProcess);
  // Writes those entries into the store: what a server does when started
  // with its registering option. False when the store cannot be written.
  static bool UpdateRegistry(std::span<const COleClassInfo* const> classes, const CString& serverPath,
                             bool inProcess, CSettingsStore& store);
};
