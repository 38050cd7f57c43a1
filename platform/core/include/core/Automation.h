// Automation objects: command targets (core/CmdTarget.h) that programs,
// plug-ins and scripts reach through their dispatch interface. An object
// declares its members in one table in interface order, and a member's
// dispatch id is its 1-based position in that table; clients call by these
// numbers, so a table is never reordered.
//
//   class CPointObject : public CCmdTarget {
//     ...
//     double m_x = 0, m_y = 0;
//     BOOL Offset(double dx, double dy);
//     DispatchMap GetDispatchMap() const override;
//   };
//
//   DispatchMap CPointObject::GetDispatchMap() const {
//     static const CDispatchEntry kMap[] = {
//         DispProperty<&CPointObject::m_x>("x", VT_R8),                       // 1
//         DispProperty<&CPointObject::m_y>("y", VT_R8),                       // 2
//         DispMethod<&CPointObject::Offset>("Offset", VT_BOOL, VTS_R8 VTS_R8),  // 3
//     };
//     return kMap;
//   }
//
// Failures of a call come back to the client as one of two exceptions:
// COleException for a call the object refused (unknown id, wrong argument
// count or kind) and COleDispatchException for an error raised by a member.
#pragma once

#include <list>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/CString.h"
#include "core/CmdTarget.h"
#include "core/Exceptions.h"
#include "core/Types.h"
#include "core/Variant.h"

// Parameter descriptions: one byte per argument, concatenated
// (VTS_I2 VTS_R8 is a short and a double). 0x40 marks a by-reference value.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DISPATCH "\x09"
#define VTS_BOOL "\x0B"
#define VTS_BSTR "\x0E"  // 8-bit text argument
#define VTS_UI4 "\x13"
#define VTS_PI2 "\x42"
#define VTS_PI4 "\x43"
#define VTS_PR4 "\x44"
#define VTS_PR8 "\x45"
#define VTS_PBSTR "\x48"
#define VTS_PBOOL "\x4B"

// A refused call: the result code of the dispatch interface.
class COleException : public CException {
 public:
  explicit COleException(SCODE sc = E_FAIL) : m_sc(sc) {}
  CString GetErrorMessage() const override;
  // Texts for the codes the framework produces.
  static CString MessageFor(SCODE sc);
  SCODE m_sc;
};

// An error raised by a member, with its own code and text.
class COleDispatchException : public CException {
 public:
  COleDispatchException(const CString& description, WORD code, SCODE sc = 0)
      : m_wCode(code), m_scError(sc), m_strDescription(description) {}
  CString GetErrorMessage() const override { return m_strDescription; }
  WORD m_wCode;
  SCODE m_scError;
  CString m_strDescription;
};

[[noreturn]] void AfxThrowOleException(SCODE sc);
[[noreturn]] void AfxThrowOleDispatchException(WORD code, const CString& description);

// The application lock: a creatable object holds it for its whole life so
// that its server stays loaded while a client holds the object.
void AfxOleLockApp();
void AfxOleUnlockApp();
bool AfxOleCanExitApp();

// ---- Building dispatch tables from members ---------------------------------

namespace dispatch_detail {

template <class T>
struct MemberFn;
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...)> {
  using Class = C;
  using Result = R;
  using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct MemberFn<R (C::*)(A...) const> : MemberFn<R (C::*)(A...)> {};

template <class T>
struct MemberVar;
template <class C, class T>
struct MemberVar<T C::*> {
  using Class = C;
  using Type = T;
};

// Reads an argument (already converted to its declared kind) as the C++
// parameter type of the member.
template <class T>
T Arg(COleVariant& v);
template <> inline SHORT Arg<SHORT>(COleVariant& v) { return v.GetShort(); }
template <> inline LONG Arg<LONG>(COleVariant& v) { return v.GetLong(); }
template <> inline ULONG Arg<ULONG>(COleVariant& v) { return v.GetULong(); }
template <> inline float Arg<float>(COleVariant& v) { return v.GetFloat(); }
template <> inline double Arg<double>(COleVariant& v) { return v.GetDouble(); }
template <> inline IDispatch* Arg<IDispatch*>(COleVariant& v) { return v.GetDispatch(); }
// By-reference arguments have been checked to point at a variable.
template <> inline SHORT* Arg<SHORT*>(COleVariant& v) { return v.GetShortRef(); }
template <> inline LONG* Arg<LONG*>(COleVariant& v) { return v.GetLongRef(); }
template <> inline float* Arg<float*>(COleVariant& v) { return v.GetFloatRef(); }
template <> inline double* Arg<double*>(COleVariant& v) { return v.GetDoubleRef(); }
template <> inline CString* Arg<CString*>(COleVariant& v) { return v.GetStringPtr(); }
template <> inline const char* Arg<const char*>(COleVariant& v) { return v.GetStringRef().c_str(); }
template <> inline const CString& Arg<const CString&>(COleVariant& v) { return v.GetStringRef(); }
template <> inline CString Arg<CString>(COleVariant& v) { return v.GetStringRef(); }

// A member's C++ result as a variant of the declared kind.
// (A BOOL is a LONG here; the call converts it to the row's kind.)
inline COleVariant Result(SHORT value) { return COleVariant(value); }
inline COleVariant Result(LONG value) { return COleVariant(value); }
inline COleVariant Result(ULONG value) { return COleVariant(value); }
inline COleVariant Result(float value) { return COleVariant(value); }
inline COleVariant Result(double value) { return COleVariant(value); }
inline COleVariant Result(const CString& value) { return COleVariant(value); }
inline COleVariant Result(const COleVariant& value) { return value; }  // VT_VARIANT rows
// An object result hands over one reference.
inline COleVariant Result(IDispatch* value) { return COleVariant::AttachDispatch(value); }

template <auto M, size_t... I>
void CallMember(CCmdTarget& target, std::span<COleVariant> args, COleVariant& result,
                std::index_sequence<I...>) {
  using F = MemberFn<decltype(M)>;
  auto& object = static_cast<typename F::Class&>(target);
  if constexpr (std::is_void_v<typename F::Result>) {
    (object.*M)(Arg<std::tuple_element_t<I, typename F::Args>>(args[I])...);
  } else {
    result = Result((object.*M)(Arg<std::tuple_element_t<I, typename F::Args>>(args[I])...));
  }
}

}  // namespace dispatch_detail

