// The headless document framework: views as observers, the title from the
// path, the four-entry recent list, template strings and documents, the
// save question, and saving and opening through Serialize without losing
// the old file or the document on a failure.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>

#include "core/CArchive.h"
#include "core/Document.h"
#include "core/Exceptions.h"
#include "core/MessageService.h"
#include "core/Settings.h"
#include "core/TempFile.h"
#include "core/WinApp.h"

namespace {

// Stores the hints in the order they arrive, so a test can compare both which updates a view got
// and how often.
class RecordingView : public CView {
 public:
  std::vector<LPARAM> hints;
  void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

// One integer; a stored 13 reads back as a damaged file.
class NumberDoc : public CDocument {
 public:
  int32_t value = 0;
  int deletes = 0;
  // The count lets a test tell an open that was refused before clearing the document from one that
  // failed later.
  void DeleteContents() override {
    value = 0;
    ++deletes;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << value;
    } else {
      ar >> value;
      // The throw comes after value was filled, so the document holds 13 at that moment. A zero
      // seen later therefore means the contents were cleared after the failure.
      if (value == 13) AfxThrowArchiveException(CArchiveException::badIndex);
    }
  }
};

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() : folder("core-doc"), scoped(messages) {}
  CString Path(const char* name) const { return folder.GetPath() + "/" + name; }
  CTempFolder folder;
  CHeadlessMessageService messages;
  // Declared after messages because it is built from it: members are destroyed in reverse order,
  // so the scope ends while the service still exists.
  CScopedMessageService scoped;
};

TEST_F(DocumentTest, ViewsObserveTheDocumentButNotTheSender) {
  NumberDoc doc;
  RecordingView a, b;
  doc.AddView(&a);
  doc.AddView(&b);
  doc.AddView(&a);  // once only
  // Sender a is skipped, so only b gets 7. The null sender of the next call skips nobody, and a
  // gets a single 9 although it was added twice.
  doc.UpdateAllViews(&a, 7);
  doc.UpdateAllViews(nullptr, 9);
  EXPECT_EQ(a.hints, (std::vector<LPARAM>{9}));
  EXPECT_EQ(b.hints, (std::vector<LPARAM>{7, 9}));
  {
    RecordingView gone;
    doc.AddView(&gone);
    EXPECT_EQ(gone.GetDocument(), &doc);
  }
  EXPECT_EQ(doc.GetViews().size(), 2u);  // a destroyed view leaves
}

TEST_F(DocumentTest, RecentListKeepsFourNewestFirstWithoutDuplicates) {
  // Set before the application exists, so that the recent list saved below lands in the test's own
  // folder.
  SetSettingsFolder(folder.GetPath());
  {
    CWinApp app("test");
    app.SetRegistryKey("Corvane Tessaly");
    ASSERT_EQ(AfxGetApp(), &app);
    NumberDoc doc;
    // Five paths go into four places, which drops one.cnc and leaves five, four, three, two.
    // Adding /A/THREE.cnc then matches three.cnc without regard to case, moves it to the front and
    // takes the new spelling.
    for (const char* path : {"/a/one.cnc", "/a/two.cnc", "/a/three.cnc", "/a/four.cnc", "/a/five.cnc"})
      doc.SetPathName(path);
    EXPECT_EQ(doc.GetTitle(), "five.cnc");
    app.AddToRecentFileList("/A/THREE.cnc");
    const std::vector<CString> expected{"/A/THREE.cnc", "/a/five.cnc", "/a/four.cnc", "/a/two.cnc"};
    EXPECT_EQ(app.GetRecentFiles(), expected);
    app.SaveRecentFileList();
    // Uses the same name and key as app, so the equal list must have come through the saved
    // settings and not from shared memory.
    CWinApp other("test");  // not the process's application
    other.SetRegistryKey("Corvane Tessaly");
    other.LoadRecentFileList();
    EXPECT_EQ(other.GetRecentFiles(), expected);
    EXPECT_EQ(AfxGetApp(), &app);
  }
  EXPECT_EQ(AfxGetApp(), nullptr);
  SetSettingsFolder(nullptr);
}

