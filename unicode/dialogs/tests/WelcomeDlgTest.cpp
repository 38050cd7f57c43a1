// The welcome dialogs: the heading painted where its line count puts it,
// the fallback heading, the footnote on one line, the buttons' shading and
// actions, Escape, and a kind that shows nothing.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "GlypheryTestSupport.h"
#include "core/CodePage.h"
#include "glyphery/GlypheryApp.h"
#include "glyphery/Resources.h"
#include "glyphery/WelcomeDlg.h"

namespace {

using namespace glypherytest;
using namespace glyphery;

// Sends a welcome record through the application and takes the answer back into the same member. A
// second Run in one test therefore starts from the first one's answer unless the fields are set
// again.
class WelcomeDlgTest : public ClipboardTest {
 protected:
  WelcomeDlgTest() {
    record.nOwn0 = 0x11223344;
    // A nonzero action, so that both the 0 of Escape and an untouched record can be recognised.
    record.nAction = 7;
    record.bShowAtStart = 1;
    unicodex::SetFixedText(record.szHeading2, u"Tessaly");
    unicodex::SetFixedText(record.szFootnote, u"Wersja 4.2\nLicencja: warsztat");
  }

  // Runs the application's welcome request of the kind with the action.
  int Run(int kind, const std::function<void(CWelcomeDlg&)>& action) {
    CGlypheryApp app;
    // Kind 1 travels under the CAD command, any other kind under the CAM command.
    Put(Word(kind == 1 ? UNICODE_WELCOME_CAD : UNICODE_WELCOME_CAM) + Rec(record));
    DWORD command = 0;
    EXPECT_TRUE(app.ReadExchange(command));
    // Registered before RunWelcomeDialog, which returns only once the dialog is closed.
    WhenShown([&] {
      auto* shown = ActiveDialog<CWelcomeDlg>();
      ASSERT_NE(shown, nullptr);
      action(*shown);
      if (shown->GetModalResult() == -1) shown->EndDialog(IDCANCEL);
    });
    const int ran = app.RunWelcomeDialog(kind);
    // Copied by value, because the application object that holds the answer ends with this
    // function.
    record = *app.GetWelcomeRecord();
    return ran;
  }

  // The rows that hold red pixels (the heading's shadow) in the top band.
  static std::pair<int, int> RedRows(const QImage& image) {
    // Both stay -1 when no row qualifies, which the caller's check for first >= 0 catches.
    int first = -1, last = -1;
    for (int y = 0; y < 115; ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Accepts only nearly pure red, so blended edge pixels and other colours don't count.
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) {
          if (first < 0) first = y;
          last = y;
          // One red pixel settles the row.
          break;
        }
      }
    return {first, last};
  }

  WELCOMEDATA record{};
};

// Finds the heading in a screenshot by its red shadow. For one line the first red row must lie
// from 46 to 66, for two lines from 6 to 26.
TEST_F(WelcomeDlgTest, HeadingLinesAreLaidOutByTheirCount) {
  // One line at 45, two at 5 and 45: the shadow is one pixel lower.
  struct Case {
    const char16_t* heading;
    int top;
  };
  const Case cases[] = {{u"Witaj", 45}, {u"Witaj\nw programie", 5}};
  for (const Case& c : cases) {
    unicodex::SetFixedText(record.szHeading, c.heading);
    Run(1, [&](CWelcomeDlg& dlg) {
      EXPECT_EQ(dlg.m_strHeading, CString(codepage::FromUtf16(c.heading)));
      const QImage shot = dlg.GetSafeHwnd()->grab().toImage();
      const auto [first, last] = RedRows(shot);
      ASSERT_GE(first, 0);
      EXPECT_GE(first, c.top + 1);
      EXPECT_LE(first, c.top + 1 + 20);  // the font's internal leading
      if (c.top == 5) {
        // Red below row 46 can't be missing if the second line was painted at its place; the first
        // line alone starts 40 rows higher.
        EXPECT_GT(last, 45 + 1);  // the second line
        Grab(dlg, "glyphery_welcome_cad.png");
      }
    });
  }
  EXPECT_EQ(COemDialog::HeadingLineTop(2, 0), 5);
  EXPECT_EQ(COemDialog::HeadingLineTop(2, 1), 45);
}

// szHeading is left zeroed by the fixture, so szHeading2 is shown in its place; the footnote's
// line feed turns into a blank.
TEST_F(WelcomeDlgTest, AnEmptyHeadingShowsTheFallbackAndTheFootnoteIsOneLine) {
  Run(2, [](CWelcomeDlg& dlg) {
    EXPECT_EQ(dlg.m_strHeading, "Tessaly");
    EXPECT_EQ(dlg.m_strFootnote, "Wersja 4.2 Licencja: warsztat");
    EXPECT_EQ(dlg.m_strSideText, "Do not show this dialog in future\nIt can be switched on again from\nthe view menu");
    // Kind 2 has no template button, while kind 1 does.
    EXPECT_FALSE(dlg.HasItem(IDC_WELCOME_TEMPLATE));
    EXPECT_EQ(dlg.ButtonIds().size(), 9u);
    EXPECT_EQ(dlg.GetWindowText(), "");
    CPelmisButton* button = dlg.GetButton(IDC_WELCOME_OPEN);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTextColor(), 0x00FF0505u);
    EXPECT_FALSE(button->GetImages().normal.isNull());
    EXPECT_EQ(dlg.GetItemText(IDC_WELCOME_OPEN), "Open an existing job");
    // The box means "hide", the inverse of the record's flag: bShowAtStart 1 shows it unchecked.
    EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WELCOME_HIDE), 0u);
    Grab(dlg, "glyphery_welcome_cam.png");
  });
}

