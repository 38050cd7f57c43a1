// Automation between programs: a client creates objects of the test server
// program by ProgID and by class id, starting the program when none runs,
// calls them with out arguments and objects, and sees errors, the server's
// end after the last release and a server killed in the middle of a call.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <grp.h>
#include <poll.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "core/Automation.h"
#include "core/AutomationServer.h"
#include "core/ClassRegistry.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/UiSeams.h"

namespace {

constexpr const char* kProgId = "Tessaly.RemoteShape";
constexpr const char* kClassId = "{5b3c2a10-8e41-4f6d-a0b2-3c4d5e6f7081}";
enum : DISPID { kValue = 1, kSum4, kSplit, kChild, kValueOf, kFail, kDie, kPid };

bool Gone(LONG pid) {
  // The launcher reaps the server once it has ended.
  for (int i = 0; i < 500; ++i) {
    if (kill(static_cast<pid_t>(pid), 0) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

LONG PidOf(COleDispatchDriver& shape) {
  LONG pid = 0;
  shape.InvokeHelper(kPid, DISPATCH_METHOD, VT_I4, &pid, VTS_NONE);
  return pid;
}

class AutomationServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* tmp = std::getenv("TEST_TMPDIR");
    const std::string base = std::string(tmp ? tmp : "/tmp") + "/automation-" + std::to_string(getpid());
    mkdir(base.c_str(), 0700);
    // Socket paths are short: the socket folder lives under /tmp.
    char run[] = "/tmp/tessaly-test-XXXXXX";
    ASSERT_NE(mkdtemp(run), nullptr);
    runFolder = run;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    savedRuntime = runtime ? runtime : "";
    setenv("XDG_RUNTIME_DIR", run, 1);
    // The second client program reads the same settings.
    setenv("TESSALY_SETTINGS_DIR", base.c_str(), 1);
    SetSettingsFolder(base.c_str());
    CSettingsStore store;
    const std::string clsid = "{5B3C2A10-8E41-4F6D-A0B2-3C4D5E6F7081}";
    ASSERT_TRUE(store.SetString(std::string("Software\\Classes\\") + kProgId + "\\CLSID", "", clsid));
    ASSERT_TRUE(store.SetString("Software\\Classes\\CLSID\\" + clsid + "\\LocalServer32", "",
                                TESSALY_AUTOMATION_TEST_SERVER));
  }
  static void TearDownTestSuite() {
    if (savedRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    unsetenv("TESSALY_SETTINGS_DIR");
    rmdir((runFolder + "/tessaly").c_str());
    rmdir(runFolder.c_str());
    SetSettingsFolder(nullptr);
  }
  static inline std::string savedRuntime;
  static inline std::string runFolder;
};

TEST_F(AutomationServer, ActivationStartsOneInstanceThatLaterClientsShare) {
  // A socket file left by an instance that ended without removing it.
  const CString path = AutomationSocketPath(TESSALY_AUTOMATION_TEST_SERVER);
  ASSERT_FALSE(path.IsEmpty());
  {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.GetString());
    unlink(path.GetString());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(fd);
  }

  COleDispatchDriver byProgId;
  COleDispatchDriver byClassId;
  ASSERT_TRUE(byProgId.CreateDispatch(kProgId));
  ASSERT_TRUE(byClassId.CreateDispatch(kClassId));
  EXPECT_TRUE(IsAutomationProxy(byProgId.m_lpDispatch));
  EXPECT_EQ(CCmdTarget::FromIDispatch(byProgId.m_lpDispatch), nullptr);
  const LONG pid = PidOf(byProgId);
  EXPECT_NE(pid, getpid());
  EXPECT_EQ(PidOf(byClassId), pid);

  struct stat st{};
  ASSERT_EQ(stat(path.GetString(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(AutomationSocketFolder().GetString(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  // Another program reaches the same instance.
  process::LaunchOptions waitFor;
  waitFor.wait = true;
  const process::LaunchResult other = process::Launch(
      TESSALY_AUTOMATION_TEST_SERVER, {"--client", kProgId, CString::Formatted("%d", static_cast<int>(pid))},
      waitFor);
  ASSERT_TRUE(other.started);
  EXPECT_TRUE(other.exited);
  EXPECT_EQ(other.exitCode, 0);

  double sum = 0;
  byClassId.InvokeHelper(kSum4, DISPATCH_METHOD, VT_R8, &sum, VTS_R8 VTS_R8 VTS_R8 VTS_R8, 1.5, 2, 3.25, -0.75);
  EXPECT_DOUBLE_EQ(sum, 6.0);
  byProgId.SetProperty(kValue, VT_I4, 12);
  LONG value = 0;
  byProgId.GetProperty(kValue, VT_I4, &value);
  EXPECT_EQ(value, 12);

  // The last release ends the server started for the clients.
  byProgId.ReleaseDispatch();
  EXPECT_EQ(kill(static_cast<pid_t>(pid), 0), 0);
  byClassId.ReleaseDispatch();
  EXPECT_TRUE(Gone(pid));
}

TEST_F(AutomationServer, OutArgumentsObjectsAndErrorsCrossOver) {
  COleDispatchDriver shape;
  ASSERT_TRUE(shape.CreateDispatch(kProgId));

  double whole = 0;
  LONG sign = 0;
  CString text = "x=";
  shape.InvokeHelper(kSplit, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_PR8 VTS_PI4 VTS_PBSTR, -2.5, &whole,
                     &sign, &text);
  EXPECT_EQ(whole, -2.0);
  EXPECT_EQ(sign, -1);
  EXPECT_EQ(text, "x=-2.5");

  // A script's variables: references to variants, written back by kind.
  COleVariant vWhole, vSign, vText("");
  std::vector<COleVariant> args = {COleVariant(7.75), COleVariant::ByRef(&vWhole), COleVariant::ByRef(&vSign),
                                   COleVariant::ByRef(&vText)};
  EXPECT_EQ(shape.m_lpDispatch->Invoke(kSplit, DISPATCH_METHOD, args, nullptr, nullptr), S_OK);
  EXPECT_EQ(vWhole.GetDouble(), 7.0);
  EXPECT_EQ(vSign.GetLong(), 1);
  EXPECT_EQ(vText.GetString(), "7.75");

  // An object handed out and back arrives as the server's own.
  IDispatch* child = nullptr;
  shape.InvokeHelper(kChild, DISPATCH_METHOD, VT_DISPATCH, &child, VTS_NONE);
  ASSERT_NE(child, nullptr);
  COleDispatchDriver childDriver(child);
  LONG childValue = 0;
  shape.InvokeHelper(kValueOf, DISPATCH_METHOD, VT_I4, &childValue, VTS_DISPATCH, child);
  EXPECT_EQ(childValue, 8);
  shape.InvokeHelper(kValueOf, DISPATCH_METHOD, VT_I4, &childValue, VTS_DISPATCH, shape.m_lpDispatch);
  EXPECT_EQ(childValue, 7);
  // The same object twice is one proxy with two references.
  IDispatch* again = nullptr;
  childDriver.InvokeHelper(kChild, DISPATCH_METHOD, VT_DISPATCH, &again, VTS_NONE);
  COleDispatchDriver grandChild(again);
  shape.InvokeHelper(kValueOf, DISPATCH_METHOD, VT_I4, &childValue, VTS_DISPATCH, again);
  EXPECT_EQ(childValue, 9);

  DISPID id = 0;
  EXPECT_EQ(shape.m_lpDispatch->GetIDOfName("valueof", id), S_OK);
  EXPECT_EQ(id, kValueOf);
  EXPECT_EQ(shape.m_lpDispatch->GetIDOfName("Nothing", id), DISP_E_UNKNOWNNAME);

  try {
    shape.InvokeHelper(kFail, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    ADD_FAILURE() << "no error";
  } catch (const COleDispatchException& e) {
    EXPECT_EQ(e.m_wCode, 1001);
    EXPECT_EQ(e.m_strDescription, "Nie można wykonać polecenia.");
  }

  // Refused calls: an object of this process, an unknown member.
  CCmdTarget local;
  struct Refused {
    DISPID id;
    IDispatch* arg;
    SCODE sc;
  };
  for (const Refused& r : {Refused{kValueOf, &local, E_INVALIDARG}, Refused{99, nullptr, DISP_E_MEMBERNOTFOUND}}) {
    try {
      LONG ignored = 0;
      shape.InvokeHelper(r.id, DISPATCH_METHOD, VT_I4, &ignored, VTS_DISPATCH, r.arg);
      ADD_FAILURE() << r.id;
    } catch (const COleException& e) {
      EXPECT_EQ(e.m_sc, r.sc) << r.id;
    }
  }
  EXPECT_EQ(local.GetRefCount(), 1u);
  const LONG pid = PidOf(shape);
  grandChild.ReleaseDispatch();
  childDriver.ReleaseDispatch();
  shape.ReleaseDispatch();
  EXPECT_TRUE(Gone(pid));
}

TEST_F(AutomationServer, ADeadServerFailsEveryCallAndAMalformedMessageClosesOnlyItsConnection) {
  COleDispatchDriver shape;
  ASSERT_TRUE(shape.CreateDispatch(kProgId));
  const LONG pid = PidOf(shape);

  // Messages a server must not read: too long, empty, an unknown kind.
  const CString path = AutomationSocketPath(TESSALY_AUTOMATION_TEST_SERVER);
  for (const std::string& bytes : {std::string("\xff\xff\xff\x7f", 4), std::string("\0\0\0\0", 4),
                                   std::string("\1\0\0\0\x55", 5)}) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, path.GetString());
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ASSERT_EQ(send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    char c;
    EXPECT_EQ(recv(fd, &c, 1, 0), 0);  // closed by the server
    close(fd);
  }
  EXPECT_EQ(PidOf(shape), pid);

  try {
    shape.InvokeHelper(kDie, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    ADD_FAILURE() << "no error";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, RPC_S_SERVER_UNAVAILABLE);
    EXPECT_EQ(e.GetErrorMessage(), "Automation server not available.");
  }
  try {
    PidOf(shape);
    ADD_FAILURE() << "no error";
  } catch (const COleException& e) {
    EXPECT_EQ(e.m_sc, RPC_S_SERVER_UNAVAILABLE);
  }
  EXPECT_TRUE(Gone(pid));
  shape.ReleaseDispatch();

  // The next client starts a new instance over the dead one's socket.
  ASSERT_TRUE(shape.CreateDispatch(kProgId));
  const LONG next = PidOf(shape);
  EXPECT_NE(next, pid);
  shape.ReleaseDispatch();
  EXPECT_TRUE(Gone(next));
}

}  // namespace

namespace {

// A client of the given user asks for a name on object 0 and answers 0
// when the outcome is the one expected: a reply when served, the end of
// the connection with nothing read when turned away.
int PeerAsks(const CString& path, uid_t uid, bool expectServed) {
  if (uid != getuid()) {
    if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) return 3;
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strcpy(addr.sun_path, path.GetString());
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) return 4;
  // Length 9: kind 2 (names), object 0, an empty name.
  const unsigned char request[13] = {9, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0};
  (void)send(fd, request, sizeof(request), MSG_NOSIGNAL);
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, 5000) != 1) return 5;
  unsigned char reply[64];
  const ssize_t n = recv(fd, reply, sizeof(reply), 0);
  close(fd);
  if (expectServed) return n >= 5 && reply[4] == 0x80 ? 0 : 1;
  return n <= 0 ? 0 : 2;
}

// Runs PeerAsks in a child while this process serves; the child's answer.
int ServeWhilePeerAsks(const CString& path, uid_t uid, bool expectServed) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) ::_exit(PeerAsks(path, uid, expectServed));
  int status = 0;
  for (int i = 0; i < 1000; ++i) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    if (done < 0) return -3;
    GetEventPump().WaitForEvents(10);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -4;
}

}  // namespace

TEST_F(AutomationServer, OnlyPeersOfTheServersOwnUserAreServed) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  CHeadlessEventPump pump;
  CScopedEventPump scoped(pump);
  COleLocalServer server;
  CString error;
  ASSERT_TRUE(server.RegisterRunning("peer-check", false, &error)) << error.GetString();
  const CString path = AutomationSocketPath("peer-check");
  const CString folder = AutomationSocketFolder();

  EXPECT_EQ(ServeWhilePeerAsks(path, getuid(), true), 0);

  // Open the way through the file permissions, so that only the server's
  // own check of the peer stands between another user and the objects.
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(chmod(runFolder.c_str(), 0711), 0);
  ASSERT_EQ(chmod(folder.GetString(), 0711), 0);
  ASSERT_EQ(chmod(path.GetString(), 0666), 0);
  const int refused = ServeWhilePeerAsks(path, kNobody, false);
  chmod(path.GetString(), 0600);
  chmod(folder.GetString(), 0700);
  chmod(runFolder.c_str(), 0700);
  EXPECT_EQ(refused, 0);

  // The server goes on serving its own user.
  EXPECT_TRUE(server.IsRunning());
  EXPECT_EQ(ServeWhilePeerAsks(path, getuid(), true), 0);
  server.Revoke();
}
