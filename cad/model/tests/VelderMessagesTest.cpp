// The CAD program's message boxes: which texts are inserted, the icons,
// and the ids of file, archive and memory failures.
#include <gtest/gtest.h>

#include <functional>

#include "cadmodel/VelderMessages.h"
#include "core/MessageService.h"

namespace {

using namespace velder;

// Checks the text, icon and id of the message boxes without opening a window. The fixture's
// headless service records the requests, and a test calls a message function and then inspects
// what was recorded. The table-driven tests empty the record before a row, so that a count of one
// belongs to that row's call. The scope object is declared after the service it refers to and is
// therefore destroyed first.
class VelderMessagesTest : public testing::Test {
 protected:
  CHeadlessMessageService m_boxes;
  CScopedMessageService m_scope{m_boxes};

  // Needs at least one recorded call, since back() on an empty list is undefined; the table loops
  // check the count first.
  const MessageBoxRequest& Last() const { return m_boxes.Calls().back(); }
};

// Null and empty inserts are different cases. InfoMessage puts an empty text in place of %1, but
// ErrorMessage and WarningMessage leave %1 standing for it; a null insert leaves it standing in
// the error and information boxes. A text without the exact mark "%1" is shown unchanged, so "% 1"
// stays as it is.
TEST_F(VelderMessagesTest, InsertionRules) {
  // 34292: "Nie można odnaleźć pliku\n\"%1\""; 34339 has one insert as well.
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* text;
    // Compared with the whole style word, so the question rows include their button bits as well.
    UINT icon;
  } cases[] = {
      {"info, null insert", [] { InfoMessage(34292); }, "Nie można odnaleźć pliku\n\"%1\"", MB_ICONINFORMATION},
      {"info, empty insert", [] { InfoMessage(34292, ""); }, "Nie można odnaleźć pliku\n\"\"", MB_ICONINFORMATION},
      {"error, null insert", [] { ErrorMessage(34292, nullptr, "b"); }, "Nie można odnaleźć pliku\n\"%1\"",
       MB_ICONERROR},
      {"error, empty insert", [] { ErrorMessage(34292, "", "b"); }, "Nie można odnaleźć pliku\n\"%1\"", MB_ICONERROR},
      {"error, one insert", [] { ErrorMessage(34292, "a.dra", ""); }, "Nie można odnaleźć pliku\n\"a.dra\"",
       MB_ICONERROR},
      {"warning, empty", [] { WarningMessage(34292, ""); }, "Nie można odnaleźć pliku\n\"%1\"", MB_ICONWARNING},
      {"warning, insert", [] { WarningMessage(34292, "x"); }, "Nie można odnaleźć pliku\n\"x\"", MB_ICONWARNING},
      {"question", [] { QuestionMessage(34292, MB_YESNO); }, "Nie można odnaleźć pliku\n\"%1\"",
       MB_ICONQUESTION | MB_YESNO},
      {"question 1", [] { QuestionMessage1(34292, "q", MB_YESNO); }, "Nie można odnaleźć pliku\n\"q\"",
       MB_ICONQUESTION | MB_YESNO},
      {"question 2", [] { QuestionMessage2(34292, "q", "r", MB_OKCANCEL); }, "Nie można odnaleźć pliku\n\"q\"",
       MB_ICONQUESTION | MB_OKCANCEL},
      {"no placeholder", [] { ErrorMessage(34291, "a.dra"); }, "Wystąpił nieokreślony błąd: błąd 75", MB_ICONERROR},
      {"spaced placeholder", [] { ErrorMessage(34303, "a.dra"); }, "Nie można zapisać pliku \"% 1\"\nDysk jest pełny",
       MB_ICONERROR},
      {"ready text", [] { ErrorMessageText("Gotowy tekst"); }, "Gotowy tekst", MB_ICONERROR},
      {"null ready text", [] { ErrorMessageText(nullptr); }, "Unknown error", MB_ICONERROR},
  };
  for (const Case& c : cases) {
    m_boxes.Clear();
    c.call();
    // A fatal check: with no box recorded, the Last() calls below would read from an empty list.
    ASSERT_EQ(m_boxes.Calls().size(), 1u) << c.what;
    EXPECT_EQ(Last().text, c.text) << c.what;
    EXPECT_EQ(Last().style, c.icon) << c.what;
  }
}

