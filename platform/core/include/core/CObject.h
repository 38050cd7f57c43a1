// CObject and run-time classes.
//
// Every class that goes through an archive has one static CRuntimeClass
// descriptor (name, schema, factory, base class), made by one macro pair:
//
//   class CNC_Goto : public CNC_Data {
//     DECLARE_SERIAL(CNC_Goto)
//     ...
//   };
//   IMPLEMENT_SERIAL(CNC_Goto, CNC_Data, 1)        // in the .cpp
//
// The descriptors are constant data; nothing registers itself. A library
// lists its serialisable classes in one function that it exports (for
// example RegisterCamModelClasses()) and the program calls it at start-up;
// the archive finds classes by name only among registered ones. A source
// file that uses IMPLEMENT_SERIAL includes core/CArchive.h.
#pragma once

#include <initializer_list>

#include "core/Types.h"

class CArchive;
class CObject;

struct CRuntimeClass {
  const char* m_lpszClassName;
  int m_nObjectSize;
  UINT m_wSchema;                       // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();      // null for classes that cannot be created
  const CRuntimeClass* m_pBaseClass;    // null for CObject

  // A new object of the class, or null when the class has no factory.
  CObject* CreateObject() const;
  bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

  // Registration by class name; registering the same class again is a no-op.
  // A different class under a name already taken is refused (false).
  static bool Register(const CRuntimeClass* pClass);
  static void Register(std::initializer_list<const CRuntimeClass*> classes);
  // The registered class of that name, or null.
  static const CRuntimeClass* FromName(const char* lpszClassName);
  static CObject* CreateObject(const char* lpszClassName);
};

class CObject {
 public:
  static const CRuntimeClass classCObject;
  static const CRuntimeClass* GetThisClass() { return &classCObject; }

  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);

  bool IsKindOf(const CRuntimeClass* pClass) const;
  bool IsSerializable() const;

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                  \
 public:                                                             \
  static const CRuntimeClass class##class_name;                      \
  static const CRuntimeClass* GetThisClass() { return &class##class_name; } \
  const CRuntimeClass* GetRuntimeClass() const override;             \
                                                                     \
 public:

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
 public:                              \
  static CObject* CreateObject();     \
                                      \
 public:

#define DECLARE_SERIAL(class_name)                                     \
  DECLARE_DYNCREATE(class_name)                                        \
 public:                                                               \
  friend CArchive& operator>>(CArchive& ar, class_name*& pOb);         \
                                                                       \
 public:

#define TESSALY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, pfnNew) \
  constinit const CRuntimeClass class_name::class##class_name = {                    \
      #class_name, static_cast<int>(sizeof(class_name)), (schema), (pfnNew),         \
      RUNTIME_CLASS(base_class_name)};                                               \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
  TESSALY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)        \
  CObject* class_name::CreateObject() { return new class_name; } \
  TESSALY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, &class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                      \
  CObject* class_name::CreateObject() { return new class_name; }                     \
  TESSALY_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema,               \
                                 &class_name::CreateObject)                          \
  CArchive& operator>>(CArchive& ar, class_name*& pOb) {                             \
    pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));        \
    return ar;                                                                       \
  }
