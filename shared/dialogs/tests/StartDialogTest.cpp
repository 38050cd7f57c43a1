// Checks the start dialog: whether Start shows it (a missing INF file is
// reported with its name and folder, a folder is accepted), the button
// sections mapped to the ten controls (missing sections close up and
// hide the rest, default sizes, positions as unsigned 16-bit values, the
// caption colours and the enable rule of the recent-file button), the
// title and copyright from the common file or the program's file with the
// program's name put in, and the distributor's picture giving the size.
#include "ButtonCommandTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include "gui/ScreenDC.h"

namespace {

using fennic_test::CTestStartDlg;

// Ends the first visible start dialog once the event loop runs; records
// what its controls showed.
struct ModalProbe {
  bool found = false;
  int visibleControls = -1;

  void Arm() {
    QTimer::singleShot(0, [this] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* dlg = dynamic_cast<CStartDialog*>(CWnd::FromWidget(w));
        if (!dlg || !w->isVisible()) continue;
        found = true;
        visibleControls = 0;
        for (int n = 1; n <= kStartDialogButtons; ++n)
          if (dlg->GetButtonControl(n)->IsWindowVisible()) ++visibleControls;
        dlg->EndDialog(IDCANCEL);
        return;
      }
    });
  }
};

QRect Geometry(CWnd* control) { return control->GetSafeHwnd()->geometry(); }

class StartDialog : public fennic_test::DialogsWorld {
 protected:
  std::unique_ptr<CTestStartDlg> Make(const char* inf, const char* appName = "Milling && Turning") {
    auto dlg = std::make_unique<CTestStartDlg>();
    dlg->SetStrIniFile(inf);
    dlg->SetAppName(appName);
    EXPECT_TRUE(dlg->Create(IDD_START_DIALOG));
    return dlg;
  }
};

TEST_F(StartDialog, MissingInfFileShowsNoDialog) {
  ModalProbe probe;
  probe.Arm();
  const CString inf = Autorun("Ombrix Startup.INI");
  CStartDialogEx record;
  record.SetStrIniFile(inf);
  record.SetAppName("Milling && Turning");
  record.Start();
  QApplication::processEvents();
  EXPECT_FALSE(probe.found);
  const std::vector<std::pair<std::string, UINT>> expected = {
      {"The file \"Ombrix Startup.INI\" is missing from\n\t\"" + m_autorun.str() + "\"\nCannot display the Start dialog",
       MB_ICONEXCLAMATION}};
  EXPECT_EQ(Messages(), expected);
}

TEST_F(StartDialog, FolderPathOpensWithoutButtons) {
  Write(Autorun("Start.INI"), "[Title]\nText=T\n");
  ModalProbe probe;
  probe.Arm();
  CStartDialogEx record;
  record.SetStrIniFile(m_autorun);
  record.SetAppName("Geometry and Drawing");
  CStartDialogEx copy(record);
  copy.Start();
  EXPECT_TRUE(probe.found);
  EXPECT_EQ(probe.visibleControls, 0);
  EXPECT_TRUE(m_messages.Calls().empty());
}

TEST_F(StartDialog, ButtonSectionsMappedToControls) {
  Write(Autorun("Start.INI"), "[Title]\nText=T\n");
  const CString inf = Autorun("Prog.INI");
  Write(inf,
        "[Button]\nSize=150,20\n"
        "[Button1]\nText=Nowy program\nCmnd=$OMBRIX:NEW\n"
        "[Button3]\nText=Zakończ\nCmnd=Quit\nPosition=-5,10\nSize=90,30\nColor=RGB(255,0,0)\n");
  auto dlg = Make(inf);
  CPelmisButton* first = dlg->GetButtonControl(1);
  CPelmisButton* second = dlg->GetButtonControl(2);
  EXPECT_EQ(first->GetWindowText(), "Nowy program");
  EXPECT_EQ(Geometry(first), QRect(0, 0, 150, 20));
  EXPECT_EQ(first->GetTextColor(), RGB(0, 0, 255));
  EXPECT_TRUE(first->IsWindowEnabled());
  EXPECT_EQ(second->GetWindowText(), "Zakończ");
  EXPECT_EQ(Geometry(second), QRect(65531, 10, 90, 30));
  EXPECT_EQ(second->GetTextColor(), RGB(255, 0, 0));
  for (int n = 3; n <= kStartDialogButtons; ++n) {
    EXPECT_FALSE(dlg->GetButtonControl(n)->IsWindowVisible()) << n;
    EXPECT_FALSE(dlg->GetButtonControl(n)->IsWindowEnabled()) << n;
  }
  // Control 2 runs the command of the third section.
  dlg->DoButtonTask(2);
  EXPECT_EQ(dlg->GetModalResult(), IDCANCEL);

  // Without [Button] Size the default is 200 x 17.
  Write(inf, "[Button2]\nText=B\n");
  dlg = Make(inf);
  EXPECT_EQ(Geometry(dlg->GetButtonControl(1)), QRect(0, 0, 200, 17));
}

