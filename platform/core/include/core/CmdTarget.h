// CCmdTarget: the base of the framework's windows, documents and
// automation objects. A command target does two things:
//
// - It routes command ids. A menu item, tool-bar button or dialog button
//   sends its numeric command id; the id travels along a route of command
//   targets (view, document, frame, application) until one of them has a
//   handler in its command table. Before a menu opens or a tool bar is
//   refreshed, the same route answers the update-UI question for each id:
//   enabled, checked and the item's text.
// - It is an automation object: programs, plug-ins and scripts reach it
//   through its dispatch interface (IDispatch), calling the members of its
//   dispatch table by number (core/Automation.h builds the tables).
#pragma once

#include <atomic>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "core/CObject.h"
#include "core/CString.h"
#include "core/Types.h"
#include "core/Variant.h"

// ---- The dispatch interface ------------------------------------------------------

using DISPID = LONG;
constexpr DISPID DISPID_UNKNOWN = -1;

enum : WORD {
  DISPATCH_METHOD = 0x1,
  DISPATCH_PROPERTYGET = 0x2,
  DISPATCH_PROPERTYPUT = 0x4,
};

// Details of an error raised by a member.
struct EXCEPINFO {
  WORD wCode = 0;
  SCODE scode = 0;
  CString description;
};

// The interface every automation object offers its clients.
class IDispatch {
 public:
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;
  // Name to dispatch id, ignoring case; DISP_E_UNKNOWNNAME when absent.
  virtual HRESULT GetIDOfName(std::string_view name, DISPID& id) = 0;
  // Arguments in declaration order. A failure with DISP_E_EXCEPTION fills
  // info when given.
  virtual HRESULT Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result,
                         EXCEPINFO* info) = 0;

 protected:
  ~IDispatch() = default;
};

class CCmdTarget;

// One member of a dispatch table. The handlers receive arguments already
// converted to the kinds the row declares.
struct CDispatchEntry {
  enum Kind : uint8_t { method, property };
  const char* name;
  Kind kind;
  VARTYPE vt;          // a method's result (VT_EMPTY: none), a property's value
  const char* params;  // a method's parameter description
  uint8_t arity;       // the number of parameters the member takes
  void (*call)(CCmdTarget& target, std::span<COleVariant> args, COleVariant& result);
  void (*get)(CCmdTarget& target, COleVariant& value);
  void (*put)(CCmdTarget& target, const COleVariant& value);
  // A member whose clients call it by a fixed number rather than by its
  // position in the table (DispId in core/Automation.h sets it).
  bool fixedId = false;
  DISPID id = 0;
};
using DispatchMap = std::span<const CDispatchEntry>;

// ---- Command routing ---------------------------------------------------------------

// The kinds of command messages.
enum : int {
  CN_COMMAND = 0,             // run the handler
  CN_UPDATE_COMMAND_UI = -1,  // ask for enable, check and text
  CN_PROBE_COMMAND = -2,      // only say whether a handler exists
};

// The state of one user-interface item as the handlers set it.
class CCmdUI {
 public:
  explicit CCmdUI(UINT nID = 0) : m_nID(nID) {}
  virtual ~CCmdUI();

  virtual void Enable(BOOL bOn = TRUE) { m_bEnabled = bOn != FALSE; }
  // 0 unchecked, 1 checked, 2 indeterminate.
  virtual void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
  virtual void SetRadio(BOOL bOn = TRUE) { SetCheck(bOn ? 1 : 0); }
  virtual void SetText(LPCSTR lpszText) { m_strText = lpszText; m_bTextSet = true; }

  UINT m_nID;
  bool m_bEnabled = true;
  int m_nCheck = 0;
  CString m_strText;
  bool m_bTextSet = false;
};

// ---- The command target ---------------------------------------------------------------

// An object starts with one reference, owned by whoever created it (a
// window or document: its owner; an automation object made for a client:
// the client). The last Release calls OnFinalRelease, which deletes the
// object, so only a holder of a reference it was given may release one.
class CCmdTarget : public CObject, public IDispatch {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget();
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;
  ~CCmdTarget() override;

  // Command routing. Looks the id up in this target's command table.
  // CN_COMMAND runs the command handler, CN_UPDATE_COMMAND_UI the update
  // handler with pCmdUI, CN_PROBE_COMMAND only checks for a command
  // handler; a control's notification code (EN_KILLFOCUS …) runs the
  // handler mapped for that code. TRUE when handled.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, CCmdUI* pCmdUI);

  // Automation.
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetIDOfName(std::string_view name, DISPID& id) override;
  HRESULT Invoke(DISPID id, WORD flags, std::span<COleVariant> args, COleVariant* result,
                 EXCEPINFO* info) override;

  // The object's dispatch interface, with a reference added on request.
  IDispatch* GetIDispatch(bool addRef);
  // The object behind a dispatch interface, or null for an interface that is
  // not one of this process's automation objects.
  static CCmdTarget* FromIDispatch(IDispatch* p);

  virtual DispatchMap GetDispatchMap() const { return {}; }
  ULONG GetRefCount() const { return m_refs.load(); }

 protected:
  // The command table, filled by the constructor of each class.
  void MapCommand(UINT nID, std::function<void()> handler);
  void MapCommandRange(UINT nFirst, UINT nLast, std::function<void(UINT)> handler);
  void MapUpdateCommandUI(UINT nID, std::function<void(CCmdUI*)> handler);
  // A control's notification (code above 0) by control id.
  void MapNotify(UINT nID, int nCode, std::function<void()> handler);

  // Objects owned elsewhere (a document) override this to do nothing.
  virtual void OnFinalRelease();

 private:
  struct Entry {
    UINT first;
    UINT last;
    int code;  // CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification
    std::function<void(UINT)> command;
    std::function<void(CCmdUI*)> update;
  };
  std::vector<Entry> m_commandMap;
  std::atomic<ULONG> m_refs{1};
};

// Offers the id to each target of the route in turn; TRUE as soon as one
// handles it. Null targets are skipped.
BOOL RouteCmdMsg(std::initializer_list<CCmdTarget*> route, UINT nID, int nCode, CCmdUI* pCmdUI);
BOOL RouteCmdMsg(const std::vector<CCmdTarget*>& route, UINT nID, int nCode, CCmdUI* pCmdUI);
