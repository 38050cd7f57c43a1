// The CAM program as an automation server, driven from this test as a
// client process: "/register" names the program as the server of
// "Ombrix.Program"; creating it starts the program hidden with
// "/Automation"; the client opens a program file, walks its geometries and
// spans, saves it under another name, and the server ends after the
// release.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/Automation.h"
#include "core/AutomationServer.h"
#include "core/MessageService.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

namespace {

// These numbers must match the server's dispatch ids. Names without a value count on from the one
// before: kGetNextContour is 4, kGetFirstContour 5 and kIsProfile 8.
enum : DISPID { kOpenFile = 1, kEnumContours = 3, kGetNextContour, kGetFirstContour, kGetNextSpan = 7,
                kIsProfile, kEnumSpans = 19, kSaveFileAs = 35 };

// Gives each test its own socket, settings and data folders. They are set through the environment
// because the server is a separate process that inherits it, so they must be in place before
// anything is launched.
class AutomationClientTest : public ::testing::Test {
 protected:
  AutomationClientTest() : messages(messageService), folder("ombrix-server") {
    // Socket paths are short: the sockets' folder lives under /tmp.
    char run[] = "/tmp/ombrix-srv-XXXXXX";
    EXPECT_NE(mkdtemp(run), nullptr);
    runFolder = run;
    setenv("XDG_RUNTIME_DIR", run, 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string base = folder.GetPath().GetString();
    setenv("TESSALY_SETTINGS_DIR", (base + "/settings").c_str(), 1);
    setenv("TESSALY_DATA_DIR", (base + "/data").c_str(), 1);
    // Points this process at the same settings folder that the launched program finds through its
    // environment.
    SetSettingsFolder((base + "/settings").c_str());
    RegisterProgramFileClasses();
  }
  ~AutomationClientTest() override {
    SetSettingsFolder(nullptr);
    unsetenv("TESSALY_SETTINGS_DIR");
    unsetenv("TESSALY_DATA_DIR");
    unsetenv("XDG_RUNTIME_DIR");
    // The inner folder goes first, as rmdir removes only empty folders.
    rmdir((runFolder + "/tessaly").c_str());
    rmdir(runFolder.c_str());
  }
  CString Path(const char* name) const { return folder.GetPath() + "/" + name; }

  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  CTempFolder folder;
  std::string runFolder;
};

TEST_F(AutomationClientTest, ClientOpensWalksAndSavesAProgramThroughTheServer) {
  process::LaunchOptions wait;
  // The launch must be waited for: the exit code is checked, and the registration has to be
  // written before CreateDispatch looks up the program's name.
  wait.wait = true;
  const process::LaunchResult registered = process::Launch(OMBRIX_PROGRAM, {"/register"}, wait);
  ASSERT_TRUE(registered.exited);
  ASSERT_EQ(registered.exitCode, 0);

  {
    // One contour with two spans and one profile with a single span, so that the walk below can
    // tell the geometries apart by kind and by count.
    COmbrixDoc source;
    auto* outer = new CGeometry;
    outer->m_strName = "Outer";
    outer->m_nType = CGeometry::kContour;
    outer->m_Spans.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(40, 0)));
    // A half circle: both ends, (40, 0) and (40, 20), lie 10 from the centre (40, 10).
    outer->m_Spans.AddTail(new C3dArc(quadrel::kArcCCW, C3dPoint(40, 0), C3dPoint(40, 10), C3dPoint(40, 20)));
    source.AddGeometry(outer);
    auto* turned = new CGeometry;
    turned->m_strName = "Turned";
    turned->m_nType = CGeometry::kProfile;
    turned->m_Spans.AddTail(new C3dLine(C3dPoint(0, 5), C3dPoint(30, 5)));
    source.AddGeometry(turned);
    ASSERT_TRUE(source.OnSaveDocument(Path("part.cnc").GetString()));
  }

