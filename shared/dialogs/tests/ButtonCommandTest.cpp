// Checks the button command language: the order in which a command is
// classified in the start dialog and in the about box (case rules, program
// prefixes with and without a handler, a file of the program folder before
// an installed program, paths never taken for program names), the names
// and arguments expanded into the program folder, the INF looks read with
// their defaults, and the dispatch itself: which commands end the dialog
// and how, what the program's handler gets, what each launch starts with
// which arguments and working folder, and the messages of the failures.
#include "ButtonCommandTestSupport.h"

#include <QCoreApplication>

#include <cerrno>

#include "norvat/Folder.h"

namespace {

using fennic_test::ReadItems;
using fennic_test::SelfPath;

// A copy of this executable started by a test reports and ends here.
const bool g_child = [] {
  const char* out = std::getenv(fennic_test::kChildOutVariable);
  if (!out || !*out) return false;
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::vector<std::string> args;
  std::string item;
  while (std::getline(f, item, '\0')) args.push_back(item);
  std::ofstream report(out, std::ios::binary);
  char cwd[4096] = {};
  if (::getcwd(cwd, sizeof cwd)) report << cwd;
  report << '\0';
  for (size_t i = 1; i < args.size(); ++i) report << args[i] << '\0';
  report.close();
  std::_Exit(0);
}();

using A = ButtonAction;

std::vector<std::string> Strings(const process::ArgList& list) {
  std::vector<std::string> out;
  for (const CString& s : list) out.push_back(s.str());
  return out;
}

class ButtonCommands : public fennic_test::DialogsWorld {
 protected:
  void SetUp() override {
    DialogsWorld::SetUp();
    Write(Program("tool.exe"), "x");
    ASSERT_TRUE(folders::CreateFolderPath(Program("Sub")));
    Write(Program("Sub/tool.exe"), "x");
    Write(Program("notepad.exe"), "x");
    SetProgram("Notepad", CString::Formatted("\"%s\"", SelfPath().c_str()));
    SetProgram("Viewer.exe", CString::Formatted("\"%s\"", SelfPath().c_str()));
  }
};

TEST_F(ButtonCommands, ClassificationAndPrecedence) {
  struct Case {
    const char* cmnd;
    A startWithHandler;
    A startWithout;
    A about;
  };
  const std::string self = SelfPath();
  const Case cases[] = {
      {"esc", A::Cancel, A::Cancel, A::NotFound},
      {"ESC", A::Cancel, A::Cancel, A::NotFound},
      {"Escape", A::Cancel, A::Cancel, A::NotFound},
      {"Escape key", A::NotFound, A::NotFound, A::NotFound},
      {"quit", A::Cancel, A::Cancel, A::Cancel},
      {"END", A::Exit, A::Exit, A::Exit},
      {"Exit", A::Exit, A::Exit, A::Exit},
      {"$ombrix:NEWMILL", A::Program, A::NotFound, A::NotFound},
      {"$VELDER:OPEN", A::Program, A::NotFound, A::NotFound},
      {"$RELLIC:", A::Program, A::NotFound, A::NotFound},
      {"$Prog:anything", A::Program, A::NotFound, A::NotFound},
      {"$PROGRAM", A::NotFound, A::NotFound, A::NotFound},
      {"$SHELLEXECUTE", A::ShellExecute, A::ShellExecute, A::NotFound},
      {"$shellexecute", A::NotFound, A::NotFound, A::NotFound},
      {"$URL", A::Url, A::Url, A::Url},
      {"$url", A::NotFound, A::NotFound, A::NotFound},
      {"tool.exe", A::Local, A::Local, A::NotFound},
      {"Sub\\tool.exe", A::Local, A::Local, A::NotFound},
      // A file of the program folder wins over the installed program.
      {"notepad.exe", A::Local, A::Local, A::NotFound},
      {"viewer.exe", A::Windows, A::Windows, A::NotFound},
      {"VIEWER", A::Windows, A::Windows, A::NotFound},
      // Paths are never names of installed programs.
      {"Sub\\viewer.exe", A::NotFound, A::NotFound, A::NotFound},
      {self.c_str(), A::NotFound, A::NotFound, A::NotFound},
      {"C:\\Windows\\notepad.exe", A::NotFound, A::NotFound, A::NotFound},
      {"missing.exe", A::NotFound, A::NotFound, A::NotFound},
      {"", A::NotFound, A::NotFound, A::NotFound},
      {nullptr, A::NotFound, A::NotFound, A::NotFound},
  };
  for (const Case& c : cases) {
    const char* name = c.cmnd ? c.cmnd : "(null)";
    EXPECT_EQ(CButtonDialog::Classify(ButtonDialogKind::Start, c.cmnd, true), c.startWithHandler) << name;
    EXPECT_EQ(CButtonDialog::Classify(ButtonDialogKind::Start, c.cmnd, false), c.startWithout) << name;
    EXPECT_EQ(CButtonDialog::Classify(ButtonDialogKind::About, c.cmnd, false), c.about) << name;
  }
}

TEST_F(ButtonCommands, NamesAndArgumentsOfTheProgramFolder) {
  const std::string folder = m_install.str();
  EXPECT_EQ(CButtonDialog::GetLocalName("Help\\Manual.pdf").str(), folder + "/Help/Manual.pdf");
  EXPECT_EQ(CButtonDialog::GetLocalName("\\").str(), folder + "/");
  // Letter case follows the files that exist.
  EXPECT_EQ(CButtonDialog::GetLocalName("SUB\\TOOL.EXE").str(), folder + "/Sub/tool.exe");
  EXPECT_EQ(CButtonDialog::GetLocalArgs("$ROOTDIR").str(), folder + "/");
  EXPECT_EQ(CButtonDialog::GetLocalArgs("$rootdir").str(), folder + "/$rootdir");
  EXPECT_EQ(CButtonDialog::GetLocalArgs("readme.txt").str(), folder + "/readme.txt");
  EXPECT_TRUE(CButtonDialog::GetLocalArgs("").IsEmpty());
  EXPECT_TRUE(CButtonDialog::GetLocalArgs(nullptr).IsEmpty());
  EXPECT_EQ(CButtonDialog::GetLocalCmnd("$ROOTDIR").str(), folder + "/");
  EXPECT_EQ(CButtonDialog::GetLocalCmnd("$CURRENTDIR").str(), folder);
  EXPECT_TRUE(CButtonDialog::GetLocalCmnd("Samples").IsEmpty());

  // The installed program's command line, each item quoted.
  SetProgram("Spaced.exe", CString::Formatted("\"%s\" \"--a b\"", SelfPath().c_str()));
  EXPECT_EQ(CButtonDialog::GetWindowsName("spaced.exe").str(), "\"" + SelfPath() + "\" \"--a b\"");
  EXPECT_TRUE(CButtonDialog::GetWindowsName("missing.exe").IsEmpty());
}

TEST_F(ButtonCommands, LooksReadWithTheirDefaults) {
  const CString inf = Autorun("Looks.INI");
  Write(inf,
        "[Title]\nText={AppName} V14\\nline\nColor=RGB(255, 128, 0)\nPosition=-5,10\nAlign=right\nStyle=bold\n"
        "[About]\nPosition=390, 230\nStyle=Italic,Bold\n"
        "[ButtonText]\nSize=18\nStyle=Underline\n");
  InfTextLook title = ReadInfTextLook(inf, "Title");
  EXPECT_EQ(title.text, "{AppName} V14\nline");
  EXPECT_EQ(title.colour, RGB(255, 128, 0));
  EXPECT_EQ(title.position, MAKELONG(65531, 10));
  EXPECT_EQ(title.align, alRight);
  EXPECT_EQ(title.face, "Arial");
  EXPECT_EQ(title.height, 16);
  // "bold" in lower case is no style word.
  EXPECT_EQ(title.style.weight, 250);

  const InfTextLook about = ReadInfTextLook(inf, "About");
  EXPECT_EQ(about.position, MAKELONG(390, 230));
  EXPECT_EQ(about.style.weight, 750);
  EXPECT_TRUE(about.style.italic);
  EXPECT_EQ(about.align, alLeft);

  // A missing section, or no file, gives every default.
  const InfTextLook copyright = ReadInfTextLook(inf, "Copyright");
  EXPECT_EQ(copyright.position, MAKELONG(0, 100));
  EXPECT_EQ(copyright.colour, RGB(200, 200, 64));
  EXPECT_EQ(copyright.height, 18);
  EXPECT_EQ(copyright.style.weight, 200);
  const InfTextLook plain = ReadInfTextLook("", "About");
  EXPECT_EQ(plain.position, MAKELONG(400, 200));
  EXPECT_EQ(plain.colour, RGB(0, 0, 0));
  EXPECT_EQ(plain.align, alLeft);
  EXPECT_EQ(plain.height, 16);
  EXPECT_EQ(plain.style.weight, 250);

  const InfButtonLook buttons = ReadInfButtonLook(inf);
  EXPECT_EQ(buttons.height, 18);
  EXPECT_TRUE(buttons.style.underline);
  EXPECT_EQ(buttons.style.weight, 500);
  EXPECT_EQ(buttons.shade, RGB(200, 200, 64));
  EXPECT_EQ(buttons.defaultSize, MAKELONG(200, 17));
  EXPECT_EQ(buttons.face, "Arial");
}

// The command lines of installed programs are written with the folder
// helpers' quoting and split by the launcher: every item comes back whole.
TEST(ButtonCommandLines, QuotedItemsSplitBack) {
  const char* items[] = {"",          "plain",        "C:\\Program Files\\Tessaly\\", "a\"b",
                         "back\\\\\"", "two  blanks", "zażółć gęślą",                    "\\\\server\\share"};
  CString line;
  std::vector<std::string> expected;
  for (const char* item : items) {
    EXPECT_EQ(Strings(process::SplitCommandLine(CFolder::Quote(item).str())), std::vector<std::string>{item}) << item;
    line += CFolder::Quote(item) + " ";
    expected.emplace_back(item);
  }
  EXPECT_EQ(Strings(process::SplitCommandLine(line.str())), expected);
}

TEST(ButtonDialogPictures, ByDistributor) {
  const std::pair<int, UINT> cases[] = {{0, 7000}, {1, 7003}, {2, 7002}, {3, 7001}, {4, 0}, {-1, 0}};
  for (const auto& [oem, id] : cases) EXPECT_EQ(CButtonDialog::BitmapIdOf(oem), id) << oem;
}

// ------------------------------------------------------------ dispatch

int g_handlerResult = 0;
std::vector<std::pair<std::string, std::string>> g_handlerCalls;

int RecordingHandler(const char* command, const char* arguments) {
  g_handlerCalls.emplace_back(command, arguments);
  return g_handlerResult;
}

class ButtonDispatch : public ButtonCommands {
 protected:
  void SetUp() override {
    ButtonCommands::SetUp();
    Write(Autorun("Start.INI"), "[Title]\nText=Start\n");
    m_inf = Autorun("Prog.INI");
    Write(m_inf,
          "[Button1]\nCmnd=esc\n"
          "[Button2]\nCmnd=$ombrix:NEWMILL\nArgs=metric\n"
          "[Button3]\nText=Otwórz\nCmnd=$OMBRIX:OPEN\n"
          "[Button4]\nCmnd=Exit\n"
          "[Button5]\nCmnd=$SHELLEXECUTE\nArgs=Help\\Manual.pdf\n"
          "[Button6]\nCmnd=Sub\\tool.exe\nArgs=not passed\n"
          "[Button7]\nCmnd=viewer.exe\nArgs=read me.txt\n"
          "[Button8]\nCmnd=Explorer.exe\nArgs=$ROOTDIR\n"
          "[Button9]\nCmnd=Cmd.exe\nArgs=Samples\n"
          "[Button10]\nText=Web\nCmnd=$URL\nArgs=https://example.com/?a=1&b=2 x\n");
    g_handlerCalls.clear();
    g_handlerResult = 0;
  }

