// The job dialogs in windows, shown by the edit host and worked by control
// id: the turning billet from a profile, the display options' refusal and
// tool-drawing radios, and pictures of the billet, simulation, DXF and
// Yes / No / Yes to all dialogs for a look.
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>

#include <cstdlib>
#include <string>

#include <vector>

#include "DialogsTestSupport.h"
#include "FormWindowSupport.h"
#include "core/MessageService.h"
#include "dialogs/DialogHost.h"
#include "forms/DrawingCopy.h"
#include "forms/JobForms.h"
#include "gui/QtEventPump.h"
#include "model/UnitFormat.h"
#include "ncops/NcToolOps.h"
#include "quadrel/C3dRect.h"
#include "testing/NcTestDocument.h"

namespace {

using namespace formwindow;

// One profile spanning Z 0 to 100 at radii 5 to 20, clearance 2.
class BilletDocument : public NcTestDocument, public CNcToolDocument {
 public:
  int GetMachineKind() const override { return 2; }
  void SetUnits(int) override {}
  // Finds nothing, so the profile's size can reach the billet dialog only through
  // GetGeometryExtent.
  const CGeometry* FindGeometry(const char*, int) override { return nullptr; }
  void GetGeometryNames(int typeMask, std::vector<CString>& names) override {
    // Cleared first, so a mask without profiles yields an empty list and not the caller's old
    // names.
    names.clear();
    if (typeMask & kJobProfiles) names.push_back("Wałek");
  }
  bool GetGeometryExtent(const char* name, int typeMask, C3dRect& extent) override {
    // Both the mask and the name must match; otherwise extent is left as the caller passed it.
    if (!(typeMask & kJobProfiles) || CString(name) != "Wałek") return false;
    // The first coordinate runs along the turning axis, 0 to 100, and the second holds the radius,
    // 5 to 20.
    extent = C3dRect(C3dPoint(0, 5, 0), C3dPoint(100, 20, 0));
    return true;
  }
  double GetClearanceDistance() const override { return 2; }
  CString GetDocumentTitle() const override { return "Wałek.cnc"; }
};

// Fixture with the edit host, metric units and a headless message service that records message ids
// instead of waiting for an answer. Window steps go to WhenShown before RunNcDialog starts the
// modal dialog.
class JobDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCamDialogs();
    SetUnitSettings(1.0, true, kUnitsMillimetres, 3, "mm", 3, "deg", 4, "mm/obr", 3, "mm/min", 0, "obr/min", 3, "m/min");
  }
  void TearDown() override { ResetUnitSettings(); }
  COmbrixDialogHost m_host;
  CScopedNcEditHost m_scope{m_host};
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scopedMessages{m_messages};
};

// Choosing the profile has to fill the billet's sizes from its extent and the document's clearance
// of 2; two are read in the window and two from the fields after OK.
TEST_F(JobDialogsTest, TurningBilletTakesTheProfile) {
  BilletDocument doc;
  CBilletDlgFields fields;
  fields.nMode = 1;
  fields.bExpressions = 1;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Wymiary półfabrykatu : Using variables");
    EXPECT_FALSE(Control(window, 1042)->isEnabled());
    auto* combo = qobject_cast<QComboBox*>(Control(window, 1035));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 1);
    combo->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the signal is sent by hand to reach the code
    // that reacts to a choice.
    emit combo->activated(0);  // the user's choice
    // The outer diameter is twice the largest radius plus clearance, 2 * (20 + 2) = 44, and the
    // length has clearance at both ends, 100 + 2 * 2 = 104.
    EXPECT_EQ(Text(window, 1042), "44.0 mm");
    EXPECT_EQ(Text(window, 1053), "104.0 mm");
    Grab(window, "billet.png");
    Click(window, IDOK);
  });
  ASSERT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_OK);
  EXPECT_EQ(fields.strProfile, "Wałek");
  // The bore goes the other way, with clearance taken off the smallest radius: 2 * (5 - 2) = 6.
  // The Z position is the profile's end plus clearance, 100 + 2 = 102.
  EXPECT_DOUBLE_EQ(fields.exprBore.GetValue(), 6);
  EXPECT_DOUBLE_EQ(fields.exprZPosition.GetValue(), 102);
}

