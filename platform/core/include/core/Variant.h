// Automation values: the argument and result kinds that dispatch calls carry
// between programs, plug-ins and scripts. Text is UTF-8 in memory on both
// sides of a call; by-reference values point into the caller's variables and
// are how members hand out their out arguments.
#pragma once

#include <cstdint>

#include "core/CString.h"
#include "core/Types.h"

class IDispatch;

using VARTYPE = uint16_t;
using HRESULT = int32_t;
using SCODE = int32_t;

// Value kinds, numbered as the automation clients of the suite number them.
enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,         // 16-bit signed
  VT_I4 = 3,         // 32-bit signed
  VT_R4 = 4,         // float
  VT_R8 = 5,         // double
  VT_BSTR = 8,       // text
  VT_DISPATCH = 9,   // automation object
  VT_BOOL = 11,      // 32-bit truth value, non-zero true
  VT_VARIANT = 12,   // only by reference: a caller's variable of any kind
  VT_UI4 = 19,       // 32-bit unsigned
  VT_TYPEMASK = 0x0FFF,
  VT_BYREF = 0x4000,
};

// Results of dispatch calls.
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_BADVARTYPE = static_cast<HRESULT>(0x80020008u);
constexpr HRESULT DISP_E_EXCEPTION = static_cast<HRESULT>(0x80020009u);
constexpr HRESULT DISP_E_OVERFLOW = static_cast<HRESULT>(0x8002000Au);
constexpr HRESULT DISP_E_BADPARAMCOUNT = static_cast<HRESULT>(0x8002000Eu);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);
constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = static_cast<HRESULT>(0x80080005u);
constexpr HRESULT RPC_S_SERVER_UNAVAILABLE = static_cast<HRESULT>(0x800706BAu);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

class COleVariant {
 public:
  COleVariant() = default;
  COleVariant(SHORT v) : m_vt(VT_I2) { m_v.i2 = v; }
  // vt may be VT_I4 or VT_BOOL (both are 32-bit signed in memory).
  COleVariant(LONG v, VARTYPE vt = VT_I4);
  COleVariant(ULONG v) : m_vt(VT_UI4) { m_v.ui4 = v; }
  COleVariant(float v) : m_vt(VT_R4) { m_v.r4 = v; }
  COleVariant(double v) : m_vt(VT_R8) { m_v.r8 = v; }
  COleVariant(const char* text) : m_vt(VT_BSTR), m_str(text) {}
  COleVariant(const CString& text) : m_vt(VT_BSTR), m_str(text) {}
  // Holds the object with a reference of its own (none for a null object).
  COleVariant(IDispatch* object);

  // Out arguments: the variant points at the caller's variable.
  static COleVariant ByRef(SHORT* p);
  static COleVariant ByRef(LONG* p, VARTYPE vt = VT_I4);  // VT_I4 or VT_BOOL
  static COleVariant ByRef(float* p);
  static COleVariant ByRef(double* p);
  static COleVariant ByRef(CString* p);
  // A caller's variable of any kind (a script variable): by-value
  // parameters read its value, by-reference ones write it back after the
  // call (CoerceArguments, core/Automation.h).
  static COleVariant ByRef(COleVariant* p);
  // Takes over a reference the caller already holds (a member's object result).
  static COleVariant AttachDispatch(IDispatch* object);

  COleVariant(const COleVariant& other);
  COleVariant(COleVariant&& other) noexcept;
  COleVariant& operator=(const COleVariant& other);
  COleVariant& operator=(COleVariant&& other) noexcept;
  ~COleVariant();

  VARTYPE GetType() const { return m_vt; }
  VARTYPE BaseType() const { return static_cast<VARTYPE>(m_vt & VT_TYPEMASK); }
  bool IsByRef() const { return (m_vt & VT_BYREF) != 0; }
  bool IsEmpty() const { return m_vt == VT_EMPTY; }
  void Clear();

  // Readers of the value as it is held; a variant of another kind reads as
  // 0, FALSE, an empty text or a null object. By-reference variants read
  // through their pointer.
  SHORT GetShort() const;
  LONG GetLong() const;  // VT_I4 and VT_BOOL
  ULONG GetULong() const;
  float GetFloat() const;
  double GetDouble() const;
  BOOL GetBool() const { return GetLong() != 0 ? TRUE : FALSE; }
  CString GetString() const { return GetStringRef(); }
  const CString& GetStringRef() const;
  IDispatch* GetDispatch() const;  // no reference added
  // The caller's variable behind a by-reference variant of that kind, or null.
  SHORT* GetShortRef() const { return static_cast<SHORT*>(RefOf(VT_I2)); }
  LONG* GetLongRef() const { return static_cast<LONG*>(m_vt == (VT_BYREF | VT_BOOL) ? m_v.ref : RefOf(VT_I4)); }
  float* GetFloatRef() const { return static_cast<float*>(RefOf(VT_R4)); }
  double* GetDoubleRef() const { return static_cast<double*>(RefOf(VT_R8)); }
  CString* GetStringPtr() const { return static_cast<CString*>(RefOf(VT_BSTR)); }
  COleVariant* GetVariantRef() const { return static_cast<COleVariant*>(RefOf(VT_VARIANT)); }

  // Writes through a by-reference variant of the same base kind; false when
  // the variant is not a reference or the value does not fit its kind.
  bool SetByRef(const COleVariant& value) const;

  // The value converted to a by-value kind: numbers between each other (a
  // double rounds half to even into an integer; a value out of range gives
  // DISP_E_OVERFLOW), text parsed as a whole number ("12.5", never "12mm"),
  // numbers formatted as text, empty as 0 or empty text; anything else gives
  // DISP_E_TYPEMISMATCH and leaves out untouched.
  [[nodiscard]] HRESULT ChangeType(VARTYPE vt, COleVariant& out) const;

 private:
  static COleVariant MakeRef(VARTYPE vt, void* p);
  void* RefOf(VARTYPE vt) const { return m_vt == (VT_BYREF | vt) ? m_v.ref : nullptr; }

  // By-reference kinds keep the caller's variable in ref.
  union Value {
    SHORT i2;
    LONG i4;
    ULONG ui4;
    float r4;
    double r8;
    IDispatch* disp;
    void* ref;
  };

  VARTYPE m_vt = VT_EMPTY;
  Value m_v{.r8 = 0.0};
  CString m_str;
};
