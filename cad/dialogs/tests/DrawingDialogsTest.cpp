// The drawing program's layer, line and symbol dialogs in windows: the
// line-type samples, the delete dialog's refusal, the properties' boxes,
// the gallery's heading click, the symbol properties in mode 1, the swap
// wizard's pages, and a picture of each for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

#include "cadentities/VelderSymCall.h"
#include "cadentities/VelderSymbol.h"
#include "cadmodel/UnitState.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderLine.h"
#include "cadforms/UnitFields.h"
#include "cadforms/VelderDialogs.h"
#include "caddialogs/LayerDialogs.h"
#include "caddialogs/LayerGallery.h"
#include "caddialogs/SymbolDialogs.h"
#include "caddocument/VelderDoc.h"
#include "core/MessageService.h"
#include "display/CLineType.h"
#include "gui/ColorDialog.h"
#include "gui/CommonControls.h"

using namespace velder;

namespace {

// Runs once the next modal loop is up; a dialog the action left open is
// cancelled, so that a failing test cannot hang.
void WhenShown(std::function<void()> action) {
  // The zero timer fires only when an event loop runs, so this is called before DoModal. Actions
  // that capture locals by reference rely on DoModal being run in the same scope.
  QTimer::singleShot(0, [action] {
    // Remembered before the action, which may close the dialog; the QPointer turns null if the
    // widget is destroyed meanwhile.
    const QPointer<QWidget> shown = QApplication::activeModalWidget();
    action();
    // Queued only after the action returns, so a nested modal loop inside the action is not cut
    // short.
    QTimer::singleShot(0, [shown] {
      if (shown && shown->isVisible()) shown->close();
    });
  });
}

QWidget* Widget(CDialog& dlg, int id) {
  CWnd* item = dlg.GetDlgItem(id);
  return item ? item->GetSafeHwnd() : nullptr;
}

// The assertion leaves only this helper, not the calling test. Clicking a disabled button does
// nothing.
void Click(CDialog& dlg, int id) {
  auto* button = qobject_cast<QAbstractButton*>(Widget(dlg, id));
  ASSERT_NE(button, nullptr) << id;
  button->click();
}

void Type(CDialog& dlg, int id, const char* text) {
  auto* edit = qobject_cast<QLineEdit*>(Widget(dlg, id));
  ASSERT_NE(edit, nullptr) << id;
  // setText clears the modified flag, so the flag is set afterwards to make the text look typed by
  // a user.
  edit->setText(QString::fromUtf8(text));
  edit->setModified(true);
}

// Pictures go to the build tree's screenshots folder.
void Grab(QWidget* window, const char* name) {
  const QImage image = window->grab().toImage();
  EXPECT_FALSE(image.isNull());
  // mkpath also succeeds for a folder that exists, so any test may be the first to save a picture.
  QDir().mkpath(TESSALY_SCREENSHOTS);
  EXPECT_TRUE(image.save(QString(TESSALY_SCREENSHOTS) + "/" + name));
}

class DrawingDialogsTest : public ::testing::Test {
 protected:
  // OnNewDocument gives the default line types and layers the tests start from. The unit call
  // takes no document; it fixes the format that a text such as "0.25 mm" is compared with.
  DrawingDialogsTest() {
    m_messages.SetEcho(nullptr);
    m_doc.OnNewDocument();
    SetUnitSettings(1.0, 0, 3, "mm", 2, "Deg", 0, "");
  }
  CVelderLayer* Layer(const char* name) { return m_doc.FindLayer(name); }
  // Replaces the default layers by the named ones, which the document then owns. The first is
  // RGB(200, 0, 0); the next take green 120 and a blue that rises by 60, so three names end with
  // RGB(0, 120, 60) and RGB(0, 120, 120).
  void Layers(std::initializer_list<const char*> names) {
    m_doc.DeleteAllLayers();
    COLORREF colour = RGB(200, 0, 0);
    for (const char* name : names) {
      m_doc.AddLayer(new CVelderLayer(name, colour, 1, 0, 0, 0, 1, 1, 0, 0.0f));
      colour = RGB(0, 120, GetBValue(colour) + 60);
    }
    // Takes the head of the list, so at least one name must be given; the first name becomes the
    // current layer.
    m_doc.SetCurrentLayer(m_doc.m_Layers.GetHead());
  }
  // The document owns the definition and the returned pointer is only for comparing and inserting.
  // Its single line from (0, 0, 0) to (1, 0, 0) keeps it from being empty.
  CVelderSymbol* Define(const char* name) {
    auto* symbol = new CVelderSymbol(name, C3dPoint(), 1.0);
    symbol->AddEntity(new CVelderLine(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0)));
    EXPECT_TRUE(m_doc.AddSymbol(symbol));
    return symbol;
  }

