// Font families into combo boxes: the two ways of adding them (inserted at
// the top with the type mask, or added in order without it), the character
// set's families once each, and the system's fonts listed once each; and
// the drop-down width of the sizing combo boxes.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "gui/Wnd.h"
#include "norvatui/AutoComboBox.h"
#include "norvatui/EnumFontFamily.h"

namespace {

std::vector<std::string> Entries(const CComboWnd& combo) {
  std::vector<std::string> entries;
  for (int i = 0; i < combo.GetCount(); ++i) entries.push_back(combo.GetLBText(i).GetString());
  return entries;
}

class EnumFontFamilyTest : public ::testing::Test {
 protected:
  EnumFontFamilyTest() : previous(SetFontFamilySource(&fonts)) {
    EXPECT_TRUE(parent.CreateEx(0, "fonts", WS_POPUP, 0, 0, 300, 60, nullptr));
    EXPECT_TRUE(combo.Create(WS_VISIBLE, RECT{0, 0, 120, 24}, &parent, 1072, false));
  }
  ~EnumFontFamilyTest() override { SetFontFamilySource(previous); }

  CFixedFontFamilies fonts{{{"Arial", 0}, {"Courier New", 0}, {"Arial", 0}, {"Fixedsys", 0, RASTER_FONTTYPE},
                            {"Arial", 204}, {"Symbol", 2}}};
  IFontFamilySource* previous;
  CWnd parent;
  CAutoComboBox combo;
  CEnumFontFamily enumerator;
};

TEST_F(EnumFontFamilyTest, EnumerateInsertsTheMaskedFamiliesAtTheTopOnce) {
  combo.AddString("courier new");  // held already, in another case
  enumerator.Enumerate(nullptr, &combo, 0, nullptr, TRUETYPE_FONTTYPE);
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"Arial", "courier new"}));
  EXPECT_EQ(enumerator.GetFontType(), TRUETYPE_FONTTYPE);
  EXPECT_EQ(enumerator.GetCombo(), &combo);
  enumerator.Enumerate(nullptr, &combo, 0, nullptr, RASTER_FONTTYPE);
  EXPECT_EQ(Entries(combo).front(), "Fixedsys");
}

TEST_F(EnumFontFamilyTest, FillComboAddsEveryFamilyOfTheSetInOrder) {
  struct Case {
    BYTE charset;
    const char* face;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {0, nullptr, {"Arial", "Courier New", "Fixedsys"}},  // the type does not filter
      {204, nullptr, {"Arial"}},
      {1, nullptr, {"Arial", "Courier New", "Fixedsys", "Symbol"}},  // the default set: every family
      {0, "courier new", {"Courier New"}},
      {161, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.charset));
    // Filled twice with emptying in between: each name once per fill.
    for (int fill = 0; fill < 2; ++fill) {
      combo.ResetContent();
      enumerator.FillCombo(nullptr, &combo, c.charset, c.face, TRUETYPE_FONTTYPE);
      EXPECT_EQ(Entries(combo), c.entries);
    }
  }
  // A name held exactly is not added again; one in another case is.
  combo.ResetContent();
  combo.AddString("arial");
  enumerator.FillCombo(nullptr, &combo, 204, nullptr, TRUETYPE_FONTTYPE);
  EXPECT_EQ(Entries(combo), (std::vector<std::string>{"arial", "Arial"}));
}

TEST_F(EnumFontFamilyTest, SystemFontsAreListedOnceEach) {
  SetFontFamilySource(nullptr);
  for (BYTE charset : {BYTE{0}, BYTE{1}, BYTE{204}}) {
    combo.ResetContent();
    enumerator.FillCombo(nullptr, &combo, charset, nullptr, TRUETYPE_FONTTYPE);
    const std::vector<std::string> entries = Entries(combo);
    EXPECT_EQ(std::set<std::string>(entries.begin(), entries.end()).size(), entries.size());
  }
  CSystemFontFamilies system;
  for (const FontFamilyInfo& family : system.GetFamilies(0, nullptr)) {
    EXPECT_TRUE(family.type == TRUETYPE_FONTTYPE || family.type == RASTER_FONTTYPE);
  }
}

TEST_F(EnumFontFamilyTest, WindowsFacesListedWhereTheirStandInIsInstalled) {
  if (!QFontDatabase::families().contains("Liberation Sans")) GTEST_SKIP() << "no Liberation Sans";
  SetFontFamilySource(nullptr);
  CSystemFontFamilies system;
  const std::vector<FontFamilyInfo> arial = system.GetFamilies(0, "arial");
  ASSERT_EQ(arial.size(), 1u);
  EXPECT_EQ(arial[0].name, "Arial");
  EXPECT_EQ(arial[0].type, TRUETYPE_FONTTYPE);
  combo.ResetContent();
  enumerator.FillCombo(nullptr, &combo, 0, nullptr, TRUETYPE_FONTTYPE);
  const std::vector<std::string> entries = Entries(combo);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Arial"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "Liberation Sans"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "MS Shell Dlg"), 0);
}

TEST_F(EnumFontFamilyTest, DropDownIsWidestEntryWithScrollBarAndADigit) {
  auto* qcombo = qobject_cast<QComboBox*>(combo.GetSafeHwnd());
  EXPECT_EQ(combo.GetDroppedWidth(), 120);  // empty: as wide as the box
  const std::string wide(60, 'W');
  combo.AddString(wide.c_str());
  const QFontMetrics fm(qcombo->view()->font());
  const int expected = fm.horizontalAdvance(QString::fromStdString(wide)) +
                       qcombo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + fm.horizontalAdvance("0");
  EXPECT_EQ(combo.GetDroppedWidth(), std::max(120, expected));
}

}  // namespace
