/*
 * Carries automation calls from a driver to a row of an object's dispatch map and back. The driver
 * coerces the arguments it is given, calls Invoke and stores the converted result, turning failure
 * codes into exceptions. Invoke finds the row, coerces the arguments against the row's own
 * description, runs the member and turns the errors it catches into result codes. References to
 * caller variables of any kind are replaced by typed slots for the call and written back after the
 * member succeeds. A separate process-wide lock count tells whether the application may exit.
 */
#include "core/Automation.h"

#include <cstring>

#include "core/ClassRegistry.h"

// ---- Exceptions ---------------------------------------------------------------

CString COleException::MessageFor(SCODE sc) {
  switch (sc) {
    case DISP_E_MEMBERNOTFOUND: return "The object has no member with this dispatch id.";
    case DISP_E_UNKNOWNNAME: return "The object has no member of this name.";
    case DISP_E_TYPEMISMATCH: return "An argument is of the wrong kind.";
    case DISP_E_OVERFLOW: return "An argument is out of the range of its kind.";
    case DISP_E_BADPARAMCOUNT: return "The number of arguments is wrong.";
    case DISP_E_BADVARTYPE: return "An argument kind is not supported.";
    case REGDB_E_CLASSNOTREG: return "The automation class is not registered.";
    case CO_E_CLASSSTRING: return "The class identifier is not valid.";
    case CO_E_SERVER_EXEC_FAILURE: return "The automation server could not be started.";
    case RPC_S_SERVER_UNAVAILABLE: return "Automation server not available.";
    case E_POINTER: return "There is no automation object to call.";
    case E_INVALIDARG: return "An argument is not valid.";
    case E_FAIL: return "The automation call failed.";
    // Codes without a text of their own show as eight hex digits: E_NOTIMPL gives "Automation
    // error 0x80004001."
    default: return CString::Formatted("Automation error 0x%08X.", static_cast<unsigned>(sc));
  }
}

CString COleException::GetErrorMessage() const { return MessageFor(m_sc); }

void AfxThrowOleException(SCODE sc) { throw COleException(sc); }

void AfxThrowOleDispatchException(WORD code, const CString& description) {
  throw COleDispatchException(description, code);
}

namespace {
// Atomic, so that locks and unlocks made on different threads are not lost. Each lock needs its
// own unlock before the count lets the application exit.
std::atomic<long> g_appLocks{0};
}  // namespace

void AfxOleLockApp() { ++g_appLocks; }
void AfxOleUnlockApp() { --g_appLocks; }
bool AfxOleCanExitApp() { return g_appLocks.load() <= 0; }

// ---- Arguments ------------------------------------------------------------------

namespace {

// Marks a by-reference parameter in a description byte; the remaining bits are the value kind. It
// is not VT_BYREF, which does not fit in a byte.
constexpr unsigned char kByRefFlag = 0x40;

// The value kind of one parameter-description byte.
VARTYPE ParamKind(unsigned char p) {
  // 0x43 leaves 3, VT_I4, and 0x4E leaves 14, which is treated as text. VT_EMPTY stands for an
  // unsupported kind, and CoerceArguments refuses it.
  const VARTYPE base = static_cast<VARTYPE>(p & ~kByRefFlag);
  if (base == 14) return VT_BSTR;  // 8-bit text: the same text in memory
  switch (base) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_BOOL:
    case VT_UI4: return base;
    default: return VT_EMPTY;
  }
}

// Lets a LONG variable serve a VT_BOOL parameter and the reverse; other kinds must match exactly.
bool SameRefKind(VARTYPE a, VARTYPE b) {
  const auto wide = [](VARTYPE vt) -> VARTYPE { return vt == VT_BOOL ? VARTYPE{VT_I4} : vt; };  // both 32-bit
  return wide(a) == wide(b);
}

}  // namespace