  // The order matters: the scope is constructed after the service it refers to, and the document,
  // declared last, is destroyed while that service is still in place.
  CHeadlessMessageService m_messages;
  CScopedMessageService m_scope{m_messages};
  CVelderDoc m_doc;
};

// Runs along the middle row of the image: how many times the pixels turn
// from the background to ink.
int InkRuns(const QImage& image, QRgb background) {
  const int y = image.height() / 2;
  int runs = 0;
  bool ink = false;
  for (int x = 0; x < image.width(); ++x) {
    const bool now = image.pixel(x, y) != background;
    // Only the change from background to ink counts. A row of background, ink, ink, background,
    // ink gives 2, and ink in the very first column counts too because the flag starts false.
    if (now && !ink) ++runs;
    ink = now;
  }
  return runs;
}

TEST_F(DrawingDialogsTest, LineTypeSamplesShowTheirDashes) {
  CLineType* dashed = new CLineType;
  dashed->SetName("Kreska");
  // A positive length is a dash and a negative one a gap, so the pattern repeats every 5 + 2 = 7
  // units.
  const double pattern[] = {5.0, -2.0};
  dashed->SetPattern(2, pattern);
  m_doc.AddLineType(dashed, FALSE);
  // Asked of the document, since the new type is appended behind the default ones.
  const int dashedIndex = m_doc.GetLineTypeIndex(dashed);

  CLineTypeDlg dlg(&m_doc);
  dlg.m_nIndex = dashedIndex;
  int result = 0;
  WhenShown([&] {
    // The entries are drawn straight into images, so the samples can be measured without opening
    // the drop-down list. Entry 0 is solid and must cross the middle row as one unbroken run.
    const RECT rect{0, 0, 300, CLineTypeComboBox::kEntryHeight};
    QImage solid;
    QImage dashes;
    dlg.GetCombo().DrawEntry(0, ODA_DRAWENTIRE, 0, rect, solid);
    dlg.GetCombo().DrawEntry(dashedIndex, ODA_DRAWENTIRE, 0, rect, dashes);
    const QRgb white = QColor(Qt::white).rgb();
    EXPECT_EQ(InkRuns(solid, white), 1);
    // 7 world units of 0.7 mm give about 2.6 pixels a unit: a period of 7
    // units is about 18 pixels, so 296 pixels hold some 15 dashes.
    const int runs = InkRuns(dashes, white);
    // A sample drawn solid would give 1, so this band tells dashes from a line without fixing the
    // exact scale.
    EXPECT_GE(runs, 12);
    EXPECT_LE(runs, 19);
    solid.save(QString(TESSALY_SCREENSHOTS) + "/cm15-sample-solid.png");
    dashes.save(QString(TESSALY_SCREENSHOTS) + "/cm15-sample-dashed.png");
    Grab(dlg.GetSafeHwnd(), "cm15-line-type.png");
    Click(dlg, IDOK);
  });
  // The action saves two images before its first call to Grab, so the folder has to exist before
  // the loop starts.
  QDir().mkpath(TESSALY_SCREENSHOTS);
  result = dlg.DoModal();
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_nIndex, dashedIndex);
}

TEST_F(DrawingDialogsTest, LineWidthCommandSetsTheWidthForNewEntities) {
  SetCurrentLineWidth(m_doc, 0.25);
  WhenShown([&] {
    // The command creates its dialog itself, so the test can only reach it through the active
    // modal widget.
    auto* dlg = dynamic_cast<CDialog*>(CWnd::FromWidget(QApplication::activeModalWidget()));
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->GetItemText(CLineWidthForm::IDC_WIDTH), "0.25 mm");
    Grab(dlg->GetSafeHwnd(), "cm15-line-width.png");
    Type(*dlg, CLineWidthForm::IDC_WIDTH, "0.75");
    Click(*dlg, IDOK);
  });
  // The new width is read back from the document, which shows that the command stored it and did
  // not just close.
  EXPECT_EQ(RunLineWidthCommand(m_doc, nullptr), IDOK);
  EXPECT_DOUBLE_EQ(GetCurrentLineWidth(m_doc), 0.75);
}

