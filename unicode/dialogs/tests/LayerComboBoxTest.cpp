// The layer combo box: the entries it takes and their order, the search by
// name, names cut to the entry's width and an entry's pixels.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QImage>

#include <memory>
#include <string>
#include <vector>

#include "GlypheryTestSupport.h"
#include "glyphery/LayerComboBox.h"
#include "gui/Dialog.h"
#include "gui/QtImageDC.h"

namespace {

using glyphery::CLayerComboBox;

std::vector<std::unique_ptr<LAYERDATA>> Layers(const std::vector<std::pair<std::u16string, uint32_t>>& rows) {
  std::vector<std::unique_ptr<LAYERDATA>> layers;
  for (const auto& [name, colour] : rows) {
    auto l = std::make_unique<LAYERDATA>();
    l->crColour = colour;
    unicodex::SetFixedText(l->szName, name);
    layers.push_back(std::move(l));
  }
  return layers;
}

class LayerComboBoxTest : public ::testing::Test {
 protected:
  LayerComboBoxTest() {
    DlgTemplate t;
    t.id = 9401;
    t.cx = 260;
    t.cy = 60;
    t.items = {{DlgItemKind::ComboList, 1072, "", RECT{10, 10, 170, 34}}};
    RegisterDialogTemplate(t);
    EXPECT_TRUE(dlg.Create(9401));
    EXPECT_TRUE(combo.SubclassCombo(1072, &dlg));
  }
  ~LayerComboBoxTest() override { dlg.DestroyWindow(); }

  std::vector<CString> Entries() const {
    std::vector<CString> names;
    for (int i = 0; i < combo.GetCount(); ++i) names.push_back(combo.GetLBText(i));
    return names;
  }

  CDialog dlg;
  CLayerComboBox combo;
};

TEST_F(LayerComboBoxTest, TakesAllButTheLastLayerSortedWithoutCaseAndFindsByName) {
  const auto layers = Layers({{u"wymiary", 1}, {u"Kontur", 2}, {u"OSIE", 3}, {u"kontur", 4}, {u"Ąb", 5}, {u"last", 6}});
  combo.AddLayers(layers);
  EXPECT_EQ(Entries(), (std::vector<CString>{"Kontur", "kontur", "OSIE", "wymiary", "Ąb"}));
  EXPECT_EQ(combo.GetItemHeight(), 20);
  CString name = "x";
  EXPECT_EQ(combo.GetSelectedLayerName(name), -1);
  EXPECT_TRUE(name.IsEmpty());
  // From -1 the first entry is searched too; later starts skip it.
  EXPECT_EQ(combo.SelectLayerName(-1, "KONTUR"), 0);
  EXPECT_EQ(combo.SelectLayerName(0, "KONTUR"), 1);
  EXPECT_EQ(combo.GetSelectedLayerName(name), 1);
  EXPECT_EQ(name, "kontur");
  EXPECT_EQ(static_cast<LAYERDATA*>(combo.GetItemDataPtr(1))->crColour, 4u);
  // Not there: the selection stays.
  EXPECT_EQ(combo.SelectLayerName(-1, "last"), -1);
  EXPECT_EQ(combo.GetCurSel(), 1);
  // One layer only: nothing is offered.
  CLayerComboBox empty;
  empty.AddLayers(Layers({{u"only", 1}}));
  EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(LayerComboBoxTest, NamesWiderThanTheEntryAreCutWithDots) {
  CQtImageDC dc(10, 10);
  const CString name = "Warstwa konturów zewnętrznych";
  const int full = dc.GetTextExtent(name).cx;
  EXPECT_EQ(combo.FitText(dc, name, full + 4), name);
  const CString cut = combo.FitText(dc, name, full / 2);
  EXPECT_EQ(cut.Right(3), "...");
  EXPECT_LE(dc.GetTextExtent(cut).cx + 4, full / 2);
  EXPECT_EQ(cut.Left(cut.GetLength() - 3), name.Left(cut.GetLength() - 3));
  // Never less than one character.
  EXPECT_EQ(combo.FitText(dc, name, 1), "W...");
}

TEST_F(LayerComboBoxTest, AnEntryShowsItsColourInAFramedSwatch) {
  const auto layers = Layers({{u"Kontur", RGB(0, 128, 0)},
                              {u"Osie symetrii", RGB(255, 0, 0)},
                              {u"Warstwa konturów zewnętrznych i otworów", RGB(0, 0, 255)},
                              {u"last", 0}});
  combo.AddLayers(layers);
  QImage image;
  combo.DrawEntry(0, ODA_DRAWENTIRE, 0, RECT{0, 0, 160, 20}, image);
  ASSERT_EQ(image.size(), QSize(160, 20));
  EXPECT_EQ(image.pixelColor(10, 10), QColor(0, 128, 0));           // the swatch, 2 px in, 16 wide
  EXPECT_EQ(image.pixelColor(1, 10), QColor(0xFF, 0xE1, 0xFF));      // its frame, one pixel outside
  EXPECT_EQ(image.pixelColor(18, 10), QColor(0xFF, 0xE1, 0xFF));
  EXPECT_EQ(image.pixelColor(17, 10), QColor(0, 128, 0));
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  EXPECT_EQ(image.pixelColor(0, 0), QColor(GetRValue(window), GetGValue(window), GetBValue(window)));
  // A focus draw fills with the highlight colour.
  combo.DrawEntry(0, ODA_DRAWENTIRE | ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, RECT{0, 0, 160, 20}, image);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(image.pixelColor(150, 10), QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
  combo.SetCurSel(0);
  glypherytest::Grab(dlg, "glyphery_layer_combo.png");
  // The open list: one entry of 20 pixels per layer offered.
  auto* box = qobject_cast<QComboBox*>(combo.GetSafeHwnd());
  box->showPopup();
  const QImage list = box->view()->grab().toImage();
  EXPECT_GE(list.height(), 3 * 20);
  list.save(QString(TESSALY_SCREENSHOTS) + "/glyphery_layer_combo_list.png");
  box->hidePopup();
}

}  // namespace
