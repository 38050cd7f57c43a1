// Automation between programs. A program that serves creatable classes to
// other programs (a local server) opens one Unix-domain stream socket per
// user, named after the program, in the user's private folder
// ($XDG_RUNTIME_DIR/tessaly, else a 0700 folder of the user's under the
// temporary folder). Clients reach it through COleDispatchDriver and
// COleObjectFactory::CreateInstance: a class this process does not serve
// but which the settings store lists with a program as its server
// (LocalServer32) is created there, starting the program with
// "/Automation" when no instance runs. The client gets a proxy whose calls
// go to the server's object.
//
// The wire: each message is a 32-bit length (native order) and that many
// bytes, first the message kind. A client asks Create (class id text),
// Names (object, member name), Invoke (object, dispatch id, flags, wants a
// result, arguments) and Release (object, count); the server answers each
// but Release with a result code and its values. Objects travel as the
// server's numbers for them; a by-reference argument travels with its value
// and comes back written. A message longer than kMaxMessage or one that
// cannot be read closes the connection.
//
// A server serves only peers of its own user id, and runs every call on
// its user-interface thread through the event pump's descriptor watch.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "core/CString.h"
#include "core/CmdTarget.h"

class COleLocalServer {
 public:
  static constexpr uint32_t kMaxMessage = 1u << 20;

  COleLocalServer();
  ~COleLocalServer();
  COleLocalServer(const COleLocalServer&) = delete;
  COleLocalServer& operator=(const COleLocalServer&) = delete;

  // Opens the program's socket and serves the classes this process has
  // registered (COleObjectFactory::Register). programName names the socket
  // (empty: this program's file name). A stale socket left by an ended
  // instance is replaced; false when another instance already serves, or
  // the folder or socket cannot be made (the system's text in error).
  bool RegisterRunning(const char* programName = nullptr, bool startedForAutomation = false,
                       CString* error = nullptr);
  // Closes the socket and every client's connection.
  void Revoke();
  bool IsRunning() const;

  // A server started for automation ends when its last client object is
  // released (AfxOleCanExitApp): then onCanExit runs, and ShouldExit
  // answers true.
  void SetExitHandler(std::function<void()> onCanExit);
  bool ShouldExit() const;
  // Serves through the event pump until ShouldExit (a program without its
  // own message loop).
  void Run();

  // True for "/Automation" or "/Embedding" (either letter case, "/" or "-").
  static bool IsAutomationOption(std::string_view arg);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

// The private folder of the user's sockets (made when missing; empty when
// it cannot be made or is not the user's own 0700 folder) and the socket of
// a server program ("Velder.exe" and "velder" name the same socket).
CString AutomationSocketFolder();
CString AutomationSocketPath(std::string_view programName);

// The creation a class this process does not serve falls through to: the
// server program the settings store lists for the ProgID or class id.
// REGDB_E_CLASSNOTREG when none is listed, CO_E_SERVER_EXEC_FAILURE when
// the program cannot be started or does not answer within 10 seconds.
[[nodiscard]] HRESULT CreateLocalServerInstance(std::string_view progIdOrClsid, IDispatch** out);

// Whether p is a proxy of an object in another program.
bool IsAutomationProxy(IDispatch* p);
