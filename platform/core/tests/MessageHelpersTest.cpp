// Checks the message helpers through a headless message service: the ids,
// exact texts, icons and help contexts they show, the file- and
// archive-exception messages, and scripted and default answers.
#include "core/MessageHelpers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "core/MessageService.h"
#include "core/StringTable.h"

namespace {

// Each test gets its own recording service, so boxes and scripted answers never carry over between
// tests; the three texts added below are shared by the whole suite.
class MessageHelpers : public testing::Test {
 protected:
  // Runs once, before the first test of the suite. The ids cover the three shapes a text can have:
  // two inserts, none and one.
  static void SetUpTestSuite() {
    ASSERT_TRUE(AppStringTable().AddResource(
        "60001 \"Tool %1 is not defined (%2)\"\n"
        "60002 \"No inserts in this text\"\n"
        "60003 \"Delete %1?\"\n"));
  }
  // Needs at least one recorded box. The count check does not stop the test, so with several boxes
  // the newest is returned after the failure is noted. A test that shows more than one box
  // therefore calls Clear in between.
  const MessageBoxRequest& Only() {
    EXPECT_EQ(m_ui.Calls().size(), 1u);
    return m_ui.Calls().back();
  }

  CHeadlessMessageService m_ui;
  // Must stay declared after m_ui: members are built in order and destroyed in reverse, so the
  // service exists for as long as it is installed.
  CScopedMessageService m_scope{m_ui};
};

}  // namespace

