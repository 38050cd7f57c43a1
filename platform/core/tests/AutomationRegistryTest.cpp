// Creatable automation classes and handles: class id text, creation by
// ProgID and by class id, refused registrations, the settings-store entries
// of a server, and the handle table that stands for records passed as a
// 32-bit number.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Automation.h"
#include "core/ClassRegistry.h"
#include "core/HandleTable.h"
#include "core/Settings.h"

namespace {

// Takes an application lock in its constructor and returns it in its destructor, so
// AfxOleCanExitApp tells a test whether an instance is still alive. The value starts at 41, so the
// first Next on a new object answers 42.
class CCounterObject : public CCmdTarget {
  DECLARE_DYNCREATE(CCounterObject)

 public:
  CCounterObject() { AfxOleLockApp(); }
  ~CCounterObject() override { AfxOleUnlockApp(); }
  LONG m_value = 41;
  LONG Next() { return ++m_value; }
  DispatchMap GetDispatchMap() const override {
    // Row order fixes the ids: Value is 1 and Next is 2. The creation test calls Next by the
    // number 2, so a row inserted above it would break that call.
    static const CDispatchEntry kMap[] = {
        DispProperty<&CCounterObject::m_value>("Value", VT_I4),
        DispMethod<&CCounterObject::Next>("Next", VT_I4, VTS_NONE),
    };
    return kMap;
  }
};
IMPLEMENT_DYNCREATE(CCounterObject, CCmdTarget)

const COleClassInfo kCounterClass = {"Tessaly.TestCounter", "{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}",
                                     RUNTIME_CLASS(CCounterObject)};

TEST(AutomationRegistry, ClassIdTextRoundTripsAndRejectsOtherText) {
  CLSID id;
  ASSERT_TRUE(CLSIDFromString("{7f76b121-d4e6-4e29-bd46-a8b7fbba97af}", id));
  EXPECT_EQ(id.Data1, 0x7F76B121u);
  EXPECT_EQ(id.Data2, 0xD4E6);
  // Data4 holds the last two groups as single bytes, BD 46 and then A8 to AF, so index 0 is 0xBD
  // and index 7 is 0xAF.
  EXPECT_EQ(id.Data4[0], 0xBD);
  EXPECT_EQ(id.Data4[7], 0xAF);
  EXPECT_EQ(StringFromCLSID(id), "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}");

  const char* bad[] = {
      "",
      "7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF",
      "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97A}",
      "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AG}",
      "{7F76B121+D4E6-4E29-BD46-A8B7FBBA97AF}",
      "{7F76B121-D4E6-4E29-BD46-A8B7FBBA97AF}x",
  };
  for (const char* text : bad) {
    CLSID out;
    // A marker value: a refused text must leave the caller's Data1 as it was.
    out.Data1 = 5;
    EXPECT_FALSE(CLSIDFromString(text, out)) << text;
    EXPECT_EQ(out.Data1, 5u) << text;
  }
}

TEST(AutomationRegistry, ObjectsAreCreatedByProgIdOrClassId) {
  // Registration is shared by the whole process, so each test that registers the class revokes it
  // at its end.
  ASSERT_TRUE(COleObjectFactory::Register({&kCounterClass}));
  EXPECT_TRUE(COleObjectFactory::Register(kCounterClass));  // again: no-op

  for (const char* name : {"Tessaly.TestCounter", "tessaly.testcounter", "{0c6e1f52-4b5a-4d3e-9a61-2f0b7c9d8e14}"}) {
    COleDispatchDriver driver;
    ASSERT_TRUE(driver.CreateDispatch(name)) << name;
    EXPECT_FALSE(AfxOleCanExitApp());
    LONG value = 0;
    driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &value, VTS_NONE);
    // Every name creates a new object. One shared between the passes would answer 43 the second
    // time.
    EXPECT_EQ(value, 42) << name;
    // The driver holds the only reference, so leaving the loop body deletes the object and returns
    // its lock before the check after the loop.
    EXPECT_EQ(CCmdTarget::FromIDispatch(driver.m_lpDispatch)->GetRefCount(), 1u);
  }
  EXPECT_TRUE(AfxOleCanExitApp());

  struct Refused {
    const char* name;
    SCODE sc;
  };
  // A well-formed id that nobody registered is reported as an unknown class, while braced text
  // that does not parse gets the class-string error.
  for (const Refused& r : {Refused{"Tessaly.Nothing", REGDB_E_CLASSNOTREG},
                           Refused{"{00000000-0000-0000-0000-000000000001}", REGDB_E_CLASSNOTREG},
                           Refused{"{not a class id}", CO_E_CLASSSTRING}, Refused{"", REGDB_E_CLASSNOTREG}}) {
    COleDispatchDriver driver;
    COleException error;
    EXPECT_FALSE(driver.CreateDispatch(r.name, &error)) << r.name;
    EXPECT_EQ(error.m_sc, r.sc) << r.name;
    EXPECT_EQ(driver.m_lpDispatch, nullptr);
  }
  COleObjectFactory::Revoke(kCounterClass);
  EXPECT_EQ(COleObjectFactory::Find("Tessaly.TestCounter"), nullptr);
}