TEST_F(DrawingDialogsTest, DeleteDialogKeepsItselfOpenUntilAnotherLayerIsChosen) {
  Layers({"Kontur", "Wymiary", "Tekst"});
  CLayerDeleteDlg dlg(&m_doc, Layer("Kontur"));
  WhenShown([&] {
    Grab(dlg.GetSafeHwnd(), "cm15-layer-delete.png");
    // Nothing has been chosen yet and the layer stands as its own replacement. OK is refused with
    // a message and the dialog must stay up for a second try.
    Click(dlg, IDOK);
    EXPECT_EQ(m_messages.Ids(), std::vector<UINT>{kIdsReplacementIsSelf});
    EXPECT_FALSE(dlg.IsModalEnded());
    dlg.SetItemSelection(CLayerDeleteForm::IDC_REPLACEMENT, 2);  // sorted: Kontur, Tekst, Wymiary
    // Selecting from code is followed by the notification a user's choice would send, so that the
    // form learns of it.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(CLayerDeleteForm::IDC_REPLACEMENT, CBN_SELCHANGE), 0);
    Click(dlg, IDOK);
  });
  // OK ends this dialog with IDYES, not IDOK; callers have to compare with that code.
  EXPECT_EQ(dlg.DoModal(), IDYES);
  EXPECT_EQ(dlg.GetReplacement(), Layer("Wymiary"));
}

