// Run-time classes: kind tests along the base chain, registration by name
// (idempotent, refusing a second class under a taken name) and creation by
// name.
#include <gtest/gtest.h>

#include <memory>

#include "SerialTestClasses.h"
#include "core/CObject.h"

class CTestDerivedPoint : public CTestPoint {
  DECLARE_SERIAL(CTestDerivedPoint)
};

// A class whose descriptor claims a name already taken.
class CTestImpostor : public CObject {
  DECLARE_DYNAMIC(CTestImpostor)
};

IMPLEMENT_SERIAL(CTestDerivedPoint, CTestPoint, 1)
constinit const CRuntimeClass CTestImpostor::classCTestImpostor = {"CTestPoint", sizeof(CTestImpostor), 0xFFFF,
                                                                   nullptr, RUNTIME_CLASS(CObject)};
const CRuntimeClass* CTestImpostor::GetRuntimeClass() const { return RUNTIME_CLASS(CTestImpostor); }

namespace {

TEST(ObjectTest, KindsFollowTheBaseChain) {
  CTestDerivedPoint d;
  const CObject& o = d;
  EXPECT_EQ(o.GetRuntimeClass(), RUNTIME_CLASS(CTestDerivedPoint));
  EXPECT_STREQ(o.GetRuntimeClass()->m_lpszClassName, "CTestDerivedPoint");
  EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CTestDerivedPoint)));
  EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CTestPoint)));
  EXPECT_TRUE(o.IsKindOf(RUNTIME_CLASS(CObject)));
  EXPECT_FALSE(o.IsKindOf(RUNTIME_CLASS(CTestNode)));
  EXPECT_FALSE(RUNTIME_CLASS(CTestPoint)->IsDerivedFrom(RUNTIME_CLASS(CTestDerivedPoint)));
  EXPECT_TRUE(o.IsSerializable());
  EXPECT_FALSE(CTestTransient().IsSerializable());
  EXPECT_EQ(RUNTIME_CLASS(CTestDerivedPoint)->m_wSchema, 1u);
  EXPECT_EQ(CTestDerivedPoint::GetThisClass(), RUNTIME_CLASS(CTestDerivedPoint));
}

TEST(ObjectTest, RegistrationAndCreationByName) {
  RegisterTestClasses();
  RegisterTestClasses();  // again: no effect
  EXPECT_EQ(CRuntimeClass::FromName("CTestPoint"), RUNTIME_CLASS(CTestPoint));
  EXPECT_EQ(CRuntimeClass::FromName("CTestDerivedPoint"), nullptr);  // not registered
  EXPECT_EQ(CRuntimeClass::FromName(nullptr), nullptr);
  EXPECT_TRUE(CRuntimeClass::Register(RUNTIME_CLASS(CTestDerivedPoint)));
  EXPECT_EQ(CRuntimeClass::FromName("CTestDerivedPoint"), RUNTIME_CLASS(CTestDerivedPoint));

  // A second class under a taken name is refused; the first one stays.
  EXPECT_FALSE(CRuntimeClass::Register(RUNTIME_CLASS(CTestImpostor)));
  EXPECT_EQ(CRuntimeClass::FromName("CTestPoint"), RUNTIME_CLASS(CTestPoint));

  std::unique_ptr<CObject> p(CRuntimeClass::CreateObject("CTestDerivedPoint"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetRuntimeClass(), RUNTIME_CLASS(CTestDerivedPoint));
  std::unique_ptr<CObject> t(RUNTIME_CLASS(CTestTransient)->CreateObject());
  EXPECT_NE(t, nullptr);
  EXPECT_EQ(RUNTIME_CLASS(CTestImpostor)->CreateObject(), nullptr);
  EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
}

}  // namespace
