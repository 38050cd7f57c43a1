// The bitmap export: each depth choice captures with its bits and
// compression and the written file loads back at that depth; a typed name
// survives a depth change; a failed write (no such folder, a full disk)
// shows the error, keeps the dialog open and the old file as it was, and a
// confirmed overwrite replaces the file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QWidget>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/MessageService.h"
#include "core/TempFile.h"
#include "dialogs/ExportBmpDlg.h"
#include "dialogs/WindowBitmap.h"
#include "DialogsTestSupport.h"

namespace {

std::vector<char> ReadAll(const CString& path) {
  std::ifstream in(path.GetString(), std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

// The dialog under way, once its loop is up.
void OnExportDialog(std::function<void(CExportBmpDlg&)> action) {
  WhenShown([action] {
    auto* dialog = dynamic_cast<CExportBmpDlg*>(CWnd::FromWidget(QApplication::activeModalWidget()));
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
}

void Click(CDialog& dialog, UINT id) { dialog.SendMessage(WM_COMMAND, (static_cast<WPARAM>(BN_CLICKED) << 16) | id, 0); }

class ExportBmpTest : public ::testing::Test {
 protected:
  ExportBmpTest() : messages(messageService) {
    EXPECT_TRUE(source.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr));
    QWidget* widget = source.GetSafeHwnd();
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    widget->setPalette(palette);
  }
  ~ExportBmpTest() override { source.DestroyWindow(); }

  CTempFolder folder{"export-bmp"};
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  CWnd source;
};

}  // namespace

TEST_F(ExportBmpTest, EachDepthIsWrittenAndReadsBack) {
  struct Case {
    UINT button;
    int bits;
    DWORD compression;
    uint32_t centre;
  };
  const Case cases[] = {
      {CExportBmpDlg::IDC_MONOCHROME, 1, kDibRgb, 0xFF000000},   {CExportBmpDlg::IDC_EGA, 4, kDibRle4, 0xFFFF0000},
      {CExportBmpDlg::IDC_VGA, 8, kDibRle8, 0xFFFF0000},         {CExportBmpDlg::IDC_HICOLOR, 16, kDibRgb, 0xFFFF0000},
      {CExportBmpDlg::IDC_TRUECOLOR24, 24, kDibRgb, 0xFFFF0000}, {CExportBmpDlg::IDC_TRUECOLOR32, 32, kDibRgb, 0xFFFF0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CExportBmpDlg dialog;
    dialog.m_pSource = &source;
    dialog.m_strFileName = folder.Child(CString::Formatted("export%u.bmp", c.button));
    OnExportDialog([&](CExportBmpDlg& d) {
      EXPECT_EQ(d.GetCaptureMode(), 8);  // TrueColor 24 bit to start with
      Click(d, c.button);
      Click(d, IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    CDib dib;
    ASSERT_TRUE(dib.LoadFile(dialog.m_strFileName));
    EXPECT_EQ(dib.GetBitCount(), c.bits);
    EXPECT_EQ(dib.GetCompression(), c.compression);
    EXPECT_EQ(dib.GetWidth(), 120);
    EXPECT_EQ(dib.GetHeight(), 80);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(dib.Decode(pixels));
    EXPECT_EQ(pixels[40 * 120 + 60], c.centre);
  }
  // Mode 7 has no format: nothing is captured.
  CDib none;
  EXPECT_FALSE(CaptureWindowDib(&source, 7, none));
  EXPECT_TRUE(none.IsEmpty());
}

TEST_F(ExportBmpTest, TypedNameSurvivesADepthChange) {
  CExportBmpDlg dialog;
  dialog.m_pSource = &source;
  const CString typed = folder.Child("typed.bmp");
  OnExportDialog([&](CExportBmpDlg& d) {
    d.SetItemText(CExportBmpDlg::IDC_FILE_NAME, typed);
    Click(d, CExportBmpDlg::IDC_VGA);
    EXPECT_EQ(d.GetItemText(CExportBmpDlg::IDC_FILE_NAME), typed);
    EXPECT_EQ(d.GetCaptureMode(), 5);
    EXPECT_EQ(d.GetPreview().GetBitCount(), 8);
    Click(d, IDOK);
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(dialog.m_strFileName, typed);
  EXPECT_TRUE(QFile::exists(QString::fromUtf8(typed.GetString())));
}

TEST_F(ExportBmpTest, FailedWriteStaysOpenAndKeepsTheOldFile) {
  const CString target = folder.Child("old.bmp");
  std::ofstream(target.GetString()) << "old content";
  const std::vector<char> old = ReadAll(target);

  // A full disk: the write fails, the message names the file, the dialog
  // stays open and the old file is untouched.
  CExportBmpDlg full;
  full.m_pSource = &source;
  full.m_strFileName = target;
  bool stayedOpen = false;
  OnExportDialog([&](CExportBmpDlg& d) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    Click(d, IDOK);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    stayedOpen = d.IsWindowVisible();
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(full.DoModal(), IDCANCEL);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messageService.Calls().size(), 1u);
  EXPECT_NE(messageService.Calls()[0].text.Find("old.bmp"), -1);
  EXPECT_EQ(ReadAll(target), old);

  // No such folder: the same.
  CExportBmpDlg missing;
  missing.m_pSource = &source;
  missing.m_strFileName = folder.Child("missing/x.bmp");
  OnExportDialog([&](CExportBmpDlg& d) {
    Click(d, IDOK);
    Click(d, IDCANCEL);
  });
  EXPECT_EQ(missing.DoModal(), IDCANCEL);
  EXPECT_EQ(messageService.Calls().size(), 2u);

  // A confirmed overwrite replaces the file, and nothing else is left.
  CExportBmpDlg replace;
  replace.m_pSource = &source;
  replace.m_strFileName = target;
  OnExportDialog([&](CExportBmpDlg& d) { Click(d, IDOK); });
  ASSERT_EQ(replace.DoModal(), IDOK);
  CDib dib;
  EXPECT_TRUE(dib.LoadFile(target));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.GetPath().GetString()), {}), 1);
}