TEST(AutomationRegistry, ConflictingOrIncompleteClassesAreRefused) {
  ASSERT_TRUE(COleObjectFactory::Register(kCounterClass));
  // Differs from the registered ProgID only in case, which is enough to conflict because lookup
  // ignores case.
  const COleClassInfo sameProgId = {"TESSALY.TESTCOUNTER", "{11111111-2222-3333-4444-555555555555}",
                                    RUNTIME_CLASS(CCounterObject)};
  const COleClassInfo sameClassId = {"Tessaly.Other", "{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}",
                                     RUNTIME_CLASS(CCounterObject)};
  const COleClassInfo badId = {"Tessaly.Bad", "0C6E1F52", RUNTIME_CLASS(CCounterObject)};
  // Its ProgID and class id are both unused, so the refusal comes from the runtime class,
  // CCmdTarget, which cannot be created dynamically.
  const COleClassInfo noFactory = {"Tessaly.Abstract", "{11111111-2222-3333-4444-555555555556}",
                                   RUNTIME_CLASS(CCmdTarget)};
  for (const COleClassInfo* info : {&sameProgId, &sameClassId, &badId, &noFactory})
    EXPECT_FALSE(COleObjectFactory::Register(*info)) << info->progId;
  // Find answers the very address given to Register, so a COleClassInfo has to outlive its
  // registration. The refused attempts have not displaced it.
  EXPECT_EQ(COleObjectFactory::Find("Tessaly.TestCounter"), &kCounterClass);
  COleObjectFactory::Revoke(kCounterClass);
}

TEST(AutomationRegistry, RegisteringAServerWritesItsClassesIntoTheSettingsStore) {
  const COleClassInfo* const classes[] = {&kCounterClass};
  // The last argument picks the server key: true gives InprocServer32 for a library, false, as
  // passed to UpdateRegistry below, gives LocalServer32 for a program.
  const std::vector<CRegistryValue> values =
      COleObjectFactory::RegistryEntries(classes, "/opt/tessaly/libCorvane32.so", true);
  const std::vector<CRegistryValue> expected = {
      {"Software\\Classes\\Tessaly.TestCounter", "", "CCounterObject"},
      {"Software\\Classes\\Tessaly.TestCounter\\CLSID", "", "{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}"},
      {"Software\\Classes\\CLSID\\{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}\\ProgID", "", "Tessaly.TestCounter"},
      {"Software\\Classes\\CLSID\\{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}", "", "CCounterObject"},
      {"Software\\Classes\\CLSID\\{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}\\InprocServer32", "",
       "/opt/tessaly/libCorvane32.so"},
  };
  // Comparing vectors checks the order of the entries as well as their content.
  EXPECT_EQ(values, expected);

  // mkdtemp writes the chosen name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char folder[] = "/tmp/tessaly-registry-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string file = std::string(folder) + "/user.settings";
  CSettingsStore store(file.c_str());
  ASSERT_TRUE(COleObjectFactory::UpdateRegistry(classes, "/opt/tessaly/Ombrix", false, store));
  CString value;
  EXPECT_TRUE(store.GetString("Software\\Classes\\Tessaly.TestCounter\\CLSID", "", value));
  EXPECT_EQ(value, "{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}");
  EXPECT_TRUE(store.GetString("Software\\Classes\\CLSID\\{0C6E1F52-4B5A-4D3E-9A61-2F0B7C9D8E14}\\LocalServer32",
                              "", value));
  EXPECT_EQ(value, "/opt/tessaly/Ombrix");
  // The file goes first, because rmdir removes only an empty folder.
  std::remove(file.c_str());
  rmdir(folder);
}

TEST(AutomationRegistry, HandlesResolveOnlyToLiveBlocksOfTheirKindAndSize) {
  // Two shorts and 20 characters make 2 + 2 + 20 = 24 bytes, the size asked for below.
  struct Record {
    SHORT code = 1010;
    SHORT length = 24;
    char rest[20] = {};
  } record;
  constexpr uint32_t kRecordKind = 0x4D495343;
  // The table is shared by the process, so the final count is compared with this one and not with
  // a fixed number.
  const size_t before = CHandleTable::Count();
  LONG stale = 0;
  {
    CScopedHandle handle(&record, sizeof record, kRecordKind);
    ASSERT_GT(handle.Get(), 0);
    size_t size = 0;
    // The third argument is the least size the caller needs. 24 equals the block's size and is
    // accepted, 25 is not. The answer is the address of record itself, not of a copy.
    EXPECT_EQ(CHandleTable::Resolve(handle.Get(), kRecordKind, 24, &size), &record);
    EXPECT_EQ(size, sizeof record);
    EXPECT_EQ(CHandleTable::Resolve(handle.Get(), kRecordKind, sizeof record + 1), nullptr);  // would read past it
    EXPECT_EQ(CHandleTable::Resolve(handle.Get(), 0, 4), nullptr);  // another kind
    EXPECT_EQ(CHandleTable::Resolve(handle.Get() + 1, kRecordKind, 4), nullptr);
    stale = handle.Get();
  }
  // The scoped handle took its entry out when the block closed, so the old number resolves to
  // nothing and a second removal reports false.
  EXPECT_EQ(CHandleTable::Resolve(stale, kRecordKind, 4), nullptr);
  EXPECT_FALSE(CHandleTable::Remove(stale));
  // A new block does not take the number of a forgotten one.
  CScopedHandle next(&record, sizeof record, kRecordKind);
  EXPECT_NE(next.Get(), stale);
  // Zero and negative numbers resolve to nothing even when no bytes are asked for.
  EXPECT_EQ(CHandleTable::Resolve(0, kRecordKind, 0), nullptr);
  EXPECT_EQ(CHandleTable::Resolve(-5, kRecordKind, 0), nullptr);
  EXPECT_EQ(CHandleTable::Add(nullptr, 4), 0);
  // Only next adds to the count; the null block was given 0 and no entry.
  EXPECT_EQ(CHandleTable::Count(), before + 1);
}

}  // namespace
