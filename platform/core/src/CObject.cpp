/*
 * Describes classes at run time: a description points to its base, and a process-wide table maps
 * names to descriptions. Type tests walk the base chain, while creation by name looks the class up
 * and calls its factory function. One mutex guards the table, which holds plain pointers, so a
 * registered description and its name must outlive their use there.
 */
#include "core/CObject.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string_view>

constinit const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                                       nullptr, nullptr};

namespace {

struct Registry {
  std::mutex lock;
  std::map<std::string_view, const CRuntimeClass*> byName;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// The walk starts at the class itself, so a class counts as derived from itself; a null argument
// gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == pBaseClass) return true;
  return false;
}

bool CRuntimeClass::Register(const CRuntimeClass* pClass) {
  if (!pClass || !pClass->m_lpszClassName) return false;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  // emplace keeps an entry that is already there: the first class under a name wins, and
  // registering the same description again still succeeds.
  auto [it, added] = r.byName.emplace(pClass->m_lpszClassName, pClass);
  return added || it->second == pClass;
}

void CRuntimeClass::Register(std::initializer_list<const CRuntimeClass*> classes) {
  for (const CRuntimeClass* c : classes) Register(c);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName) {
  if (!lpszClassName) return nullptr;
  Registry& r = TheRegistry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto it = r.byName.find(lpszClassName);
  return it == r.byName.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(const char* lpszClassName) {
  const CRuntimeClass* c = FromName(lpszClassName);
  return c ? c->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

bool CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }
