// A stroke font the drawing device cannot load is told to the user with the
// CAD program's error messages once the program has installed them.
#include <gtest/gtest.h>

#include <string>

#include "cadmodel/DrawingMessages.h"
#include "core/MessageService.h"
#include "core/RecordingDC.h"
#include "display/C3dView.h"
#include "display/StrokeFont.h"

namespace {

// Missing for "brak", unusable for "zepsuta", loaded otherwise.
class NamedFont : public CViewStrokeFont {
 public:
  // Stands in for font loading: a null name is turned into an empty string first, because
  // std::string must not be built from null, and then counts as loaded.
  int LoadFont(const char* name) override {
    const std::string n = name ? name : "";
    return n == "brak" ? 1 : n == "zepsuta" ? 2 : 0;
  }
  void Attribute(double, double, int, int, int, int, int) override {}
  C3dPoint GetTextExtent(const CString&) override { return C3dPoint(1, 1, 0); }
  void DrawText(C3dView&, const C3dPoint&, const CString&) override {}
};

TEST(DrawingMessages, StrokeFontFailuresShowTheProgramsErrors) {
  CHeadlessMessageService boxes;
  CScopedMessageService scope{boxes};
  const StrokeFontFactory oldFactory = SetStrokeFontFactory([]() -> CViewStrokeFont* { return new NamedFont; });
  // With the hook cleared first, a hook left by other code cannot supply the two boxes counted
  // below. The previous hook and factory are kept so that the end of the test can put them back.
  const StrokeFontMessageHook oldHook = SetStrokeFontMessageHook(nullptr);
  velder::InstallDrawingMessages();

  CRecordingDC dc;
  C3dView view;
  view.m_pDC = &dc;
  double h = 0, dx = 0, dy = 0;
  EXPECT_EQ(view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "brak", h, dx, dy), nullptr);
  EXPECT_EQ(view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "zepsuta", h, dx, dy), nullptr);
  // The font that loads returns a pointer and must add no box, so three selections leave two
  // recorded calls.
  EXPECT_NE(view.SelectStrokeFont(2, 1, 0, 0, 0, 0, 0, "Simplex", h, dx, dy), nullptr);

  ASSERT_EQ(boxes.Calls().size(), 2u);
  EXPECT_EQ(boxes.Calls()[0].text, CString("Nie można odnaleźć czcionki \"brak\", brakuje pliku"));
  EXPECT_EQ(boxes.Calls()[1].text,
            CString("Czcionka \"zepsuta\" jest bezużyteczna, plik może być uszkodzony."));
  // The style also holds bits for the buttons, so the icon bits are masked out before they are
  // compared.
  for (const auto& call : boxes.Calls()) EXPECT_EQ(call.style & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));

  SetStrokeFontMessageHook(oldHook);
  SetStrokeFontFactory(oldFactory);
}

}  // namespace
