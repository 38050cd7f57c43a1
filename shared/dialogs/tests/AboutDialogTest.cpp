// Checks the about box: "About.INI" buttons mapped to its four controls
// (later sections dropped, missing ones closing up, the Enable key
// ignored), its smaller command set, the missing-file message with the
// defaults that follow, the about area's look, and About running the box
// with the program's name in the title.
#include "ButtonCommandTestSupport.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

using fennic_test::CTestAboutDlg;

class AboutDialog : public fennic_test::DialogsWorld {
 protected:
  // About.INI has to be written before this call, because creation already reads it. The box is
  // created but not run modally, so a test can press buttons itself and then read the result.
  std::unique_ptr<CTestAboutDlg> Make(const char* appName = "Milling && Turning") {
    auto dlg = std::make_unique<CTestAboutDlg>();
    dlg->SetAppName(appName);
    dlg->SetAppVersion(8, "14.0.2");
    EXPECT_TRUE(dlg->Create(IDD_ABOUT_DIALOG));
    return dlg;
  }
};

TEST_F(AboutDialog, FourButtonsFromTheFile) {
  Write(Autorun("About.INI"),
        "[Button1]\nText=1\n[Button2]\nText=2\nEnable=0\n[Button3]\nText=3\n[Button4]\nText=4\n"
        "[Button5]\nText=5\n[Button6]\nText=6\n");
  auto dlg = Make();
  for (int n = 1; n <= kAboutDialogButtons; ++n) {
    EXPECT_EQ(dlg->GetButtonControl(n)->GetWindowText(), CString::Formatted("%d", n));
    EXPECT_TRUE(dlg->GetButtonControl(n)->IsWindowEnabled()) << n;
    EXPECT_TRUE(dlg->GetButtonControl(n)->IsWindowVisible()) << n;
  }
  EXPECT_EQ(dlg->GetButtonControl(5), nullptr);

  // The limit of four counts the sections found, not their numbers: [Button5] was dropped above as
  // the fifth, but here it is the second and takes control 2.
  Write(Autorun("About.INI"), "[Button2]\nText=Two\n[Button5]\nText=Five\n");
  dlg = Make();
  EXPECT_EQ(dlg->GetButtonControl(1)->GetWindowText(), "Two");
  EXPECT_EQ(dlg->GetButtonControl(2)->GetWindowText(), "Five");
  EXPECT_FALSE(dlg->GetButtonControl(3)->IsWindowVisible());
  EXPECT_FALSE(dlg->GetButtonControl(4)->IsWindowVisible());
  EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(AboutDialog, CommandsOfTheAboutBox) {
  Write(Autorun("About.INI"),
        "[Button1]\nText=Esc\nCmnd=Escape\n[Button2]\nText=Run\nCmnd=$SHELLEXECUTE\nArgs=x.pdf\n"
        "[Button3]\nCmnd=quit\n[Button4]\nCmnd=$URL\nArgs=https://example.com\n");
  auto dlg = Make();
  dlg->DoButtonTask(1);
  dlg->DoButtonTask(2);
  // -1 means the box has not ended: both commands were refused with a message and left it open.
  EXPECT_EQ(dlg->GetModalResult(), -1);
  // A refused web address: only the system's reason, no browser advice.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // With PATH naming only an empty folder no opener can be found, so the launch fails with ENOENT
  // whatever the machine has installed.
  CTempFolder empty("nopath");
  ::setenv("PATH", empty.GetPath().c_str(), 1);
  dlg->DoButtonTask(4);
  ::setenv("PATH", path.c_str(), 1);
  const std::vector<std::pair<std::string, UINT>> expected = {
      {"The \"Esc\"\n\nCannot find the command \"Escape\"\nwith no arguments", MB_ICONEXCLAMATION},
      {"The \"Run\"\n\nCannot find the command \"$SHELLEXECUTE\"\nwith x.pdf", MB_ICONEXCLAMATION},
      {process::ErrorText(ENOENT).str(), MB_ICONINFORMATION}};
  EXPECT_EQ(Messages(), expected);
  // Pressed last because "quit" ends the box, and the checks above need it still open.
  dlg->DoButtonTask(3);
  EXPECT_EQ(dlg->GetModalResult(), IDCANCEL);
}

TEST_F(AboutDialog, MissingFileGivesTheDefaults) {
  auto dlg = Make();
  // The text is compared exactly: the first line spells the file "About.ini", while the path keeps
  // "About.INI".
  const std::vector<std::pair<std::string, UINT>> expected = {
      {"The \"About.ini\" file is missing from\n\"" + m_autorun.str() +
           "/About.INI\"\nYou may need to visit the \"Control Panel\" and repair \"Tessaly V14\"",
       MB_OK}};
  EXPECT_EQ(Messages(), expected);
  EXPECT_EQ(dlg->GetTitleString(), "Corvane Tessaly V14");
  for (int n = 1; n <= kAboutDialogButtons; ++n) EXPECT_FALSE(dlg->GetButtonControl(n)->IsWindowVisible()) << n;
  // Stops the test here on null, since the next lines dereference the font.
  ASSERT_NE(dlg->GetAboutFont(), nullptr);
  EXPECT_EQ(dlg->GetAboutFont()->lfHeight, 16);
  EXPECT_EQ(dlg->GetAboutFont()->lfWeight, 250);
  EXPECT_STREQ(dlg->GetAboutFont()->lfFaceName, "Arial");
}

TEST_F(AboutDialog, AboutRunsTheBoxWithTheProgramName) {
  Write(Autorun("About.INI"), "[Title]\nText={AppName} V14\n[About]\nSize=12\nStyle=Underline\n");
  CString title;
  LOGFONT aboutFont{};
  // Queued before About() is called, because that call blocks in its modal loop. The timer fires
  // inside the loop, reads the open box and ends it; without EndDialog the call would not return.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dlg = dynamic_cast<CAboutDialog*>(CWnd::FromWidget(w));
      if (!dlg || !w->isVisible()) continue;
      title = dlg->GetTitleString();
      // Copied by value, as the box has ended by the time the expectations run.
      if (dlg->GetAboutFont()) aboutFont = *dlg->GetAboutFont();
      dlg->EndDialog(IDCANCEL);
    }
  });
  CAboutDialogEx record;
  record.SetAppName("2v && 4e Vivi Ravodoz");
  record.SetAppVersion(8, "14.0");
  record.SetSoftwareVersion(0x000E0000);
  CAboutDialogEx copy;
  // Assigned rather than copy-constructed, so the title below shows that operator= carries the
  // program name over.
  copy = record;
  copy.About();
  EXPECT_EQ(title, "2v && 4e Vivi Ravodoz V14");
  // Size=12 arrives as a positive height of 12, replacing the default of 16.
  EXPECT_EQ(aboutFont.lfHeight, 12);
  EXPECT_EQ(aboutFont.lfUnderline, 1);
}

}  // namespace