// A method row. params holds one VTS_ byte per parameter of the member.
template <auto M>
constexpr CDispatchEntry DispMethod(const char* name, VARTYPE result, const char* params) {
  using F = dispatch_detail::MemberFn<decltype(M)>;
  constexpr size_t n = std::tuple_size_v<typename F::Args>;
  static_assert(n < 256, "too many parameters");
  return {name, CDispatchEntry::method, result, params, static_cast<uint8_t>(n),
          [](CCmdTarget& t, std::span<COleVariant> args, COleVariant& r) {
            dispatch_detail::CallMember<M>(t, args, r, std::make_index_sequence<n>{});
          },
          nullptr, nullptr};
}

namespace dispatch_detail {
template <auto V, auto Notify>
constexpr CDispatchEntry VariableProperty(const char* name, VARTYPE vt) {
  using P = MemberVar<decltype(V)>;
  using C = typename P::Class;
  using T = typename P::Type;
  static_assert(!std::is_pointer_v<T>, "object properties need get and set members");
  return {name, CDispatchEntry::property, vt, VTS_NONE, 0, nullptr,
          [](CCmdTarget& t, COleVariant& out) { out = Result(static_cast<const T&>(static_cast<C&>(t).*V)); },
          [](CCmdTarget& t, const COleVariant& in) {
            COleVariant copy(in);
            auto& object = static_cast<C&>(t);
            object.*V = Arg<T>(copy);
            if constexpr (!std::is_null_pointer_v<decltype(Notify)>) (object.*Notify)();
          }};
}
}  // namespace dispatch_detail

// A property read and written straight from a member variable.
template <auto V>
constexpr CDispatchEntry DispProperty(const char* name, VARTYPE vt) {
  return dispatch_detail::VariableProperty<V, nullptr>(name, vt);
}

// A property held in a member variable whose writes run a member afterwards.
template <auto V, auto Notify>
constexpr CDispatchEntry DispPropertyNotify(const char* name, VARTYPE vt) {
  return dispatch_detail::VariableProperty<V, Notify>(name, vt);
}

// A property with get and set members.
template <auto Get, auto Set>
constexpr CDispatchEntry DispPropertyEx(const char* name, VARTYPE vt) {
  using G = dispatch_detail::MemberFn<decltype(Get)>;
  using S = dispatch_detail::MemberFn<decltype(Set)>;
  using C = typename G::Class;
  using T = std::tuple_element_t<0, typename S::Args>;
  return {name, CDispatchEntry::property, vt, VTS_NONE, 0, nullptr,
          [](CCmdTarget& t, COleVariant& out) {
            out = dispatch_detail::Result((static_cast<C&>(t).*Get)());
          },
          [](CCmdTarget& t, const COleVariant& in) {
            COleVariant copy(in);
            (static_cast<C&>(t).*Set)(dispatch_detail::Arg<T>(copy));
          }};
}

// A row that keeps a fixed dispatch id wherever it stands in the table
// (ids such as 0 for a collection's item or negative standard ids).
constexpr CDispatchEntry DispId(DISPID id, CDispatchEntry entry) {
  entry.fixedId = true;
  entry.id = id;
  return entry;
}

// ---- Calling automation objects ----------------------------------------------