  std::unique_ptr<fennic_test::CTestStartDlg> MakeStart(bool withHandler) {
    auto dlg = std::make_unique<fennic_test::CTestStartDlg>();
    if (withHandler) dlg->SetExternalButtonCmnd(reinterpret_cast<void*>(&RecordingHandler));
    dlg->SetStrIniFile(m_inf);
    dlg->SetAppName("Milling && Turning");
    EXPECT_TRUE(dlg->Create(IDD_START_DIALOG));
    m_messages.Clear();
    return dlg;
  }

  CString m_inf;
};

TEST_F(ButtonDispatch, CommandsThatEndTheDialog) {
  auto dlg = MakeStart(true);
  dlg->DoButtonTask(1);
  EXPECT_EQ(dlg->GetModalResult(), IDCANCEL);

  // The exit command reaches the main window once the events run.
  fennic_test::CExitRecorder main;
  ASSERT_TRUE(main.CreateEx(0, "main", WS_POPUP, 0, 0, 10, 10, nullptr));
  AfxSetMainWnd(&main);
  dlg = MakeStart(true);
  dlg->DoButtonTask(4);
  EXPECT_EQ(dlg->GetModalResult(), IDCANCEL);
  EXPECT_EQ(main.m_exits, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(main.m_exits, 1);
  AfxSetMainWnd(nullptr);

  // The handler gets the whole command and the arguments; 1 ends with OK,
  // anything else leaves the dialog open.
  dlg = MakeStart(true);
  g_handlerResult = 2;
  dlg->DoButtonTask(2);
  EXPECT_EQ(dlg->GetModalResult(), -1);
  g_handlerResult = 1;
  dlg->DoButtonTask(2);
  EXPECT_EQ(dlg->GetModalResult(), IDOK);
  const std::vector<std::pair<std::string, std::string>> calls = {{"$ombrix:NEWMILL", "metric"},
                                                                  {"$ombrix:NEWMILL", "metric"}};
  EXPECT_EQ(g_handlerCalls, calls);
  dlg = MakeStart(true);
  dlg->DoButtonTask(3);
  EXPECT_EQ(g_handlerCalls.back(), (std::pair<std::string, std::string>{"$OMBRIX:OPEN", ""}));
  EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ButtonDispatch, ProgramCommandWithoutHandlerAndMissingButtons) {
  auto dlg = MakeStart(false);
  dlg->DoButtonTask(3);
  dlg->DoButtonTask(11);
  dlg->DoButtonTask(0);
  EXPECT_EQ(dlg->GetModalResult(), -1);
  const std::vector<std::pair<std::string, UINT>> expected = {
      {"The \"Otwórz\"\n\nCannot find the command \"$OMBRIX:OPEN\"\nwith no arguments", MB_ICONEXCLAMATION}};
  EXPECT_EQ(Messages(), expected);
}

TEST_F(ButtonDispatch, LaunchesWithArgumentVectors) {
  ASSERT_TRUE(folders::CreateFolderPath(Program("Samples")));
  ASSERT_TRUE(folders::CreateFolderPath(Program("Help")));
  Write(Program("Help/Manual.pdf"), "%PDF");
  ::unlink(Program("Sub/tool.exe").c_str());
  LinkSelf(Program("Sub/tool.exe"));
  SetProgram(process::kOpenerName, CString::Formatted("\"%s\"", SelfPath().c_str()));
  SetProgram("Cmd.exe", CString::Formatted("\"%s\"", SelfPath().c_str()));
  auto dlg = MakeStart(true);

  const std::string folder = m_install.str();
  struct Case {
    int button;
    std::string workingFolder;  // empty: not checked
    std::vector<std::string> args;
  };
  const Case cases[] = {
      // A document of the program folder goes to the desktop's opener.
      {5, "", {folder + "/Help/Manual.pdf"}},
      // A local program runs in its own folder without the Args.
      {6, folder + "/Sub", {}},
      // An installed program gets the expanded Args as one argument.
      {7, "", {folder + "/read me.txt"}},
      {8, "", {folder + "/"}},
      {9, folder + "/Samples", {}},
      // A web address goes to the opener unchanged, as one argument.
      {10, "", {"https://example.com/?a=1&b=2 x"}},
  };
  for (const Case& c : cases) {
    ForgetChild();
    dlg->DoButtonTask(c.button);
    const std::vector<std::string> report = ChildReport();
    ASSERT_FALSE(report.empty()) << c.button;
    if (!c.workingFolder.empty()) {
      EXPECT_EQ(report[0], c.workingFolder) << c.button;
    }
    EXPECT_EQ(std::vector<std::string>(report.begin() + 1, report.end()), c.args) << c.button;
  }
  EXPECT_EQ(dlg->GetModalResult(), -1);
  EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(ButtonDispatch, LaunchFailures) {
  Write(m_inf, "[Button1]\nCmnd=$SHELLEXECUTE\nArgs=Help\\Missing.pdf\n[Button2]\nCmnd=$URL\nArgs=https://example.com\n");
  auto dlg = MakeStart(true);
  dlg->DoButtonTask(1);
  // No opener anywhere: the system's reason, then the browser advice.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  CTempFolder empty("nopath");
  ::setenv("PATH", empty.GetPath().c_str(), 1);
  dlg->DoButtonTask(2);
  EXPECT_FALSE(dlg->ShellEx(static_cast<CButtonDialog::eCommand>(6), "x", nullptr, nullptr, true));
  ::setenv("PATH", path.c_str(), 1);
  const std::vector<std::pair<std::string, UINT>> messages = Messages();
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], (std::pair<std::string, UINT>{"Cannot find \"" + m_install.str() + "/Help/Missing.pdf\"",
                                                       MB_ICONERROR}));
  EXPECT_EQ(messages[1], (std::pair<std::string, UINT>{process::ErrorText(ENOENT).str(), MB_ICONINFORMATION}));
  EXPECT_EQ(messages[2].first.substr(0, 34), "Visit the \"Control Panel\" and make");
  EXPECT_EQ(messages[2].second, MB_ICONINFORMATION);
  EXPECT_EQ(messages[3], (std::pair<std::string, UINT>{"Error: Cannot determine what command to use", MB_ICONEXCLAMATION}));
  EXPECT_EQ(dlg->GetModalResult(), -1);
}

}  // namespace
