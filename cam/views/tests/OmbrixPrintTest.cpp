// Printing from the graphics view: the option word a run starts with and
// how the dialog offers it, the geometry page printed into a PDF (one page,
// the document's data in the band at the top, the drawing inside its area),
// margins that leave no drawing area, a cancelled dialog and the NC program
// choice that prints nothing here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTimer>

#include <cstdlib>
#include <functional>

#include "camapp/OmbrixApp.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "testing/PdfText.h"
#include "gui/Dialog.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "toolpath/Geometry.h"
#include "views/OmbrixPrint.h"
#include "views/OmbrixView.h"

namespace {

// Runs the action on the modal dialog once it is up.
void OnDialog(std::function<void(CDialog&)> action) {
  QTimer::singleShot(0, [action] {
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromWidget(QApplication::activeModalWidget()));
    ASSERT_NE(dialog, nullptr);
    action(*dialog);
  });
}

// The first page at 50 dots per inch.
QImage PdfPicture(const CString& path, const CString& folder) {
  QProcess pdftoppm;
  const QString prefix = QString::fromUtf8(folder.GetString()) + "/page";
  pdftoppm.start("pdftoppm", {"-r", "50", "-png", "-singlefile", QString::fromUtf8(path.GetString()), prefix});
  EXPECT_TRUE(pdftoppm.waitForFinished(20000));
  QImage picture(prefix + ".png");
#ifdef TESSALY_SCREENSHOTS
  QDir().mkpath(TESSALY_SCREENSHOTS);
  picture.save(QString(TESSALY_SCREENSHOTS) + "/cam_print_geometry_page.png");
#endif
  return picture;
}

// A program step, so that the program has an operation.
class StepOp : public CNC_Data {
 public:
  int GetType() const override { return NCT_Goto; }
  void Execute(CNcDocument*) override {}
  void GetOpName(CString& name) override { name = "Step"; }
};

// The document's other views: the hints with a margin rectangle.
class HintLog : public CView {
 public:
  std::vector<std::pair<LPARAM, RECT>> hints;
  void OnUpdate(CView*, LPARAM hint, CObject* pHint) override {
    if (auto* margins = dynamic_cast<CPrintMarginsHint*>(pHint)) hints.emplace_back(hint, margins->m_rect);
  }
};

class OmbrixPrintTest : public ::testing::Test {
 protected:
  OmbrixPrintTest() : folder("cam-print"), messages(messageService), previousShell(SetOmbrixShell(&shell)) {
    SetSettingsFolder(folder.GetPath());
    app.SetRegistryKey("Corvane Tessaly");
    app.SetProfileName("CAM");
    doc.SetMachineType(1);
    doc.SetTitle("Wspornik 17");
    doc.m_strDescription = "Wspornik silnika";
    doc.m_strPartNumber = "WS-0417";
    doc.m_nProgramNumber = 4711;
    doc.m_strProgrammer = "J. Nowak";
    doc.m_strCompany = "Kuźnia Tessaly";
    view.SetDocument(&doc);
  }
  ~OmbrixPrintTest() override {
    view.SetDocument(nullptr);
    if (view.IsWindow()) view.DestroyWindow();
    SetOmbrixShell(previousShell);
    SetSettingsFolder(nullptr);
  }
  void Open() {
    ASSERT_TRUE(view.CreateEx(0, "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr));
    view.OnInitialUpdate();
  }
  CGeometry* AddBox(const char* name, double x0, double y0, double x1, double y1) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = CGeometry::kProfile;
    g->m_nFlags |= 1;
    const C3dPoint p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(p[i], p[i + 1]));
    doc.AddGeometry(g);
    return g;
  }
  // Prints through the dialog, which the action fills in before OK.
  BOOL PrintWith(std::function<void(CDialog&)> fill) {
    OnDialog([fill](CDialog& dialog) {
      fill(dialog);
      dialog.SendMessage(WM_COMMAND, IDOK, 0);
    });
    return view.OnFilePrintCommand(COmbrixView::ID_FILE_PRINT);
  }