// Swaps a reference to a variable of any kind for a reference to a slot of the kind the member
// expects. The argument then points into the slot, so a slot must stay at its address while
// further ones are added. The caller's variable keeps its old value until WriteBack.
HRESULT COutArguments::Bind(VARTYPE kind, COleVariant& arg) {
  COleVariant* target = arg.GetVariantRef();
  if (!target) return E_POINTER;
  COleVariant start;
  // An empty variable starts as the kind's zero; any other value must convert.
  const HRESULT hr = target->ChangeType(kind, start);
  if (FAILED(hr)) return hr;
  Slot& slot = m_slots.emplace_back(Slot{target, &arg, kind, 0, 0, 0, 0, {}});
  switch (kind) {
    case VT_I2: slot.i2 = start.GetShort(); arg = COleVariant::ByRef(&slot.i2); break;
    case VT_I4:
    case VT_BOOL: slot.i4 = start.GetLong(); arg = COleVariant::ByRef(&slot.i4, kind); break;
    case VT_R4: slot.r4 = start.GetFloat(); arg = COleVariant::ByRef(&slot.r4); break;
    case VT_R8: slot.r8 = start.GetDouble(); arg = COleVariant::ByRef(&slot.r8); break;
    case VT_BSTR: slot.text = start.GetStringRef(); arg = COleVariant::ByRef(&slot.text); break;
    // No slot type exists for this kind. The new slot is dropped while arg is still unchanged, so
    // the destructor has nothing to restore for it.
    default: m_slots.pop_back(); return DISP_E_TYPEMISMATCH;
  }
  return S_OK;
}

// Call this only after the member has succeeded: it is the step that changes the callers'
// variables. Each takes on the parameter's kind, so an empty variable passed for a VT_I4 parameter
// ends up holding a VT_I4.
void COutArguments::WriteBack() {
  for (Slot& slot : m_slots) {
    switch (slot.kind) {
      case VT_I2: *slot.target = COleVariant(slot.i2); break;
      case VT_I4:
      case VT_BOOL: *slot.target = COleVariant(slot.i4, slot.kind); break;
      case VT_R4: *slot.target = COleVariant(slot.r4); break;
      case VT_R8: *slot.target = COleVariant(slot.r8); break;
      default: *slot.target = COleVariant(slot.text); break;
    }
    // The slot goes: the argument must not go on referring to it (the
    // server reads the out values back through the arguments).
    *slot.arg = COleVariant::ByRef(slot.target);
  }
  // Leaves the destructor nothing to restore.
  m_slots.clear();
}

// Covers the failed call: the arguments point at the callers' variables again, whose values were
// not touched. The arguments must therefore outlive this object.
COutArguments::~COutArguments() {
  for (Slot& slot : m_slots) *slot.arg = COleVariant::ByRef(slot.target);
}

// Checks and converts args in place, one description byte for each argument; null params means no
// arguments. For "\x03\x43" the first argument becomes a VT_I4 value and the second must refer to
// a LONG or VT_BOOL variable. On failure the arguments before the bad one stay converted.
HRESULT CoerceArguments(const char* params, std::span<COleVariant> args, COutArguments* outs) {
  const size_t n = params ? std::strlen(params) : 0;
  if (args.size() != n) return DISP_E_BADPARAMCOUNT;
  for (size_t i = 0; i < n; ++i) {
    const auto p = static_cast<unsigned char>(params[i]);
    const VARTYPE kind = ParamKind(p);
    if (kind == VT_EMPTY) return DISP_E_BADVARTYPE;
    COleVariant& arg = args[i];
    if (p & kByRefFlag) {
      // Without outs a reference to a variable of any kind falls through to the check below and is
      // refused, since its base kind VT_VARIANT matches no parameter kind.
      if (outs && arg.GetType() == (VT_BYREF | VT_VARIANT)) {
        if (kind == VT_DISPATCH || kind == VT_UI4) return DISP_E_TYPEMISMATCH;
        const HRESULT hr = outs->Bind(kind, arg);
        if (FAILED(hr)) return hr;
        continue;
      }
      // A member writes through the pointer: only a variable of its own kind will do.
      if (!arg.IsByRef() || !SameRefKind(arg.BaseType(), kind) || kind == VT_DISPATCH ||
          kind == VT_UI4)
        return DISP_E_TYPEMISMATCH;
      // The kinds agree by now, so all getters returning null means that the reference itself
      // holds a null pointer.
      if (!arg.GetShortRef() && !arg.GetLongRef() && !arg.GetFloatRef() && !arg.GetDoubleRef() &&
          !arg.GetStringPtr())
        return E_POINTER;
      continue;
    }
    COleVariant converted;
    const HRESULT hr = arg.ChangeType(kind, converted);
    if (FAILED(hr)) return hr;
    // Replaced only after a successful conversion, so the argument that fails keeps its value.
    arg = std::move(converted);
  }
  return S_OK;
}

// ---- Automation objects -----------------------------------------------------------