TEST_F(VelderMessagesTest, TwoInsertsFillBothPlaces) {
  ASSERT_TRUE(VelderStrings().AddResource("34990 \"%1 i %2\"\n"));
  ErrorMessage(34990, "a", "b");
  EXPECT_EQ(Last().text, "a i b");
  InfoMessage(34990, "a", "");
  EXPECT_EQ(Last().text, "a i ");
  // The same arguments as for InfoMessage above give another result: the unfilled second place
  // appears as "?", not as an empty text.
  ErrorMessage(34990, "a", "");
  EXPECT_EQ(Last().text, "a i ?") << "an empty second text is not inserted";
}

// The sampled causes follow their ids in step: file causes give 34290 + cause (2 gives 34292, 14
// gives 34304) and archive causes 34331 + cause (7 gives 34338). Cause 0 and the first value past
// the range, 15 or 8, give id 0 and no box.
TEST_F(VelderMessagesTest, ExceptionCausesMapToIdsAndShowTheFileName) {
  struct Case {
    const char* what;
    // The argument says whether to show the box; the returned id must not depend on it.
    std::function<UINT(BOOL)> call;
    UINT id;
    const char* shown;  // null: nothing shown
  } cases[] = {
      {"file 1", [](BOOL s) { return FileExceptionMessage(1, "a.dra", s); }, 34291,
       "Wystąpił nieokreślony błąd: błąd 75"},
      {"file 2", [](BOOL s) { return FileExceptionMessage(2, "a.dra", s); }, 34292,
       "Nie można odnaleźć pliku\n\"a.dra\""},
      {"file 14", [](BOOL s) { return FileExceptionMessage(14, "a.dra", s); }, 34304,
       "Koniec pliku został osiągnięty w pliku  \n\"a.dra\""},
      {"file 0", [](BOOL s) { return FileExceptionMessage(0, "a.dra", s); }, 0, nullptr},
      {"file 15", [](BOOL s) { return FileExceptionMessage(15, "a.dra", s); }, 0, nullptr},
      {"archive 1", [](BOOL s) { return ArchiveExceptionMessage(1, "a.dra", s); }, 34332,
       "Wystąpił nieokreślony błąd podczas odczytu/zapisu\n\"a.dra\""},
      {"archive 7", [](BOOL s) { return ArchiveExceptionMessage(7, "a.dra", s); }, 34338,
       "\"a.dra\"\nPlik ma nieprawidłową wersję, nie można go odczytać\n(Zły schemat)"},
      {"archive 0", [](BOOL s) { return ArchiveExceptionMessage(0, "a.dra", s); }, 0, nullptr},
      {"archive 8", [](BOOL s) { return ArchiveExceptionMessage(8, "a.dra", s); }, 0, nullptr},
      {"memory", [](BOOL s) { return MemoryExceptionMessage("a.dra", s); }, 34339,
       "Wystąpił błąd braku pamięci podczas odczytu / zapisu\n\"a.dra\""},
  };
  for (const Case& c : cases) {
    m_boxes.Clear();
    EXPECT_EQ(c.call(FALSE), c.id) << c.what;
    EXPECT_TRUE(m_boxes.Calls().empty()) << c.what << ": not shown";
    EXPECT_EQ(c.call(TRUE), c.id) << c.what;
    // Rows without a text end here, because there is no recorded box for Last() to return.
    if (!c.shown) {
      EXPECT_TRUE(m_boxes.Calls().empty()) << c.what;
      continue;
    }
    ASSERT_EQ(m_boxes.Calls().size(), 1u) << c.what;
    EXPECT_EQ(Last().id, c.id) << c.what;
    EXPECT_EQ(Last().text, c.shown) << c.what;
    EXPECT_EQ(Last().style, static_cast<UINT>(MB_ICONERROR)) << c.what;
  }
}

}  // namespace
