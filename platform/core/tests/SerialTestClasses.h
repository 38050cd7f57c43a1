// Small serialisable classes and archive helpers shared by the archive and
// collection tests.
#pragma once

#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/CObject.h"
#include "core/Collections.h"
#include "core/CString.h"
#include "core/Exceptions.h"

using Bytes = std::vector<BYTE>;

// The bytes f stores into a memory archive.
template <class F>
Bytes Store(F&& f) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  f(ar);
  ar.Close();
  return file.Detach();
}

// Runs f on a loading archive over the bytes.
template <class F>
void Load(const Bytes& bytes, F&& f) {
  CMemFile file(bytes);
  CArchive ar(&file, CArchive::load);
  f(ar);
}

// The cause of the archive exception that loading raises; 0 when none.
template <class F>
int LoadCause(const Bytes& bytes, F&& f) {
  try {
    Load(bytes, f);
  } catch (const CArchiveException& e) {
    return e.m_cause;
  }
  return 0;
}

// Two ints; schema 1.
class CTestPoint : public CObject {
  DECLARE_SERIAL(CTestPoint)
  CTestPoint() = default;
  CTestPoint(int x, int y) : m_x(x), m_y(y) {}
  void Serialize(CArchive& ar) override;
  int m_x = 0;
  int m_y = 0;
};

// A name and one object it refers to (not owned); schema 0.
class CTestNode : public CObject {
  DECLARE_SERIAL(CTestNode)
  void Serialize(CArchive& ar) override;
  CString m_name;
  CObject* m_pChild = nullptr;
};

// A node that owns its child and deletes it.
class CTestOwner : public CObject {
  DECLARE_SERIAL(CTestOwner)
  ~CTestOwner() override;
  void Serialize(CArchive& ar) override;
  CObject* m_pChild = nullptr;
};

// A node that owns a list of children and deletes them, and refers to one
// object it does not own.
class CTestGroup : public CObject {
  DECLARE_SERIAL(CTestGroup)
  ~CTestGroup() override;
  void Serialize(CArchive& ar) override;
  CObList m_children;
  CObject* m_pLink = nullptr;
};

// Creatable but not serialisable.
class CTestTransient : public CObject {
  DECLARE_DYNCREATE(CTestTransient)
};

// Registers the classes above (idempotent).
void RegisterTestClasses();