TEST_F(StartDialog, EnableRuleOfTheRecentFileButton) {
  Write(Autorun("Start.INI"), "[Title]\nText=T\n");
  const CString inf = Autorun("Prog.INI");
  Write(inf,
        "[Button1]\nEnable=256\n[Button2]\nEnable=0x100\nColor=RGB(1,2,3)\n[Button3]\nEnable=0\n"
        "[Button4]\nEnable=1\n[Button5]\nText=no key\n");
  auto dlg = Make(inf);
  for (int n = 1; n <= 3; ++n) {
    EXPECT_FALSE(dlg->GetButtonControl(n)->IsWindowEnabled()) << n;
    EXPECT_EQ(dlg->GetButtonControl(n)->GetTextColor(), RGB(16, 16, 16)) << n;
  }
  EXPECT_TRUE(dlg->GetButtonControl(4)->IsWindowEnabled());
  EXPECT_TRUE(dlg->GetButtonControl(5)->IsWindowEnabled());

  CAppProfile profile("Ombrix");
  ASSERT_TRUE(profile.WriteProfileString("Recent File List", "File1", "/tmp/part.cnc"));
  SetStartDialogProfile(&profile);
  dlg = Make(inf);
  SetStartDialogProfile(nullptr);
  EXPECT_TRUE(dlg->GetButtonControl(1)->IsWindowEnabled());
  EXPECT_TRUE(dlg->GetButtonControl(2)->IsWindowEnabled());
  EXPECT_EQ(dlg->GetButtonControl(2)->GetTextColor(), RGB(1, 2, 3));
  EXPECT_FALSE(dlg->GetButtonControl(3)->IsWindowEnabled());
}

TEST_F(StartDialog, TitleFromTheCommonFileWithTheProgramName) {
  const CString inf = Autorun("Velder Startup.INI");
  Write(inf, "[Title]\nText=Program file title\n");
  Write(Autorun("Start.INI"), "[Title]\nText={AppName} V14\nSize=20\nStyle=Italic,Bold\nFont=Tahoma\n");
  auto dlg = Make(inf, "Geometry and Drawing");
  EXPECT_EQ(dlg->GetTitleString(), "Geometry and Drawing V14");
  ASSERT_NE(dlg->GetTitleFont(), nullptr);
  EXPECT_EQ(dlg->GetTitleFont()->lfHeight, 20);
  EXPECT_EQ(dlg->GetTitleFont()->lfWeight, 750);
  EXPECT_EQ(dlg->GetTitleFont()->lfItalic, 1);
  EXPECT_STREQ(dlg->GetTitleFont()->lfFaceName, "Tahoma");
  ASSERT_NE(dlg->GetCopyrightFont(), nullptr);
  EXPECT_EQ(dlg->GetCopyrightFont()->lfHeight, 18);
  EXPECT_EQ(dlg->GetCopyrightFont()->lfWeight, 200);
  EXPECT_TRUE(dlg->InitTitle(CStartDialog::CommonFile()));
  EXPECT_TRUE(m_messages.Calls().empty());

  // The placeholder in lower case stays; an empty name is reported and
  // the placeholder removed.
  Write(Autorun("Start.INI"), "[Title]\nText={appname} V14 {AppName}\n");
  dlg = Make(inf, "");
  EXPECT_EQ(dlg->GetTitleString(), "{appname} V14 ");
  const std::vector<std::pair<std::string, UINT>> nameMissing = {
      {"The Application Name is missing in Norvat.dll", MB_ICONERROR}};
  EXPECT_EQ(Messages(), nameMissing);
  m_messages.Clear();

  // A common file without [Title] gives the defaults, not the program's.
  Write(Autorun("Start.INI"), "[Copyright]\nText=C\n");
  dlg = Make(inf);
  EXPECT_EQ(dlg->GetTitleString(), "Corvane Tessaly V14");
  EXPECT_EQ(dlg->GetTitleXY(), MAKELONG(0, 10));

  // Without a common file the program's file gives the title.
  ::unlink(Autorun("Start.INI").c_str());
  dlg = Make(inf);
  EXPECT_EQ(dlg->GetTitleString(), "Program file title");
  EXPECT_FALSE(dlg->InitTitle(CStartDialog::CommonFile()));
  const std::vector<std::pair<std::string, UINT>> commonMissing = {
      {"The \"Start.ini\" file is missing from\n\"" + m_autorun.str() +
           "/Start.INI\"\nYou may need to visit the \"Control Panel\" and repair \"Tessaly V14\"",
       MB_OK}};
  EXPECT_EQ(Messages(), commonMissing);
}

// "Milling && Turning" is the name with one ampersand, as on a button.
TEST_F(StartDialog, TitleDrawsADoubledAmpersandOfTheNameAsOne) {
  Write(Autorun("Start.INI"),
        "[Title]\nText={AppName} V14\nColor=RGB(255,0,255)\nPosition=20,40\nAlign=left\nSize=30\nStyle=Bold\n");
  auto dlg = Make(Autorun("Prog.INI"), "Milling && Turning");
  EXPECT_EQ(dlg->GetTitleString(), "Milling && Turning V14");
  dlg->ShowWindow(SW_SHOW);
  QApplication::processEvents();
  const QImage shot = dlg->GetSafeHwnd()->grab().toImage();
  int left = shot.width(), right = -1;
  for (int y = 40; y < 80 && y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFF00FF) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
  ASSERT_LT(left, right);

  CClientDC dc(dlg.get());
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(*dlg->GetTitleFont()));
  dc.SelectObject(&font);
  const int drawn = dc.GetTextExtent("Milling & Turning V14").cx;
  const int ampersand = dc.GetTextExtent("&").cx;
  EXPECT_GT(ampersand, 6);
  EXPECT_NEAR(right + 1 - left, drawn, ampersand / 2);
}

TEST_F(StartDialog, DistributorPictureGivesTheSize) {
  Write(Autorun("Start.INI"), "[Graphics]\nBitmap=other.bmp\n");
  auto dlg = Make(Autorun("Prog.INI"));
  RECT rc;
  dlg->GetClientRect(&rc);
  EXPECT_EQ(rc, (RECT{0, 0, 778, 495}));
  EXPECT_EQ(dlg->GetStyle(), CSkinDialog::lsResizeToBitmap);
}

}  // namespace