// Wraps a dispatch interface and calls its members by id. A failed call
// throws COleException or COleDispatchException; the driver catches neither.
class COleDispatchDriver {
 public:
  COleDispatchDriver() = default;
  // Takes over the caller's reference (no reference is added).
  explicit COleDispatchDriver(IDispatch* p, bool autoRelease = true)
      : m_lpDispatch(p), m_bAutoRelease(autoRelease) {}
  COleDispatchDriver(const COleDispatchDriver&) = delete;
  COleDispatchDriver& operator=(const COleDispatchDriver&) = delete;
  ~COleDispatchDriver() { ReleaseDispatch(); }

  // Creates an object by ProgID or by class id text ("{...}"); false (and
  // the cause in error) when the class is not registered in this process.
  bool CreateDispatch(const char* progIdOrClsid, COleException* error = nullptr);
  void AttachDispatch(IDispatch* p, bool autoRelease = true);
  IDispatch* DetachDispatch();
  void ReleaseDispatch();

  // Calls a member. pvRet points at a variable of the result kind (SHORT,
  // LONG, ULONG, float, double, BOOL, CString, or IDispatch* which receives
  // one reference); null or VT_EMPTY for none. The C++ arguments must agree
  // in number with params; each is converted to its declared kind.
  template <class... A>
  void InvokeHelper(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet, const char* params,
                    A&&... args) {
    std::vector<COleVariant> list;
    list.reserve(sizeof...(A));
    (list.push_back(ToArgument(std::forward<A>(args))), ...);
    InvokeHelperV(id, flags, vtRet, pvRet, params, list);
  }
  void InvokeHelperV(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet, const char* params,
                     std::vector<COleVariant>& args);

  void GetProperty(DISPID id, VARTYPE vt, void* pvProp);
  template <class T>
  void SetProperty(DISPID id, VARTYPE vt, T&& value) {
    std::vector<COleVariant> list;
    list.push_back(ToArgument(std::forward<T>(value)));
    SetPropertyV(id, vt, list);
  }
  void SetPropertyV(DISPID id, VARTYPE vt, std::vector<COleVariant>& value);

  IDispatch* m_lpDispatch = nullptr;
  bool m_bAutoRelease = true;

 private:
  static COleVariant ToArgument(SHORT v) { return COleVariant(v); }
  static COleVariant ToArgument(int v) { return COleVariant(static_cast<LONG>(v)); }
  static COleVariant ToArgument(unsigned v) { return COleVariant(static_cast<ULONG>(v)); }
  static COleVariant ToArgument(float v) { return COleVariant(v); }
  static COleVariant ToArgument(double v) { return COleVariant(v); }
  static COleVariant ToArgument(const char* v) { return COleVariant(v); }
  static COleVariant ToArgument(const CString& v) { return COleVariant(v); }
  static COleVariant ToArgument(IDispatch* v) { return COleVariant(v); }
  static COleVariant ToArgument(std::nullptr_t) { return COleVariant(static_cast<IDispatch*>(nullptr)); }
  static COleVariant ToArgument(SHORT* p) { return COleVariant::ByRef(p); }
  static COleVariant ToArgument(LONG* p) { return COleVariant::ByRef(p); }
  static COleVariant ToArgument(float* p) { return COleVariant::ByRef(p); }
  static COleVariant ToArgument(double* p) { return COleVariant::ByRef(p); }
  static COleVariant ToArgument(CString* p) { return COleVariant::ByRef(p); }
  static COleVariant ToArgument(const COleVariant& v) { return v; }
  void Call(DISPID id, WORD flags, std::vector<COleVariant>& args, VARTYPE vtRet, void* pvRet);
};

// Out arguments given as references to variants: the member writes into a
// value of its parameter's kind, which WriteBack stores into the variant.
class COutArguments {
 public:
  COutArguments() = default;
  COutArguments(const COutArguments&) = delete;
  COutArguments& operator=(const COutArguments&) = delete;
  // An argument still bound refers to its variable again, as it came.
  ~COutArguments();
  HRESULT Bind(VARTYPE kind, COleVariant& arg);
  // Writes each slot's value to its variable; the arguments refer to their
  // variables again.
  void WriteBack();

 private:
  struct Slot {
    COleVariant* target;
    COleVariant* arg;  // the argument bound to the slot
    VARTYPE kind;
    SHORT i2 = 0;
    LONG i4 = 0;
    float r4 = 0;
    double r8 = 0;
    CString text;
  };
  std::list<Slot> m_slots;  // stays in place while the member writes; empty costs nothing
};

// Converts the arguments of a call to the kinds of a parameter description.
// A by-reference parameter needs a by-reference argument of the same kind,
// or a reference to a variant when outs is given to hold its value.
[[nodiscard]] HRESULT CoerceArguments(const char* params, std::span<COleVariant> args,
                                      COutArguments* outs = nullptr);