TEST_F(DrawingDialogsTest, PropertiesLockAHiddenLayer) {
  Layers({"Kontur"});
  CLayerDialog dlg(&m_doc, Layer("Kontur"));
  WhenShown([&] {
    Grab(dlg.GetSafeHwnd(), "cm15-layer-properties.png");
    // One click clears the visible box, and the locked box must follow at once, before OK. After
    // OK the layer itself is checked for both effects.
    Click(dlg, CLayerPropertiesForm::IDC_VISIBLE);
    EXPECT_EQ(dlg.GetItemCheck(CLayerPropertiesForm::IDC_LOCKED), 1);
    Click(dlg, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_FALSE(Layer("Kontur")->IsVisible());
  EXPECT_FALSE(Layer("Kontur")->IsEditable());
}

TEST_F(DrawingDialogsTest, SmallLayerDialogsShowTheirChoices) {
  Layers({"Kontur"});
  CShowLayerDlg show(Layer("Kontur"));
  WhenShown([&] {
    EXPECT_EQ(show.GetItemCheck(CShowLayerForm::IDC_HIDE), 1);
    Grab(show.GetSafeHwnd(), "cm15-show-layer.png");
    Click(show, CShowLayerForm::IDC_HIDE_OTHERS);
    Click(show, IDOK);
  });
  EXPECT_EQ(show.DoModal(), IDOK);
  // The choice comes back as a number: the "hide others" button gives 4.
  EXPECT_EQ(show.m_nChoice, 4);

  CNewItemName name(&m_doc);
  name.m_strName = "Warstwa 2";
  WhenShown([&] {
    Grab(name.GetSafeHwnd(), "cm15-new-name.png");
    // Differs from the existing "Kontur" only in case and is still refused, so the check for
    // duplicates ignores case. The dialog stays open and takes the second name in the same window.
    Type(name, CNewItemNameForm::IDC_NAME, "kontur");
    Click(name, IDOK);
    EXPECT_EQ(m_messages.Ids(), std::vector<UINT>{kIdsLayerExists});
    Type(name, CNewItemNameForm::IDC_NAME, "Otwory");
    Click(name, IDOK);
  });
  EXPECT_EQ(name.DoModal(), IDOK);
  EXPECT_EQ(name.m_strName, "Otwory");
}

TEST_F(DrawingDialogsTest, GalleryHeadingClickHidesEveryLayerAfterYes) {
  Layers({"Kontur", "Wymiary", "Tekst"});
  Layer("Wymiary")->SetUseLineType(1);
  Layer("Wymiary")->SetLineType(1);
  Layer("Tekst")->SetUseWidth(1);
  Layer("Tekst")->SetWidth(0.35f);
  // Setting up the layers may mark the drawing modified; cleared here, the flag proves at the end
  // that the gallery set it.
  m_doc.SetModifiedFlag(FALSE);
  CLayerGallery gallery(&m_doc, -1);
  WhenShown([&] {
    Grab(gallery.GetSafeHwnd(), "cm15-layer-gallery.png");
    CLayerListCtrl& list = gallery.GetList();
    QWidget* widget = list.GetSafeHwnd();
    // Aims at the middle of the third column: with widths of 20, 100 and 40 the click would be at
    // 20 + 100 + 20 = 140. Half the header height keeps it on the heading, above the rows.
    const int x = list.GetColumnWidth(0) + list.GetColumnWidth(1) + list.GetColumnWidth(2) / 2;
    const QPointF at(x, list.GetHeaderHeight() / 2);
    // Queued before the click, because sendEvent delivers the press directly and the question is
    // asked before it returns. No must leave the layers visible, Yes must hide them.
    m_messages.QueueAnswer(IDNO);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    EXPECT_TRUE(Layer("Tekst")->IsVisible());
    m_messages.QueueAnswer(IDYES);
    QMouseEvent again(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &again);
    Click(gallery, IDOK);
  });
  EXPECT_EQ(gallery.DoModal(), IDOK);
  // The service records both questions in order, the one answered No as well.
  EXPECT_EQ(m_messages.Ids(), (std::vector<UINT>{kIdsHideAll, kIdsHideAll}));
  for (CVelderLayer* layer : m_doc.m_Layers) EXPECT_FALSE(layer->IsVisible()) << layer->GetName().GetString();
  EXPECT_TRUE(m_doc.IsModified());
  EXPECT_EQ(m_doc.m_nCurrentColour, -1);
}

// Pixels of the colour inside the rectangle of the picture.
int CountColour(const QImage& image, const RECT& rect, QRgb colour) {
  int count = 0;
  // The rectangle is clipped to the image, so a cell partly outside never reads a pixel out of
  // range. Right and bottom are exclusive, and only exact matches count, which leaves out blended
  // edge pixels.
  for (int y = std::max(0, rect.top); y < std::min(image.height(), static_cast<int>(rect.bottom)); ++y)
    for (int x = std::max(0, rect.left); x < std::min(image.width(), static_cast<int>(rect.right)); ++x)
      if (image.pixel(x, y) == colour) ++count;
  return count;
}

// A left click in the middle of the rectangle of the window.
void ClickInside(QWidget* widget, const RECT& r) {
  // Dividing by 2.0 keeps the half pixel: edges 0 and 15 give 7.5.
  const QPointF at((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  // The release names the left button as its cause but holds no button down, as Qt reports it for
  // a real mouse.
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

TEST_F(DrawingDialogsTest, GalleryShowsIconsAndMovesTheCurrentMarkOnAClick) {
  Layers({"Kontur", "Wymiary"});
  // Hidden on purpose, so that row 1 must show no open eye while row 0 shows one.
  Layer("Wymiary")->SetVisible(FALSE);
  CLayerGallery gallery(&m_doc, -1);
  WhenShown([&] {
    CLayerListCtrl& list = gallery.GetList();
    QWidget* widget = list.GetSafeHwnd();
    // The current mark is green, the open eye's pupil blue.
    const QRgb mark = qRgb(20, 150, 40);
    const QRgb eye = qRgb(30, 80, 200);
    const auto cell = [&](int row, int column) {
      RECT r{};
      EXPECT_TRUE(list.GetSubItemRect(row, column, LVIR_BOUNDS, r));
      return r;
    };
    const auto stateImage = [&](int row) {
      const RECT r = cell(row, 0);
      // Only the first 16 pixels of the first column hold the mark; the rest of the cell is left
      // out of the count.
      return RECT{r.left, r.top, r.left + 16, r.bottom};
    };
    QImage shown = widget->grab().toImage();
    EXPECT_GT(CountColour(shown, stateImage(0), mark), 10);
    EXPECT_EQ(CountColour(shown, stateImage(1), mark), 0);
    EXPECT_GT(CountColour(shown, cell(0, CLayerGalleryModel::kColVisible), eye), 4);
    EXPECT_EQ(CountColour(shown, cell(1, CLayerGalleryModel::kColVisible), eye), 0);

    ClickInside(widget, stateImage(1));
    // The current layer changes with the click itself, before OK is pressed.
    EXPECT_EQ(m_doc.GetCurrentLayer(), Layer("Wymiary"));
    // A grabbed image is a snapshot, so the widget is drawn again to see the mark in its new row.
    shown = widget->grab().toImage();
    EXPECT_EQ(CountColour(shown, stateImage(0), mark), 0);
    EXPECT_GT(CountColour(shown, stateImage(1), mark), 10);
    Grab(gallery.GetSafeHwnd(), "cm15-layer-gallery-current.png");
    Click(gallery, IDOK);
  });
  EXPECT_EQ(gallery.DoModal(), IDOK);
}

// The colour dialogs of the gallery and of the layer properties start at
// the layer's colour and offer the drawing's custom colours; a custom
// colour the user changes stays with the drawing for the next dialog.
TEST_F(DrawingDialogsTest, ColourDialogsKeepTheDrawingsCustomColours) {
  Layers({"Kontur"});
  m_doc.m_crCustomColours[3] = RGB(1, 2, 3);
  std::vector<COLORREF> offered;
  std::vector<COLORREF> started;
  // The chooser is set for the whole class and captures locals by reference. Declared after the
  // two vectors, this guard is destroyed before them and takes the chooser away even when an
  // assertion ends the test early.
  struct PlatformDialogAfter {
    ~PlatformDialogAfter() { CColorDialog::SetChooser(nullptr); }
  } restore;
  // Stands in for the platform's dialog: it notes the colour and the custom slot it was given,
  // changes both and accepts.
  CColorDialog::SetChooser([&](COLORREF& colour, COLORREF* custom) {
    started.push_back(colour);
    offered.push_back(custom[3]);
    custom[3] = RGB(4, 5, 6);
    colour = RGB(0, 0, 255);
    return true;
  });
  CLayerGallery gallery(&m_doc, -1);
  WhenShown([&] {
    CLayerListCtrl& list = gallery.GetList();
    RECT cell{};
    ASSERT_TRUE(list.GetSubItemRect(0, CLayerGalleryModel::kColColour, LVIR_BOUNDS, cell));
    ClickInside(list.GetSafeHwnd(), cell);
    Click(gallery, IDOK);
  });
  EXPECT_EQ(gallery.DoModal(), IDOK);
  EXPECT_EQ(Layer("Kontur")->GetColour(), RGB(0, 0, 255));

  CLayerDialog properties(&m_doc, Layer("Kontur"));
  WhenShown([&] {
    Click(properties, CLayerPropertiesForm::IDC_COLOUR);
    Click(properties, IDOK);
  });
  EXPECT_EQ(properties.DoModal(), IDOK);
  // The second dialog starts at the blue the first one gave the layer, and its custom slot already
  // holds RGB(4, 5, 6), so the change travelled through the document.
  EXPECT_EQ(started, (std::vector<COLORREF>{RGB(200, 0, 0), RGB(0, 0, 255)}));
  EXPECT_EQ(offered, (std::vector<COLORREF>{RGB(1, 2, 3), RGB(4, 5, 6)}));
  EXPECT_EQ(m_doc.m_crCustomColours[3], RGB(4, 5, 6));
}

TEST_F(DrawingDialogsTest, SymbolPropertiesInModeOneCheckTheirApplyBox) {
  CVelderSymbol* bolt = Define("Śruba");
  Define("Nakrętka");
  auto* insert = new CVelderSymCall(bolt, C3dPoint(), 0.0, 1.0);
  m_doc.AddEntity(insert);
  m_doc.EndStep(1, 0);
  CSymbolDialog dlg(&m_doc, 1, GetInsertProperties(*insert));
  WhenShown([&] {
    EXPECT_EQ(dlg.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_INSERT), 0);
    // Editing the angle checks the apply box by itself. The value 400 is accepted as text and
    // refused only on OK, which leaves the dialog open for 45.
    Type(dlg, CSymbolPropertiesForm::IDC_ANGLE, "400");
    EXPECT_EQ(dlg.GetItemCheck(CSymbolPropertiesForm::IDC_APPLY_INSERT), 1);
    Click(dlg, IDOK);
    EXPECT_EQ(m_messages.Ids(), std::vector<UINT>{kIdsValueOutOfRange});
    Type(dlg, CSymbolPropertiesForm::IDC_ANGLE, "45");
    Grab(dlg.GetSafeHwnd(), "cm15-symbol-properties.png");
    Click(dlg, IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  // The dialog only hands back values; writing them to the insert is left to RunInsertProperties.
  EXPECT_EQ(dlg.m_values.applyInsert, 1);
  EXPECT_DOUBLE_EQ(dlg.m_values.angle, 45.0);
}

TEST_F(DrawingDialogsTest, SymbolListShowsTheNames) {
  Define("Śruba");
  Define("Nakrętka");
  CListSmblDlg dlg(&m_doc, "Śruba");
  WhenShown([&] {
    Grab(dlg.GetSafeHwnd(), "cm15-symbol-list.png");
    Click(dlg, IDOK);
  });
  // OK without touching the list returns the preset name, so the preset must have been selected.
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.m_strName, "Śruba");
}

TEST_F(DrawingDialogsTest, SwapWizardRefusesPageTwoUntilTwoNamesDiffer) {
  CVelderSymbol* a = Define("Śruba");
  CVelderSymbol* b = Define("Nakrętka");
  auto* ofA = new CVelderSymCall(a, C3dPoint(), 0.0, 1.0);
  auto* ofB = new CVelderSymCall(b, C3dPoint(), 0.0, 1.0);
  m_doc.AddEntity(ofA);
  m_doc.AddEntity(ofB);
  CSwapSymbolsWizard wizard(&m_doc);
  WhenShown([&] {
    // With definitions in the drawing page one must lead on to the next page, so Finish is
    // disabled.
    EXPECT_FALSE(wizard.IsItemEnabled(ID_WIZFINISH));
    Grab(wizard.GetSafeHwnd(), "cm15-swap-page1.png");
    // Both boxes are set, so that exactly one is checked when Next reads the direction.
    wizard.GetPage(0)->SetItemCheck(CSwapsymWiz1::IDC_ONE_WAY, 0);
    wizard.GetPage(0)->SetItemCheck(CSwapsymWiz1::IDC_BOTH_WAYS, 1);
    Click(wizard, ID_WIZNEXT);
    CPropertyPage* page2 = wizard.GetPage(1);
    // First refusal: nothing is selected yet. The second follows below, when both lists point at
    // entry 0; with entry 1 in the second list the names differ and the page lets go.
    Click(wizard, ID_WIZNEXT);
    page2->SetItemSelection(IDC_SWAP_FIRST, 0);
    page2->SetItemSelection(IDC_SWAP_SECOND, 0);
    Click(wizard, ID_WIZNEXT);
    page2->SetItemSelection(IDC_SWAP_SECOND, 1);
    Grab(wizard.GetSafeHwnd(), "cm15-swap-page2.png");
    Click(wizard, ID_WIZNEXT);
    EXPECT_EQ(wizard.GetActiveIndex(), 2);
    Grab(wizard.GetSafeHwnd(), "cm15-swap-page3.png");
    Click(wizard, ID_WIZFINISH);
  });
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
  EXPECT_EQ(m_messages.Ids(), (std::vector<UINT>{kIdsFirstSymbolMissing, kIdsSymbolsEqual}));
  EXPECT_EQ(wizard.m_data.bothWays, 1);
  // Finish alone swaps nothing, so the test makes the call that RunSwapSymbols would make. Each
  // definition has one insert and both directions are swapped, which gives 2 whichever name was
  // chosen first.
  EXPECT_EQ(SwapSymbols(m_doc, wizard.m_data.first, wizard.m_data.second, wizard.m_data.bothWays), 2);
  EXPECT_EQ(ofA->GetSymbol(), b);
  EXPECT_EQ(ofB->GetSymbol(), a);
}

TEST_F(DrawingDialogsTest, SwapWizardWithoutDefinitionsOffersOnlyFinish) {
  CSwapSymbolsWizard wizard(&m_doc);
  WhenShown([&] {
    EXPECT_TRUE(wizard.IsItemEnabled(ID_WIZFINISH));
    EXPECT_FALSE(wizard.IsItemEnabled(ID_WIZNEXT));
    EXPECT_EQ(wizard.GetPage(0)->GetItemText(CSwapsymWiz1::IDC_TEXT), "Na rysunku nie ma żadnych symboli");
    Click(wizard, ID_WIZFINISH);
  });
  // The code is the same as after a real choice although no names were given, hence the name check
  // in RunSwapSymbols.
  EXPECT_EQ(wizard.DoModal(), ID_WIZFINISH);
}

}  // namespace