// Starts with both planes off, which OK must refuse with a message, then turns one on and accepts.
TEST_F(JobDialogsTest, DisplayOptionsRefuseNoPlaneAndSwitchTheToolBits) {
  CDisplayDlgFields fields;
  fields.bWorkSurface = 0;
  fields.bDepthPlane = 0;
  WhenShown([] {
    QWidget* window = QApplication::activeModalWidget();
    ASSERT_NE(window, nullptr);
    Click(window, 1083);
    Grab(window, "display-options.png");
    Click(window, IDOK);  // refused: the dialog stays
    EXPECT_EQ(QApplication::activeModalWidget(), window);
    // Switches the depth plane on, which lifts the refusal, so the next OK ends the dialog.
    Click(window, 1027);
    Click(window, IDOK);
  });
  ASSERT_EQ(RunNcDialog(nullptr, fields), NC_DIALOG_OK);
  // The whole list is compared, so the refused OK must report exactly once and the accepted one
  // not at all.
  EXPECT_EQ(m_messages.Ids(), std::vector<UINT>{IDS_DISPLAY_NO_PLANE});
  EXPECT_EQ(fields.dwFlags, DWORD{kDrawToolEnvelope});
  EXPECT_EQ(fields.bDepthPlane, 1);
}

TEST_F(JobDialogsTest, PicturesOfTheOptionsAndTheQuestion) {
  BilletDocument doc;
  CSimulationDlgFields simulation;
  simulation.strSimulator = "Mill";
  CDxfOptionDlgFields dxf;
  dxf.bLayerOnly = 1;
  dxf.nMethod = 1;
  dxf.nUnits = 0;
  dxf.nImportAs = 0;
  CYesNoAllDlgFields question;
  question.strMessage = "Usunąć zaznaczone operacje (3)?";
  // Each row pairs a fields object with the control that closes its dialog and the result expected
  // from that. The pointers refer to the locals above, which outlive the loop.
  struct Case {
    CNcDialogFields* fields;
    const char* picture;
    int close;
    int result;
  };
  const Case cases[] = {{&simulation, "simulation.png", IDCANCEL, NC_DIALOG_CANCEL},
                        {&dxf, "dxf-options.png", IDOK, NC_DIALOG_OK},
                        {&question, "yes-no-all.png", 1016, ID_YES_TO_ALL}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    // Capturing c by reference works because RunNcDialog runs the dialog within the same pass of
    // the loop.
    WhenShown([&c] {
      QWidget* window = QApplication::activeModalWidget();
      ASSERT_NE(window, nullptr);
      if (c.fields->nDialogId == IDD_YES_NO_ALL) {
        auto* icon = qobject_cast<QAbstractButton*>(Control(window, IDI_QUESTION));
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(icon->icon().isNull());
      }
      Grab(window, c.picture);
      if (c.close == IDCANCEL) {
        // Cancel is sent as a command to the window itself, so no visible button with that id is
        // needed, whereas Click would look for one.
        CWnd::FromWidget(window)->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
      } else {
        Click(window, c.close);
      }
    });
    EXPECT_EQ(RunNcDialog(&doc, *c.fields), c.result);
  }
}

// Copies a drawing with a picture hook installed and reads the desktop clipboard back: the
// metafile bytes and the PNG must arrive unchanged, and the picture also as an image.
TEST_F(JobDialogsTest, DrawingCopyPutsTheMetafileAndItsPictureOnTheDesktop) {
  const char* root = std::getenv("TEST_TMPDIR");
  // Falls back to /tmp when TEST_TMPDIR is not set.
  const std::string folder = std::string(root ? root : "/tmp") + "/job-dialogs-clipboard";
  QDir().mkpath(QString::fromStdString(folder));
  CClipboard::SetFolder(folder.c_str());
  CQtClipboardPictureHook desktop;
  CClipboard::SetPictureHook(&desktop);
  // A real PNG is encoded because the copy is also expected as a decoded 16 by 8 image; the
  // metafile is only compared byte for byte, so any text will do.
  QImage picture(16, 8, QImage::Format_ARGB32);
  picture.fill(Qt::red);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");

  // The length is passed explicitly because PNG data contains zero bytes, which would cut a plain
  // C string short.
  EXPECT_TRUE(CopyDrawingToClipboard("EMF-bytes", std::string_view(png.constData(), static_cast<size_t>(png.size()))));
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->data("image/emf"), QByteArray("EMF-bytes"));
  EXPECT_EQ(data->data("image/png"), png);
  ASSERT_TRUE(data->hasImage());
  EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), QSize(16, 8));

  // The hook is a local object, so the clipboard must let go of its address before the test
  // returns.
  CClipboard::SetPictureHook(nullptr);
  CClipboard::SetFolder(nullptr);
}

}  // namespace