TEST_F(MessageHelpers, ErrorMessageForms) {
  struct Case {
    const char* insert1;
    const char* insert2;
    const char* text;
    // The id itself when the text is shown by id, 0 once an insert has been put in.
    UINT help;
  } cases[] = {
      // A NULL first insert shows the message by id and ignores the second.
      {nullptr, "ignored", "Tool %1 is not defined (%2)", 60001},
      {"7", nullptr, "Tool 7 is not defined (?)", 0},
      {"7", "T7", "Tool 7 is not defined (T7)", 0},
  };
  for (const auto& c : cases) {
    m_ui.Clear();
    ShowErrorMessage(60001, c.insert1, c.insert2);
    const MessageBoxRequest& r = Only();
    EXPECT_EQ(r.id, 60001u);
    EXPECT_EQ(r.text, c.text);
    // MB_OK is 0, so equality with the bare icon flag also proves that no other button set was
    // asked for.
    EXPECT_EQ(r.style, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(r.helpContext, c.help);
  }
}

// Text 60002 has no %1, so the insert is dropped and not appended.
TEST_F(MessageHelpers, TextWithoutInsertIsShownUnchanged) {
  ShowWarningMessage(60002, "given");
  EXPECT_EQ(Only().text, "No inserts in this text");
  EXPECT_EQ(Only().style, static_cast<UINT>(MB_ICONEXCLAMATION));
}

// Lambdas without captures convert to plain function pointers, which lets one table hold calls
// with different signatures. Rows two and three show the same raw text but differ in help:
// AskQuestion gives 0, while AskQuestionArg with a null insert gives the id.
TEST_F(MessageHelpers, IconsAndHelpContexts) {
  struct Case {
    int (*show)();
    UINT style;
    const char* text;
    UINT help;
  } cases[] = {
      {[] { return ShowWarningMessage(60003); }, MB_ICONEXCLAMATION, "Delete %1?", 60003},
      {[] { return AskQuestion(60003, MB_YESNO); }, MB_ICONQUESTION | MB_YESNO, "Delete %1?", 0},
      {[] { return AskQuestionArg(60003, nullptr, MB_YESNOCANCEL); }, MB_ICONQUESTION | MB_YESNOCANCEL, "Delete %1?",
       60003},
      {[] { return AskQuestionArg(60003, "P1", MB_YESNO); }, MB_ICONQUESTION | MB_YESNO, "Delete P1?", 0},
      {[] { return AskQuestionArgs(60001, "3", "T3", MB_OKCANCEL); }, MB_ICONQUESTION | MB_OKCANCEL,
       "Tool 3 is not defined (T3)", 0},
  };
  for (const auto& c : cases) {
    m_ui.Clear();
    c.show();
    EXPECT_EQ(Only().style, c.style) << c.text;
    EXPECT_EQ(Only().text, c.text);
    EXPECT_EQ(Only().helpContext, c.help) << c.text;
  }
}

TEST_F(MessageHelpers, LiteralAndLastError) {
  ErrorMessageBox("Brak pamięci");
  // A literal text comes from no string table, so its id is 0.
  EXPECT_EQ(Only().id, 0u);
  EXPECT_EQ(Only().text, "Brak pamięci");
  EXPECT_EQ(Only().style, static_cast<UINT>(MB_ICONERROR));

  m_ui.Clear();
  // Set directly before the call, since any library call in between may overwrite errno.
  errno = ENOENT;
  ShowLastErrorMessage();
  EXPECT_EQ(Only().text, std::strerror(ENOENT));
  EXPECT_EQ(Only().style, static_cast<UINT>(MB_ICONINFORMATION));
}

// An id without a text still opens a box, and the recorded id shows which text was asked for.
TEST_F(MessageHelpers, MissingIdShowsEmptyBox) {
  ShowErrorMessage(60999);
  EXPECT_EQ(Only().id, 60999u);
  EXPECT_TRUE(Only().text.IsEmpty());
}

TEST_F(MessageHelpers, AnswersFromScriptThenDefaults) {
  // A queued answer serves one box. The same question asked again falls back to its default
  // button, here the first one, IDYES.
  m_ui.QueueAnswer(IDNO);
  EXPECT_EQ(AskQuestion(60003, MB_YESNO), IDNO);
  EXPECT_EQ(AskQuestion(60003, MB_YESNO), IDYES);
  // The flag picks the default by position: the third of Yes, No, Cancel is Cancel, as is the
  // second of OK, Cancel below.
  EXPECT_EQ(AskQuestion(60003, MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  EXPECT_EQ(AskQuestion(60003, MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(ShowErrorMessage(60002), IDOK);
  // From here the set answer replaces the one derived from the buttons, so the question that gave
  // IDYES above gives IDNO.
  m_ui.SetDefaultAnswer(IDNO);
  EXPECT_EQ(AskQuestion(60003, MB_YESNO), IDNO);
  EXPECT_EQ(m_ui.Ids(), (std::vector<UINT>{60003, 60003, 60003, 60003, 60002, 60003}));
}

// Causes 1 to 14 map in order to 33562 + cause, so cause 13 gives 33575. Texts are compared
// exactly, including leading spaces and line breaks.
TEST_F(MessageHelpers, FileExceptionMessages) {
  struct Case {
    int cause;
    UINT id;
    const char* text;
  } cases[] = {
      {1, 33563, "An unspecified file error occurred.\nThe file is probably corrupt, or the wrong type."},
      {2, 33564, "Cannot find file\n\"a.cnc\""},
      {3, 33565, "\"a.cnc\"\nNot all of the folders in the path exist"},
      {4, 33566, "Nie można otworzyć \"a.cnc\"\nZbyt wiele otwartych plików"},
      {5, 33567, "Nie można otworzyć pliku \"a.cnc\"\nOdmowa dostępu"},
      {6, 33568, "Cannot open file \"a.cnc\"\nInvalid file handle"},
      {7, 33569, " \"a.cnc\"\nNie można usunąć bieżącego katalogu roboczego"},
      {8, 33570, "Cannot create file \"a.cnc\"\nThere are no more directory entries"},
      {9, 33571, "Bad seek in file \"a.cnc\"\nCannot set file pointer"},
      {10, 33572, "There was a hardware error when reading/writing file \n\"a.cnc\""},
      {11, 33573,
       " \"a.cnc\"\n\nNie można otworzyć pliku do wyłącznego dostępu. Jest już otwarty w innym programie."},
      {12, 33574, " \"a.cnc\"\n\nNie można otworzyć pliku. Inny program zablokował plik i odmawia dostępu."},
      {13, 33575, "Cannot write file \"a.cnc\"\nThe disk is full"},
      {14, 33576, "The end of file was reached in file \n\"a.cnc\""},
  };
  for (const auto& c : cases) {
    m_ui.Clear();
    EXPECT_EQ(ReportFileException(c.cause, "a.cnc", TRUE), c.id);
    EXPECT_EQ(Only().id, c.id);
    EXPECT_EQ(Only().text, c.text) << c.cause;
    EXPECT_EQ(Only().style, static_cast<UINT>(MB_ICONERROR));
  }
  // Cause 1 takes no insert, so it is shown by id with the id as help.
  m_ui.Clear();
  ReportFileException(1, "a.cnc", TRUE);
  EXPECT_EQ(Only().helpContext, 33563u);
}

// Causes 1 to 7 map to 33603 + cause, so cause 6 gives 33609. Unlike the file messages, cause 1
// names the file here too.
TEST_F(MessageHelpers, ArchiveExceptionMessages) {
  struct Case {
    int cause;
    UINT id;
    const char* text;
  } cases[] = {
      {1, 33604, "An unspecified error occurred when reading/writing\n\"a.cnc\""},
      {2, 33605, " \"a.cnc\"\nPodjęto próbę zapisania pliku otwartego tylko do odczytu."},
      {3, 33606, "\"a.cnc\"\nThe end of file was reached before the drawing had been read completely."},
      {4, 33607, "\"a.cnc\"\nAn attempt was made to read a file opened for writing"},
      {5, 33608, "\"a.cnc\"\nPlik ma nieprawidłowy format, nie można go odczytać\n(Złe indeksowanie)"},
      {6, 33609, "\"a.cnc\"\nThe file has an invalid format, it cannot be read in\n(Bad Class)"},
      {7, 33610, "\"a.cnc\"\nThe file has an invalid version, it cannot be read in\n(Bad Schema)"},
  };
  for (const auto& c : cases) {
    m_ui.Clear();
    EXPECT_EQ(ReportArchiveException(c.cause, "a.cnc", TRUE), c.id);
    EXPECT_EQ(Only().text, c.text) << c.cause;
  }
}

TEST_F(MessageHelpers, UnmappedCausesAndHiddenReports) {
  // 0 and 15 lie just outside the file causes, 0 and 8 just outside the archive causes. The result
  // 0 means no message.
  for (int cause : {0, 15, -1, 1000}) EXPECT_EQ(ReportFileException(cause, "a.cnc", TRUE), 0u) << cause;
  for (int cause : {0, 8, -3}) EXPECT_EQ(ReportArchiveException(cause, "a.cnc", TRUE), 0u) << cause;
  // FALSE suppresses only the box; the id is still returned.
  EXPECT_EQ(ReportFileException(13, "a.cnc", FALSE), 33575u);
  EXPECT_EQ(ReportArchiveException(6, "a.cnc", FALSE), 33609u);
  // Covers the unmapped causes above as well, which asked for a box and got none. It has to
  // precede the next report, which does show one.
  EXPECT_TRUE(m_ui.Calls().empty());
  // Without a file name the quotes stay empty rather than showing "%1".
  ReportFileException(2, nullptr, TRUE);
  EXPECT_EQ(Only().text, "Cannot find file\n\"\"");
}

// Uses no fixture, so the service found at the start is not one that a fixture has just installed.
TEST(MessageService, ScopedServiceRestoresPrevious) {
  CMessageService* before = &GetMessageService();
  CHeadlessMessageService outer, inner;
  {
    CScopedMessageService a(outer);
    {
      CScopedMessageService b(inner);
      AfxMessageBox("inner");
    }
    AfxMessageBox("outer");
  }
  EXPECT_EQ(&GetMessageService(), before);
  // Stops the test on a wrong count, so that the first element is not read from an empty list. One
  // box in each also shows that the inner message did not reach the outer service.
  ASSERT_EQ(inner.Calls().size(), 1u);
  ASSERT_EQ(outer.Calls().size(), 1u);
  EXPECT_EQ(outer.Calls()[0].text, "outer");
}