HRESULT CCmdTarget::GetIDOfName(std::string_view name, DISPID& id) {
  // The first row whose name matches without regard to case wins. A row without a fixed id is
  // known by its 1-based position, so the third row answers 3; moving rows changes such ids for
  // clients that stored them.
  const DispatchMap map = GetDispatchMap();
  for (size_t i = 0; i < map.size(); ++i) {
    if (CString(name).CompareNoCase(map[i].name) == 0) {
      id = map[i].fixedId ? map[i].id : static_cast<DISPID>(i + 1);
      return S_OK;
    }
  }
  id = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

namespace {

// Runs a member body; an error it raises becomes DISP_E_EXCEPTION with its
// text, so no exception crosses the dispatch interface.
template <class Body>
HRESULT Guarded(EXCEPINFO* info, Body&& body) {
  EXCEPINFO caught;
  try {
    body();
    return S_OK;
  } catch (const COleDispatchException& e) {
    // The first matching handler is taken, so the ones that carry more detail come first: a
    // dispatch exception keeps its own code, while the last two can report only E_FAIL with a
    // text.
    caught = {e.m_wCode, e.m_scError, e.m_strDescription};
  } catch (const COleException& e) {
    caught = {0, e.m_sc, e.GetErrorMessage()};
  } catch (const CException& e) {
    caught = {0, E_FAIL, e.GetErrorMessage()};
  } catch (const std::exception& e) {
    caught = {0, E_FAIL, e.what()};
  }
  // A caller that passes no info still learns of the failure, but not its text.
  if (info) *info = caught;
  return DISP_E_EXCEPTION;
}

}  // namespace

HRESULT CCmdTarget::Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result,
                           EXCEPINFO* info) {
  const DispatchMap map = GetDispatchMap();
  const CDispatchEntry* found = nullptr;
  // Fixed ids are searched first, so they win over a position with the same number.
  for (const CDispatchEntry& row : map) {
    if (row.fixedId && row.id == id) {
      found = &row;
      break;
    }
  }
  // Testing id >= 1 before the cast keeps zero and negative ids from being used as positions. A
  // row with a fixed id cannot be reached by its position.
  if (!found && id >= 1 && static_cast<size_t>(id) <= map.size() && !map[static_cast<size_t>(id) - 1].fixedId)
    found = &map[static_cast<size_t>(id) - 1];
  if (!found) return DISP_E_MEMBERNOTFOUND;
  const CDispatchEntry& entry = *found;
  COleVariant value;

  if (entry.kind == CDispatchEntry::method) {
    // Methods also answer a property read, but a call flagged only as a property write finds no
    // member.
    if (!(flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) return DISP_E_MEMBERNOTFOUND;
    // Lives until the end of this branch, so each early return below restores the arguments
    // through its destructor.
    COutArguments outs;
    const HRESULT hr = CoerceArguments(entry.params, args, &outs);
    if (FAILED(hr)) return hr;
    // A row whose description disagrees with its member is never called.
    if (args.size() != entry.arity) return DISP_E_BADPARAMCOUNT;
    const HRESULT run = Guarded(info, [&] { entry.call(*this, args, value); });
    if (FAILED(run)) return run;
    // Runs before the arguments' slots go and only on success; a member that raised an error
    // leaves the callers' variables as they were.
    outs.WriteBack();
  } else if (flags & DISPATCH_PROPERTYPUT) {
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    // The setter receives a value already of the row's kind; one that does not convert never
    // reaches it. A write returns here and leaves result untouched.
    COleVariant converted;
    const HRESULT hr = args[0].ChangeType(entry.vt, converted);
    if (FAILED(hr)) return hr;
    return Guarded(info, [&] { entry.put(*this, converted); });
  } else if (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) {
    if (!args.empty()) return DISP_E_BADPARAMCOUNT;
    const HRESULT run = Guarded(info, [&] { entry.get(*this, value); });
    if (FAILED(run)) return run;
  } else {
    return DISP_E_MEMBERNOTFOUND;
  }

  // The member has run by now, so its effects and out values stand even when the result is not
  // wanted or cannot be converted.
  if (!result) return S_OK;
  if (entry.vt == VT_EMPTY) {
    result->Clear();
    return S_OK;
  }
  if (entry.vt == VT_VARIANT) {  // a value of any kind, as the member gave it
    *result = std::move(value);
    return S_OK;
  }
  // A BOOL member answers a LONG; the row's kind says what the client gets.
  return value.ChangeType(entry.vt, *result);
}

// ---- Driver -------------------------------------------------------------------------

bool COleDispatchDriver::CreateDispatch(const char* progIdOrClsid, COleException* error) {
  IDispatch* p = nullptr;
  const HRESULT hr = COleObjectFactory::CreateInstance(progIdOrClsid ? progIdOrClsid : "", &p);
  if (FAILED(hr)) {
    if (error) error->m_sc = hr;
    return false;
  }
  // Takes over the reference that came with the new object. An object held before is released only
  // here, so a failed creation leaves it attached.
  AttachDispatch(p, true);
  return true;
}

// Adds no reference: with autoRelease the driver takes over the caller's, without it the object is
// only borrowed and must outlive its use here.
void COleDispatchDriver::AttachDispatch(IDispatch* p, bool autoRelease) {
  ReleaseDispatch();
  m_lpDispatch = p;
  m_bAutoRelease = autoRelease;
}

// Hands the pointer out without releasing it; a reference the driver owned is now the caller's to
// release.
IDispatch* COleDispatchDriver::DetachDispatch() {
  IDispatch* p = m_lpDispatch;
  m_lpDispatch = nullptr;
  return p;
}

void COleDispatchDriver::ReleaseDispatch() {
  if (m_lpDispatch && m_bAutoRelease) m_lpDispatch->Release();
  // Cleared even for a borrowed object, so a second release does nothing and a later Call throws
  // E_POINTER.
  m_lpDispatch = nullptr;
}

namespace {

// Stores a result converted to vt at pv, a variable of that kind.
void StoreResult(const COleVariant& result, VARTYPE vt, void* pv) {
  // pv must really point at a variable of kind vt, as the casts below cannot check it. A failed
  // conversion throws before anything is written.
  COleVariant v;
  const HRESULT hr = result.ChangeType(vt, v);
  if (FAILED(hr)) AfxThrowOleException(hr);
  switch (vt) {
    case VT_I2: *static_cast<SHORT*>(pv) = v.GetShort(); break;
    case VT_I4:
    case VT_BOOL: *static_cast<LONG*>(pv) = v.GetLong(); break;
    case VT_UI4: *static_cast<ULONG*>(pv) = v.GetULong(); break;
    case VT_R4: *static_cast<float*>(pv) = v.GetFloat(); break;
    case VT_R8: *static_cast<double*>(pv) = v.GetDouble(); break;
    case VT_BSTR: *static_cast<CString*>(pv) = v.GetStringRef(); break;
    case VT_DISPATCH: {
      IDispatch* p = v.GetDispatch();
      // v gives up its own reference when it goes out of scope, so the caller gets one of its own
      // and must release it. A null object is stored as null.
      if (p) p->AddRef();
      *static_cast<IDispatch**>(pv) = p;
      break;
    }
    default: AfxThrowOleException(DISP_E_BADVARTYPE);
  }
}

}  // namespace

void COleDispatchDriver::Call(DISPID id, WORD flags, std::vector<COleVariant>& args, VARTYPE vtRet,
                              void* pvRet) {
  if (!m_lpDispatch) AfxThrowOleException(E_POINTER);
  const bool wantResult = pvRet && vtRet != VT_EMPTY;
  COleVariant result;
  EXCEPINFO info;
  const HRESULT hr = m_lpDispatch->Invoke(id, flags, args, wantResult ? &result : nullptr, &info);
  // Tested before FAILED, which is also true for this code; otherwise the member's own description
  // and codes would be lost.
  if (hr == DISP_E_EXCEPTION) throw COleDispatchException(info.description, info.wCode, info.scode);
  if (FAILED(hr)) AfxThrowOleException(hr);
  if (wantResult) StoreResult(result, vtRet, pvRet);
}

void COleDispatchDriver::InvokeHelperV(DISPID id, WORD flags, VARTYPE vtRet, void* pvRet,
                                       const char* params, std::vector<COleVariant>& args) {
  // No slots are passed, so out arguments must refer to variables of the parameter's own kind, not
  // to variants.
  const HRESULT hr = CoerceArguments(params, args);
  if (FAILED(hr)) AfxThrowOleException(hr);
  Call(id, flags, args, vtRet, pvRet);
}

void COleDispatchDriver::GetProperty(DISPID id, VARTYPE vt, void* pvProp) {
  // Reading a property takes no arguments; Invoke refuses the call otherwise.
  std::vector<COleVariant> none;
  Call(id, DISPATCH_PROPERTYGET, none, vt, pvProp);
}

void COleDispatchDriver::SetPropertyV(DISPID id, VARTYPE vt, std::vector<COleVariant>& value) {
  // Builds a description of one parameter: VT_R8 gives "\x05". vt must be a plain by-value kind
  // that fits one byte, and value must hold exactly one element, or the count check fails.
  // VT_EMPTY is zero and would end the text at once, describing no parameter.
  const char params[2] = {static_cast<char>(vt), '\0'};
  InvokeHelperV(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, params, value);
}