  CTempFolder folder;
  CHeadlessMessageService messageService;
  CScopedMessageService messages;
  COmbrixApp app;
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
  COmbrixView view;
};

}  // namespace

TEST(PrintOptions, StartWordAndTheDialogsFirstShow) {
  using namespace printopt;
  struct Case {
    const char* what;
    bool operations, preview;
    int shown, geometries;
    bool zoomed;
    UINT expect;
  };
  const Case cases[] = {
      {"empty program, nothing hidden", false, false, 2, 2, false, kDataPage | kFullWindow},
      {"operations", true, false, 2, 2, false, kDataPage | kFullWindow | kToolpaths | kToolFile | kSummary},
      {"operations in preview", true, true, 2, 2, false, kDataPage | kFullWindow},
      {"some hidden", false, false, 1, 2, true, kDataPage | kVisibleOnly},
      {"all hidden, zoomed", false, false, 0, 2, true, kDataPage | kCurrentWindow},
      {"user zoomed", false, false, 3, 3, true, kDataPage | kCurrentWindow},
  };
  for (const Case& c : cases) EXPECT_EQ(StartOptions(c.operations, c.preview, c.shown, c.geometries, c.zoomed), c.expect) << c.what;

  // An empty program with nothing hidden: only the full window and the NC
  // program stay offered.
  const auto [options, enabled] = FirstShow(kDataPage | kFullWindow);
  EXPECT_EQ(options, kDataPage | kFullWindow);
  for (const auto& [id, on] : enabled)
    EXPECT_EQ(on, id == CPrintDialogXP::IDC_FULL_WINDOW || id == CPrintDialogXP::IDC_NC_PROGRAM) << id;
  // With operations and hidden geometry, toolpaths, tool file and summary
  // are offered but start cleared.
  const auto [withOps, enabledOps] = FirstShow(kDataPage | kVisibleOnly | kToolpaths | kToolFile | kSummary);
  EXPECT_EQ(withOps, kDataPage | kVisibleOnly);
  for (const auto& [id, on] : enabledOps) EXPECT_EQ(on, id != CPrintDialogXP::IDC_CURRENT_WINDOW) << id;

  EXPECT_EQ(Choose(kDataPage | kFullWindow | kToolpaths, kSummary), kDataPage | kSummary | kToolpaths);
  EXPECT_EQ(Choose(kDataPage | kFullWindow | kToolpaths, kToolpaths), kDataPage | kFullWindow);
}

TEST(PrintOptions, GeometryAreaIsThePageLessMarginsAndBands) {
  COmbrixPrintRecord record;
  record.m_dLeft = 25.4, record.m_dRight = 12.7, record.m_dTop = 12.7, record.m_dBottom = 12.7;
  // A4 at 300 dots per inch: 2480 x 3508 pixels.
  const RECT area = GeometryArea(record, 2480, 3508, 300, 300);
  EXPECT_EQ(area.left, 2540);
  EXPECT_EQ(area.top, 1270 + 6500);
  EXPECT_NEAR(area.right, 21000 - 1270, 5);
  EXPECT_NEAR(area.bottom, 29700 - 1270 - 500, 5);
  const RECT margins = MarginsToDevice(25.4, 12.7, 12.7, 12.7, 300, 300);
  EXPECT_EQ(margins.left, 300);
  EXPECT_EQ(margins.top, 150);
  EXPECT_EQ(margins.right, 150);
  EXPECT_EQ(margins.bottom, 150);
}