// The footnote (bottom left) and the side text (bottom right, beside the
// check box) stand out from the light background: the contrast of their
// darkest pixel with the band's lightest is that of readable text.
TEST_F(WelcomeDlgTest, FootnoteAndSideTextReadOnTheLightBackground) {
  // Relative luminance of an sRGB colour: each channel is made linear, then weighted, giving 0 for
  // black and 1 for white.
  const auto luminance = [](const QColor& c) {
    const auto channel = [](double v) {
      v /= 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
  };
  // Contrast ratio of the band's extremes. Black on white gives 1.05 / 0.05 = 21, a plain band
  // gives 1, and 4.5 is the usual minimum for body text.
  const auto contrast = [&](const QImage& image, const QRect& band) {
    // Started at the opposite ends, so the first pixel replaces both.
    double darkest = 1.0, lightest = 0.0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    for (int y = band.top(); y <= band.bottom(); ++y)
      for (int x = band.left(); x <= band.right(); ++x) {
        const double l = luminance(image.pixelColor(x, y));
        darkest = std::min(darkest, l);
        lightest = std::max(lightest, l);
      }
    return (lightest + 0.05) / (darkest + 0.05);
  };
  for (int kind : {1, 2}) {
    SCOPED_TRACE(kind);
    Run(kind, [&](CWelcomeDlg& dlg) {
      const QImage shot = dlg.GetSafeHwnd()->grab().toImage();
      // The side text's band uses fixed rows, 445 to 494, so it fits only this height; the
      // footnote's band is the last 22 rows.
      ASSERT_EQ(shot.height(), 520);
      EXPECT_GE(contrast(shot, QRect(0, shot.height() - 22, 260, 22)), 4.5);  // the footnote
      EXPECT_GE(contrast(shot, QRect(490, 445, shot.width() - 490, 50)), 4.5);  // the side text
    });
  }
}

// Each button closes the dialog with its own action number, and the check box is taken along,
// inverted, into bShowAtStart.
TEST_F(WelcomeDlgTest, ButtonsAnswerTheirActionAndTheCheckBox) {
  struct Case {
    int kind;
    UINT id;
    bool hide;
    int action;
  };
  const Case cases[] = {
      {1, IDC_WELCOME_OPEN, false, 4},
      {1, IDC_WELCOME_TEMPLATE, true, 3},
      {2, IDC_WELCOME_EXIT, true, 10},
      {2, IDC_WELCOME_LAST, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // Reset because the preceding case's answer may have left 0 here.
    record.bShowAtStart = 1;
    EXPECT_EQ(Run(c.kind,
                  [&](CWelcomeDlg& dlg) {
                    if (c.kind == 1) {
                      EXPECT_EQ(dlg.GetItemText(IDC_WELCOME_OPEN), "Otwórz istniejący rysunek");
                    }
                    // The box comes first, since the button ends the dialog.
                    if (c.hide) Click(dlg, IDC_WELCOME_HIDE);
                    Click(dlg, c.id);
                  }),
              1);
    EXPECT_EQ(record.nAction, c.action);
    EXPECT_EQ(record.bShowAtStart, c.hide ? 0 : 1);
    EXPECT_EQ(record.nOwn0, 0x11223344u);
  }
}

// The flag 0 opens the box checked. Unchecking it would answer 1 with a button, but Escape drops
// the change and writes only action 0. Run still returns 1, as the dialog was shown.
TEST_F(WelcomeDlgTest, EscapeChoosesNothingAndKeepsTheShowFlag) {
  record.bShowAtStart = 0;
  EXPECT_EQ(Run(1,
                [](CWelcomeDlg& dlg) {
                  EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_WELCOME_HIDE), 1u);
                  Click(dlg, IDC_WELCOME_HIDE);  // unchecked, but not taken
                  PressEscape();
                }),
            1);
  EXPECT_EQ(record.nAction, 0);
  EXPECT_EQ(record.bShowAtStart, 0);
}

// Kind 3 returns 0 without a dialog, so no handler is set up to close one. The action stays 7 as
// sent, unlike after Escape, which writes 0.
TEST_F(WelcomeDlgTest, AnotherKindShowsNothing) {
  CGlypheryApp app;
  Put(Word(UNICODE_WELCOME_CAD) + Rec(record));
  DWORD command = 0;
  ASSERT_TRUE(app.ReadExchange(command));
  EXPECT_EQ(app.RunWelcomeDialog(3), 0);
  EXPECT_EQ(app.GetWelcomeRecord()->nAction, 7);
}

}  // namespace