TEST_F(DocumentTest, TemplateGivesItsStringFieldsAndOwnsItsDocuments) {
  // The fields are separated by line feeds. The first is empty and the one after .cnc is absent,
  // and GetDocString answers FALSE for both.
  CDocTemplate tmpl(128, "\nProgram\nNC Program\nPrograms (*.cnc)\n.cnc",
                    [] { return std::make_unique<NumberDoc>(); });
  CString text;
  EXPECT_FALSE(tmpl.GetDocString(text, CDocTemplate::windowTitle));
  EXPECT_TRUE(tmpl.GetDocString(text, CDocTemplate::filterExt));
  EXPECT_EQ(text, ".cnc");
  EXPECT_FALSE(tmpl.GetDocString(text, CDocTemplate::regFileTypeName));

  CDocument* doc = tmpl.OpenDocumentFile(nullptr);
  ASSERT_NE(doc, nullptr);
  // The title of a new document is the second string field, Program, with a number added.
  EXPECT_EQ(doc->GetTitle(), "Program1");
  EXPECT_EQ(doc->GetDocTemplate(), &tmpl);
  EXPECT_EQ(tmpl.OpenDocumentFile(Path("missing.cnc").GetString()), nullptr);  // refused, not kept
  EXPECT_EQ(tmpl.GetDocuments().size(), 1u);
  // The template owns doc, so the pointer must not be used after this call.
  tmpl.CloseAllDocuments();
  EXPECT_TRUE(tmpl.GetDocuments().empty());
}

TEST_F(DocumentTest, SaveQuestionAnswers) {
  struct Case {
    int answer;
    BOOL result;
    bool saved;
  };
  // The result says whether the caller may go on: No continues without saving, Cancel stops.
  for (const Case c : {Case{IDYES, TRUE, true}, Case{IDNO, TRUE, false}, Case{IDCANCEL, FALSE, false}}) {
    NumberDoc doc;
    doc.SetPathName(Path("q.cnc").GetString(), FALSE);
    // Removes what an earlier round saved, so that the file's existence afterwards shows what this
    // answer did.
    std::remove(Path("q.cnc").GetString());
    doc.SetModifiedFlag();
    messages.Clear();
    messages.QueueAnswer(c.answer);
    EXPECT_EQ(doc.SaveModified(), c.result);
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_EQ(std::ifstream(Path("q.cnc").GetString()).good(), c.saved) << c.answer;
  }
  NumberDoc clean;
  messages.Clear();
  EXPECT_TRUE(clean.SaveModified());
  EXPECT_TRUE(messages.Calls().empty());
  EXPECT_FALSE(clean.DoSave(nullptr));  // no name and nobody to ask
}

TEST_F(DocumentTest, SaveAndOpenRoundTripAndFailuresLoseNothing) {
  NumberDoc doc;
  doc.value = 42;
  doc.SetModifiedFlag();
  ASSERT_TRUE(doc.DoSave(Path("n.cnc").GetString()));
  EXPECT_FALSE(doc.IsModified());
  EXPECT_EQ(doc.GetTitle(), "n.cnc");

  NumberDoc reader;
  reader.value = 5;
  EXPECT_FALSE(reader.OnOpenDocument(Path("absent.cnc").GetString()));
  EXPECT_EQ(reader.value, 5);  // an unopenable file leaves it as it was
  EXPECT_EQ(reader.deletes, 0);
  ASSERT_TRUE(reader.OnOpenDocument(Path("n.cnc").GetString()));
  EXPECT_EQ(reader.value, 42);

  doc.value = 13;  // reads back as damaged
  // With no path given, the save goes to the document's own path, n.cnc. Storing 13 succeeds, only
  // loading it throws.
  ASSERT_TRUE(doc.DoSave(nullptr));
  messages.Clear();
  EXPECT_FALSE(reader.OnOpenDocument(Path("n.cnc").GetString()));
  EXPECT_EQ(messages.Calls().size(), 1u);
  // The reader held 42 before, so zero shows that a damaged file leaves an empty document, not the
  // old or a half-read one.
  EXPECT_EQ(reader.value, 0);

  EXPECT_FALSE(doc.OnSaveDocument(Path("no/such/dir/x.cnc").GetString()));
}

}  // namespace