TEST_F(OmbrixPrintTest, GeometryPagePrintsTheDataBlockAndTheDrawingInsideItsArea) {
  AddBox("A", 0, 0, 120, 60);
  AddBox("B", 20, 10, 50, 40);
  Open();
  const CString pdf = folder.Child("page.pdf");
  view.SetPrintFile(pdf);
  BOOL bEnabledOps[2] = {FALSE, FALSE};
  ASSERT_TRUE(PrintWith([&](CDialog& dialog) {
    bEnabledOps[0] = dialog.IsItemEnabled(CPrintDialogXP::IDC_FULL_WINDOW) ? TRUE : FALSE;
    bEnabledOps[1] = dialog.IsItemEnabled(CPrintDialogXP::IDC_TOOL_FILE) ? TRUE : FALSE;
    EXPECT_EQ(dialog.GetItemCheck(CPrintDialogXP::IDC_FULL_WINDOW), 1);
  })) << view.GetPrintError().GetString();
  EXPECT_TRUE(bEnabledOps[0]);
  EXPECT_FALSE(bEnabledOps[1]);  // an empty program has no tool file to print

  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  for (const char* text : {"Description", "Wspornik silnika", "Part number", "WS-0417", "Program number", "4711",
                           "Programmed by", "J. Nowak", "Company", "Kuźnia Tessaly", "Date created", "Notes"})
    EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;

  // The margins were stored back in hundredths of a millimetre.
  EXPECT_EQ(app.GetProfileInt("Margins", "Left", 0), 2540);

  // A4 at 50 dots per inch: the table lies in the band, the drawing below
  // it, everything inside the margins.
  const QImage page = PdfPicture(pdf, folder.GetPath());
  ASSERT_FALSE(page.isNull());
  const double px = 50 / 25.4;
  const int bandBottom = static_cast<int>((12.7 + 65) * px);
  int top = page.height(), bottom = -1, left = page.width(), right = -1, below = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) {
      if (QColor(page.pixel(x, y)).lightness() > 235) continue;
      top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
      below += y > bandBottom + 2 ? 1 : 0;
    }
  EXPECT_GE(left, static_cast<int>(25.4 * px) - 1);
  EXPECT_GE(top, static_cast<int>(12.7 * px) - 1);
  EXPECT_LE(right, static_cast<int>((210 - 12.7) * px) + 1);
  EXPECT_LE(bottom, static_cast<int>((297 - 12.7 - 5) * px) + 1);
  EXPECT_GT(below, 100);  // the drawing
}

TEST_F(OmbrixPrintTest, MarginsLeavingNoAreaPrintTheDataBlockAlone) {
  AddBox("A", 0, 0, 100, 50);
  app.SetMargins(25.4, 12.7, 240, 12.7);
  Open();
  const CString pdf = folder.Child("band.pdf");
  view.SetPrintFile(pdf);
  ASSERT_TRUE(PrintWith([](CDialog&) {}));
  const QStringList pages = PdfPages(pdf);
  ASSERT_EQ(pages.size(), 1);
  EXPECT_TRUE(pages[0].contains("WS-0417"));
}

TEST_F(OmbrixPrintTest, CancelAndTheNcProgramChoicePrintNothing) {
  AddBox("A", 0, 0, 100, 50);
  Open();
  const CString pdf = folder.Child("none.pdf");
  view.SetPrintFile(pdf);
  OnDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDCANCEL, 0); });
  EXPECT_FALSE(view.OnFilePrintCommand(COmbrixView::ID_FILE_PRINT));
  EXPECT_FALSE(PrintWith([](CDialog& dialog) {
    dialog.SendMessage(WM_COMMAND, (static_cast<WPARAM>(BN_CLICKED) << 16) | CPrintDialogXP::IDC_NC_PROGRAM, 0);
  }));
  EXPECT_FALSE(QFile::exists(QString::fromUtf8(pdf.GetString())));
  EXPECT_TRUE(view.GetPrintError().IsEmpty());
}

