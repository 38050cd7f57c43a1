// The small serialisable classes shared by the archive and collection tests.
#include "SerialTestClasses.h"

// The Serialize methods store and load their fields in one fixed order, since the archive holds
// values in sequence. The macros give each class its descriptor, and RegisterTestClasses makes
// these known by name.
IMPLEMENT_SERIAL(CTestPoint, CObject, 1)
IMPLEMENT_SERIAL(CTestNode, CObject, 0)
IMPLEMENT_SERIAL(CTestOwner, CObject, 0)
IMPLEMENT_SERIAL(CTestGroup, CObject, 0)
IMPLEMENT_DYNCREATE(CTestTransient, CObject)

void CTestPoint::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_x << m_y;
  else ar >> m_x >> m_y;
}

void CTestNode::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_name << m_pChild;
  else ar >> m_name >> m_pChild;
}

CTestOwner::~CTestOwner() { delete m_pChild; }

void CTestOwner::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_pChild;
  else ar >> m_pChild;
}

CTestGroup::~CTestGroup() {
  while (!m_children.IsEmpty()) delete m_children.RemoveHead();
}

void CTestGroup::Serialize(CArchive& ar) {
  if (ar.IsStoring()) ar << m_pLink;
  else ar >> m_pLink;
  // The list picks the direction from the archive itself, so one call serves both; it must stay
  // after m_pLink in both.
  m_children.Serialize(ar);
}

void RegisterTestClasses() {
  CRuntimeClass::Register({RUNTIME_CLASS(CTestPoint), RUNTIME_CLASS(CTestNode), RUNTIME_CLASS(CTestOwner),
                           RUNTIME_CLASS(CTestGroup), RUNTIME_CLASS(CTestTransient)});
}
