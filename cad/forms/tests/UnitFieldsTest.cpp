// The drawing program's length and angle fields hand back the value they
// were given while the user leaves them alone, and read the text once it is
// typed into or the units under it changed.
#include "FormsTestSupport.h"
#include "cadforms/UnitFields.h"
#include "core/DataExchange.h"
#include "core/DialogItems.h"

using namespace velder;

namespace {

class UnitFieldsTest : public formstest::DrawingTest {
 protected:
  static CFormState Fields() {
    DlgTemplate t;
    t.items = {{DlgItemKind::Edit, 10, "", RECT()}, {DlgItemKind::Edit, 11, "", RECT()}};
    return CFormState(t);
  }
};

TEST_F(UnitFieldsTest, UntouchedFieldsGiveBackTheirExactValue) {
  struct Case {
    const char* name;
    int unitsAfter;        // the units when OK reads the fields
    const char* typed;     // into the length field, null for none
    double length, angle;  // as read back
  };
  const double length = 12.0, angle = 33.3333;  // shown as 0.472 in and 33.33 Deg
  const Case cases[] = {
      {"left alone", 1, nullptr, length, angle},
      {"typed", 1, "0.25", 6.35, angle},
      {"units changed under it", 0, nullptr, 0.472, angle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUnitSettings(1.0, 1, 3, "in", 2, "Deg", 0, "");
    CFormState form = Fields();
    double l = length, a = angle;
    CDataExchange load(&form, FALSE);
    DDX_Length(&load, 10, l);
    DDX_Angle(&load, 11, a);
    EXPECT_EQ(form.GetItemText(10), "0.472 in");
    if (c.typed) form.TypeText(10, c.typed);
    SetUnitSettings(1.0, c.unitsAfter, 3, c.unitsAfter == 1 ? "in" : "mm", 2, "Deg", 0, "");
    l = a = 0;
    CDataExchange save(&form, TRUE);
    DDX_Length(&save, 10, l);
    DDX_Angle(&save, 11, a);
    EXPECT_DOUBLE_EQ(l, c.length);
    EXPECT_EQ(a, c.angle);
  }
}

}  // namespace
