// Checks the shared dialog helpers: enabling and showing controls that may
// be missing, and the spin steps with their limits and beeps.
#include "forms/DialogHelpers.h"
#include "FormsTestSupport.h"

using formstest::FormsTest;

// The template has no control 4711. The helpers must skip it without adding one, so HasItem stays
// false.
TEST_F(FormsTest, EnableAndShowLeaveMissingControlsAlone) {
  EnableDlgItem(form, 1035, TRUE);
  EXPECT_TRUE(form.IsItemEnabled(1035));
  EnableAndShowDlgItem(form, 1001, FALSE);
  EXPECT_FALSE(form.IsItemEnabled(1001));
  EXPECT_FALSE(form.IsItemVisible(1001));
  EnableDlgItem(form, 4711, TRUE);
  EnableAndShowDlgItem(form, 4711, TRUE);
  EXPECT_FALSE(form.HasItem(4711));
}

TEST_F(FormsTest, SpinStepsStopAtTheirLimitsWithABeep) {
  struct Case {
    const char* name;
    const char* text;
    // SpinStep turns the sign of the spin's delta, so SpinStep(-1) is a step of +1. Rows that pass
    // a plain number give the step itself.
    void (*step)(CDialogItems&);
    const char* after;
    bool beeps;
  };
  // IncrementEditInt stops at 1 and IncrementEditIntFromZero at 0. At 2147483647 the limit has to
  // be found before adding, since one more would overflow the int.
  const Case cases[] = {
      {"up within range", "5", [](CDialogItems& d) { SpinIntegerField(d, 1001, SpinStep(-1), 0, 9999); }, "6", false},
      {"down below min", "0", [](CDialogItems& d) { SpinIntegerField(d, 1001, SpinStep(1), 0, 9999); }, "0", true},
      {"up past max", "9999", [](CDialogItems& d) { SpinIntegerField(d, 1001, 1, 0, 9999); }, "9999", true},
      {"no digits read as 0", "abc", [](CDialogItems& d) { SpinIntegerField(d, 1001, 1, 0, 9999); }, "1", false},
      {"drill pecks stop at 1", "1", [](CDialogItems& d) { IncrementEditInt(d, 1001, -1); }, "1", true},
      {"drill pecks step", "3 ", [](CDialogItems& d) { IncrementEditInt(d, 1001, -1); }, "2", false},
      {"point pecks stop at 0", "0", [](CDialogItems& d) { IncrementEditIntFromZero(d, 1001, -1); }, "0", true},
      {"point pecks from 0", "0", [](CDialogItems& d) { IncrementEditIntFromZero(d, 1001, 1); }, "1", false},
      {"no wrap at the top", "2147483647", [](CDialogItems& d) { IncrementEditInt(d, 1001, 1); }, "2147483647",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new form for each row, so the beeps of an earlier row are not counted.
    CFormState f(formstest::FieldsTemplate());
    f.SetItemText(1001, c.text);
    c.step(f);
    EXPECT_EQ(f.GetItemText(1001), c.after);
    EXPECT_EQ(f.Beeps().size(), c.beeps ? 1u : 0u);
    if (c.beeps) {
      EXPECT_EQ(f.Beeps()[0], static_cast<UINT>(MB_ICONASTERISK));
    }
  }
  // A missing field is neither read as 0 nor treated as standing at a limit, so no beep comes.
  SpinIntegerField(form, 4711, 1, 0, 10);  // no such control
  EXPECT_TRUE(form.Beeps().empty());
}