TEST_F(OmbrixPrintTest, ToolFileAndSummaryGoToTheOtherViewsWithTheMargins) {
  AddBox("A", 0, 0, 100, 50);
  doc.m_ProgramList.AddTail(new StepOp);
  HintLog log;
  doc.AddView(&log);
  Open();
  const CString pdf = folder.Child("lists.pdf");
  view.SetPrintFile(pdf);
  struct Case {
    UINT button;
    LPARAM hint;
  };
  for (const Case& c : {Case{CPrintDialogXP::IDC_TOOL_FILE, 31}, Case{CPrintDialogXP::IDC_SUMMARY, 32}}) {
    log.hints.clear();
    PrintWith([&](CDialog& dialog) {
      // Offered, but not chosen to start with.
      EXPECT_TRUE(dialog.IsItemEnabled(static_cast<int>(c.button)));
      EXPECT_TRUE(dialog.IsItemEnabled(CPrintDialogXP::IDC_TOOLPATHS));
      EXPECT_EQ(dialog.GetItemCheck(CPrintDialogXP::IDC_TOOLPATHS), 0);
      dialog.SendMessage(WM_COMMAND, (static_cast<WPARAM>(BN_CLICKED) << 16) | c.button, 0);
    });
    ASSERT_EQ(log.hints.size(), 1u) << c.hint;
    EXPECT_EQ(log.hints[0].first, c.hint);
    // 25.4 mm left, 12.7 mm elsewhere at 300 dots per inch.
    EXPECT_EQ(log.hints[0].second.left, 300);
    EXPECT_EQ(log.hints[0].second.top, 150);
    EXPECT_EQ(log.hints[0].second.right, 150);
    EXPECT_EQ(log.hints[0].second.bottom, 150);
  }
  // This run's own document was given up: no file.
  EXPECT_FALSE(QFile::exists(QString::fromUtf8(pdf.GetString())));
  doc.RemoveView(&log);
}

TEST_F(OmbrixPrintTest, PreviewOpensItsOwnWindowAndDrawsWithoutToolpaths) {
  AddBox("A", 0, 0, 100, 50);
  doc.m_ProgramList.AddTail(new StepOp);
  Open();
  QWidget* preview = view.OnFilePrintPreview();
  ASSERT_NE(preview, nullptr);
  QApplication::processEvents();
  auto* pages = preview->findChild<QPrintPreviewWidget*>();
  ASSERT_NE(pages, nullptr);
  EXPECT_EQ(pages->pageCount(), 1);
  EXPECT_FALSE(view.GetPrintToolpaths());
  preview->close();
}

TEST_F(OmbrixPrintTest, MarginsTypedInInchesAreStoredInMillimetres) {
  AddBox("A", 0, 0, 100, 50);
  Open();
  view.SetPrintFile(folder.Child("inch.pdf"));
  SetUnitSystem(kUnitsInches, "in", "in/min");
  CString shown;
  ASSERT_TRUE(PrintWith([&](CDialog& dialog) {
    shown = dialog.GetItemText(CPrintDialogXP::IDC_LEFT);  // 25.4 mm shown as an inch
    dialog.SetItemText(CPrintDialogXP::IDC_LEFT, "0.5");
    dialog.SetItemModify(CPrintDialogXP::IDC_LEFT, true);
  }));
  ResetUnitSettings();
  EXPECT_EQ(shown.Left(1), "1");
  EXPECT_EQ(app.GetProfileInt("Margins", "Left", 0), 1270);
  EXPECT_EQ(app.GetProfileInt("Margins", "Top", 0), 1270);
}

// The printer's state, type, place and comment rows: empty for the PDF file
// and for a name the system does not know.
TEST_F(OmbrixPrintTest, PrinterDetailsAreShownForTheChosenPrinterOnly) {
  AddBox("A", 0, 0, 100, 50);
  Open();
  view.SetPrintFile(folder.Child("details.pdf"));
  std::vector<CString> rows;
  ASSERT_TRUE(PrintWith([&](CDialog& dialog) {
    const int sel = dialog.GetItemSelection(CPrintDialogXP::IDC_PRINTER);
    EXPECT_EQ(dialog.GetItemString(CPrintDialogXP::IDC_PRINTER, sel), CPrintDialogXP::kPdfEntry);
    for (UINT id : {CPrintDialogXP::IDC_STATUS, CPrintDialogXP::IDC_TYPE, CPrintDialogXP::IDC_WHERE,
                    CPrintDialogXP::IDC_COMMENT})
      rows.push_back(dialog.GetItemText(static_cast<int>(id)));
  }));
  EXPECT_EQ(rows, std::vector<CString>(4));
  const PrinterDetails none = GetPrinterDetails("Tessaly: no such printer");
  EXPECT_TRUE(none.status.IsEmpty() && none.type.IsEmpty() && none.where.IsEmpty() && none.comment.IsEmpty());
}