  {
    // The driver lives in this block so that its end releases the server, which the socket check
    // at the end of the test depends on.
    COleDispatchDriver program;
    COleException error;
    ASSERT_TRUE(program.CreateDispatch("Ombrix.Program", &error)) << error.m_sc;
    // A proxy shows that the object lives in the server's process and was not made in this one.
    ASSERT_TRUE(IsAutomationProxy(program.m_lpDispatch));
    BOOL ok = FALSE;
    // The extension is the program's own.
    program.InvokeHelper(kOpenFile, DISPATCH_METHOD, VT_BOOL, &ok, VTS_BSTR, Path("part"));
    ASSERT_TRUE(ok);
    SHORT count = 0;
    program.InvokeHelper(kEnumContours, DISPATCH_METHOD, VT_I2, &count, VTS_NONE);
    EXPECT_EQ(count, 2);
    // Rewinds the walk without using up a geometry: the first kGetNextContour after it gives
    // "Outer", hence two answers in the list below.
    program.InvokeHelper(kGetFirstContour, DISPATCH_METHOD, VT_BOOL, &ok, VTS_NONE);
    std::vector<int> profiles;
    for (;;) {
      program.InvokeHelper(kGetNextContour, DISPATCH_METHOD, VT_BOOL, &ok, VTS_NONE);
      // Must be tested before the next call, which reuses ok for the profile answer; a plain
      // contour's FALSE would otherwise end the walk.
      if (!ok) break;
      program.InvokeHelper(kIsProfile, DISPATCH_METHOD, VT_BOOL, &ok, VTS_NONE);
      profiles.push_back(ok ? 1 : 0);
    }
    EXPECT_EQ(profiles, (std::vector<int>{0, 1}));

    // The name is given in lower case on purpose of the lookup: "outer" has to find "Outer" and
    // report its two spans.
    program.InvokeHelper(kEnumSpans, DISPATCH_METHOD, VT_I2, &count, VTS_BSTR VTS_I2, "outer", SHORT{2});
    EXPECT_EQ(count, 2);
    SHORT type = 0, dir = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
    // The types must follow the out arguments in order and number: two shorts for type and
    // direction, then six doubles for three points.
    const char* params = VTS_PI2 VTS_PI2 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8 VTS_PR8;
    program.InvokeHelper(kGetNextSpan, DISPATCH_METHOD, VT_BOOL, &ok, params, &type, &dir, &x1, &y1, &x2, &y2, &x3, &y3);
    EXPECT_TRUE(ok);
    EXPECT_EQ(type, 1);
    // The third point is the span's end, here that of the line from (0, 0) to (40, 0).
    EXPECT_EQ(x3, 40.0);
    program.InvokeHelper(kGetNextSpan, DISPATCH_METHOD, VT_BOOL, &ok, params, &type, &dir, &x1, &y1, &x2, &y2, &x3, &y3);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(dir, 2);
    // For the arc the second point is its centre, (40, 10).
    EXPECT_EQ(y2, 10.0);

    program.InvokeHelper(kSaveFileAs, DISPATCH_METHOD, VT_BOOL, &ok, VTS_BSTR, Path("copy"));
    EXPECT_TRUE(ok);
  }

  // The copy is the same program.
  COmbrixDoc copy;
  // The client saved to "copy" without an extension, so opening "copy.cnc" also shows that the
  // server added it.
  ASSERT_TRUE(copy.OnOpenDocument(Path("copy.cnc").GetString()));
  ASSERT_EQ(copy.GetGeometryCount(), 2);
  EXPECT_EQ(copy.GetGeometryAt(0)->m_strName, CString("Outer"));
  EXPECT_EQ(copy.GetGeometryAt(1)->GetCount(), 1);

  // The server ended with the release: its socket is gone.
  bool gone = false;
  // The server ends on its own time after the release, so its socket is polled: at most 500 waits
  // of 10 ms, about 5 seconds, stopping as soon as stat fails.
  for (int i = 0; i < 500 && !gone; ++i) {
    struct stat st{};
    gone = stat(AutomationSocketPath("Ombrix").GetString(), &st) != 0;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(gone);
}

}  // namespace
