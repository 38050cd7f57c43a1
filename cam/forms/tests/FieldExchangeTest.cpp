// Checks the number fields' data exchange and range checks on a headless
// form: a saving exchange gives back the exact value of a field the user
// left alone and reads the text of one that was typed into,
// limits compared unscaled and shown in the user's units with the exact
// message texts, and a failed check returning the focus to its field with
// the later fields left unread.
#include <cmath>
#include <functional>
#include <string>

#include "core/Exceptions.h"
#include "forms/FieldExchange.h"
#include "forms/NumberFields.h"
#include "FormsTestSupport.h"

using formstest::FormsTest;
using formstest::Units;

// The pair of inch rows shows the difference: 10 mm appears as 0.394 in. Left alone, it comes back
// as 10; with the same text typed again, it becomes 0.394 * 25.4 = 10.0076.
TEST_F(FormsTest, SavingGivesBackUntouchedFieldsExactlyAndReadsTypedText) {
  struct Case {
    int system;
    double stored;
    const char* shown;
    const char* typed;  // null: the field is left alone
    double back;
  };
  const Case cases[] = {
      {kUnitsMillimetres, 3.3333333, "3.333 mm", nullptr, 3.3333333},
      {kUnitsInches, 10, "0.394 in", nullptr, 10},
      {kUnitsInches, 10, "0.394 in", "0.394 in", 10.0076},
      {kUnitsInches, 10, "0.394 in", "0.3940", 10.0076},
      {kUnitsMillimetres, 3.3333333, "3.333 mm", "3.5", 3.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    Units(c.system);
    double value = c.stored;
    CDataExchange load(&form, FALSE);
    DDX_Length(&load, 1001, value);
    EXPECT_EQ(form.GetItemText(1001), c.shown);
    // Typing counts as a change even if the text ends up the same as before, so the stored value
    // is no longer given back.
    if (c.typed) form.TypeText(1001, c.typed);
    CDataExchange save(&form, TRUE);
    DDX_Length(&save, 1001, value);
    EXPECT_DOUBLE_EQ(value, c.back);
    if (!c.typed) {
      // Stricter than the check above, which tolerates a few units in the last place: an untouched
      // value must return bit for bit equal.
      EXPECT_EQ(value, c.stored);
    }
  }
}

TEST_F(FormsTest, AFieldShownInOtherUnitsSinceItWasWrittenReadsItsText) {
  // The units changed under a field nobody rewrote: its text means what it
  // says in the units now.
  Units(kUnitsMillimetres);
  double value = 12.3456;
  CDataExchange load(&form, FALSE);
  DDX_Length(&load, 1001, value);
  // From here the exact 12.3456 may no longer be given back. The shown 12.346 is read as inches,
  // so 313.5884 mm results.
  Units(kUnitsInches);
  CDataExchange save(&form, TRUE);
  DDX_Length(&save, 1001, value);
  EXPECT_DOUBLE_EQ(value, 12.346 * 25.4);
}

// Range checks run on the value the field gives back.
TEST_F(FormsTest, RangeChecksSeeTheExactValue) {
  // The value exceeds the limit by 0.0004, less than the three decimals show. A check made on the
  // text would read 5.0 and let it pass.
  Units(kUnitsMillimetres);
  double value = 5.0004;  // shown as 5.0 mm
  CDataExchange load(&form, FALSE);
  DDX_Length(&load, 1001, value);
  messages.Clear();
  CDataExchange save(&form, TRUE);
  EXPECT_THROW(
      {
        DDX_Length(&save, 1001, value);
        DDV_Length(&save, &value, 0.0, 5.0);
      },
      CUserException);
  // The failed check does not alter the value, nor round it to what is shown.
  EXPECT_EQ(value, 5.0004);
  ASSERT_EQ(messages.Calls().size(), 1u);
  EXPECT_EQ(messages.Calls()[0].text, "Wpisz liczbę z przedziału od0.0 mm do5.0 mm");
}

TEST_F(FormsTest, EachExchangeUsesItsKindsReaderAndWriter) {
  // With X shown as a diameter, 12.7 mm, or half an inch, is doubled to 1.0 in, while a plain
  // length of 25.4 mm gives the same text undoubled.
  Units(kUnitsInches, 1, false);
  double length = 25.4, diameter = 12.7, unscaled = 50.8, angle = 30, feedMin = 254, feedRev = 2.54, spindle = 800,
         surface = 100;
  CDataExchange load(&form, FALSE);
  DDX_Length(&load, 1001, length);
  DDX_Diameter(&load, 1002, diameter);
  DDX_UnscaledLength(&load, 1003, unscaled);
  DDX_FeedPerMin(&load, 1004, feedMin);
  DDX_FeedPerRev(&load, 1005, feedRev);
  DDX_SurfaceSpeed(&load, 1006, surface);
  EXPECT_EQ(form.GetItemText(1001), "1.0 in");
  EXPECT_EQ(form.GetItemText(1002), "1.0 in");
  EXPECT_EQ(form.GetItemText(1003), "2.0 in");
  EXPECT_EQ(form.GetItemText(1004), "10.0 in/min");
  EXPECT_EQ(form.GetItemText(1005), "0.1 in/obr");
  EXPECT_EQ(form.GetItemText(1006), "328.084 ft/min");

  CDataExchange save(&form, TRUE);
  // Saving must halve what loading doubled, so the diameter comes back as 12.7 and not 25.4.
  DDX_Diameter(&save, 1002, diameter);
  DDX_FeedPerRev(&save, 1005, feedRev);
  EXPECT_DOUBLE_EQ(diameter, 12.7);
  EXPECT_DOUBLE_EQ(feedRev, 2.54);

  // Reuses two fields that hold other kinds of value. The loading exchange replaces both the text
  // and the unit. Neither angle nor spindle speed is converted, although inches are set.
  DDX_Angle(&load, 1001, angle);
  DDX_Spindle(&load, 1002, spindle);
  EXPECT_EQ(form.GetItemText(1001), "30.0 deg");
  EXPECT_EQ(form.GetItemText(1002), "800 obr/min");
  // The exchange does not evaluate: an expression left in the field is read
  // by its leading number.
  form.TypeText(1003, "10/3");
  DDX_Length(&save, 1003, length);
  // The leading 10 is taken as inches: 10 * 25.4 = 254.
  EXPECT_DOUBLE_EQ(length, 254);
}

// Limits are given in millimetres and converted only for the message, so 1000 reads as 39.37 in
// and 10 m/min as 32.808 ft/min. The scale row compares 10 with 5 and shows 5.0 even with scale 2.
TEST_F(FormsTest, RangeChecksCompareUnscaledAndShowTheUsersUnits) {
  using Check = std::function<void(CDataExchange*)>;
  struct Case {
    const char* name;
    int system;
    double scale;
    Check check;
    const char* message;  // null: passes
  };
  // The checks take the address of the value, so these need names, and they must outlive the
  // lambdas that refer to them.
  const double five = 5, zero = 0, tiny = 0.001, big = 2000, minus = -1, ten = 10, spindle = 5000, nan = std::nan("");
  // Range checks accept both end values, but the minimum checks demand more than the limit: 0
  // fails against 0, and 0.001 passes. NaN passes because comparisons with it are false, so it is
  // neither below nor above.
  const Case cases[] = {
      {"upper limit passes", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_Length(dx, &five, 0, 5); }, nullptr},
      {"lower limit passes", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_Length(dx, &zero, 0, 5); }, nullptr},
      {"above", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_Length(dx, &five, 0, 4.999); },
       "Wpisz liczbę z przedziału od0.0 mm do4.999 mm"},
      {"inch limits", kUnitsInches, 1, [&](CDataExchange* dx) { DDV_Length(dx, &big, 0, 1000); },
       "Wpisz liczbę z przedziału od0.0 in do39.37 in"},
      {"scale on neither side", kUnitsMillimetres, 2, [&](CDataExchange* dx) { DDV_Length(dx, &ten, 0, 5); },
       "Wpisz liczbę z przedziału od0.0 mm do5.0 mm"},
      {"minimum at the limit", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_LengthMin(dx, &zero, 0); },
       "Wpisz liczbę większą od 0.0 mm"},
      {"minimum above", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_LengthMin(dx, &tiny, 0); }, nullptr},
      {"angle not in inch", kUnitsInches, 1, [&](CDataExchange* dx) { DDV_Angle(dx, &minus, 0, 360); },
       "Wpisz liczbę z przedziału od0.0 deg do360.0 deg"},
      {"feed per minute", kUnitsInches, 1, [&](CDataExchange* dx) { DDV_FeedPerMin(dx, &big, 0, 254); },
       "Wpisz liczbę z przedziału od0.0 in/min do10.0 in/min"},
      {"feed per minute minimum", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_FeedPerMinMin(dx, &zero, 0); },
       "Wpisz liczbę większą od 0.0 mm/min"},
      {"feed per revolution", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_FeedPerRev(dx, &five, 0, 1); },
       "Wpisz liczbę z przedziału od0.0 mm/obr do1.0 mm/obr"},
      {"feed per revolution minimum", kUnitsInches, 1,
       [&](CDataExchange* dx) { DDV_FeedPerRevMin(dx, &zero, 0); }, "Wpisz liczbę większą od 0.0 in/obr"},
      {"spindle", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_Spindle(dx, &spindle, 0, 4000); },
       "Wpisz liczbę z przedziału od0 obr/min do4000 obr/min"},
      {"spindle minimum", kUnitsInches, 1, [&](CDataExchange* dx) { DDV_SpindleMin(dx, &zero, 0); },
       "Wpisz liczbę większą od 0 obr/min"},
      {"surface speed in feet", kUnitsInches, 1, [&](CDataExchange* dx) { DDV_SurfaceSpeedMin(dx, &ten, 10); },
       "Wpisz liczbę większą od 32.808 ft/min"},
      {"NaN passes", kUnitsMillimetres, 1, [&](CDataExchange* dx) { DDV_Length(dx, &nan, 0, 5); }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Units(c.system, c.scale);
    messages.Clear();
    CDataExchange save(&form, TRUE);
    // A check reports on the field prepared last. No exchange runs here to set it, so the test
    // does it before calling the check.
    save.PrepareEditCtrl(1001);
    if (!c.message) {
      EXPECT_NO_THROW(c.check(&save));
      EXPECT_TRUE(messages.Calls().empty());
      continue;
    }
    EXPECT_THROW(c.check(&save), CUserException);
    ASSERT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(messages.Calls()[0].text, c.message);
    // Loading never checks.
    CDataExchange load(&form, FALSE);
    // The same value that has just been refused goes through, so a form can open with data outside
    // its limits and complain only on saving.
    EXPECT_NO_THROW(c.check(&load));
  }
}

TEST_F(FormsTest, AFailedCheckKeepsTheFocusOnItsFieldAndLaterFieldsUnread) {
  Units(kUnitsMillimetres);
  double first = 1, second = 2, third = 3;
  form.TypeText(1001, "7");
  form.TypeText(1002, "-4");
  form.TypeText(1003, "9");
  // The focus is put on a different field first, so finding it on 1002 afterwards proves that the
  // failed check moved it.
  form.FocusItem(1003, false);
  CDataExchange save(&form, TRUE);
  // The exception leaves the sequence at the check, so the exchange for 1003 never runs and third
  // keeps 3 instead of the typed 9. Values read before that point, 7 and -4, stay stored.
  EXPECT_THROW(
      {
        DDX_Length(&save, 1001, first);
        DDX_Length(&save, 1002, second);
        DDV_LengthMin(&save, &second, 0);
        DDX_Length(&save, 1003, third);
      },
      CUserException);
  EXPECT_DOUBLE_EQ(first, 7);
  EXPECT_DOUBLE_EQ(second, -4);  // read before it was checked
  EXPECT_DOUBLE_EQ(third, 3);
  EXPECT_EQ(form.GetFocusItem(), 1002);
  EXPECT_TRUE(form.IsTextSelected());
}
