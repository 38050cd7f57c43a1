/*
 * Checks how a gear document is stored, loaded, compared and switched on screen. Most tests solve
 * a design, save it into a directory of their own and look at the raw bytes or load them into a
 * second document, while a recording shell stands in for the dialogs and collects errors, prompts
 * and posted commands. The file tests rest on one layout: five 4-byte integers, an optional note,
 * the 344-byte designer record, then the profile list. Failed loads and saves must leave both the
 * document and the old file untouched. Span lists do not delete their spans, so the tests free the
 * local ones themselves.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "gears/GearDesigner.h"
#include "gears/ProfileSpans.h"
#include "gearsdoc/GearsDoc.h"
#include "gearsdoc/GearsShell.h"
#include "quadrel/C3dArc.h"
#include "quadrel/C3dLine.h"

using namespace zovor;
namespace fs = std::filesystem;

namespace {

// Records what the document shows and asks.
struct RecordingShell : CGearsShell {
  // Message id and inserted text, in order of arrival; a null insert is kept as an empty string.
  std::vector<std::pair<UINT, std::string>> errors;
  std::vector<UINT> posted;
  std::vector<std::string> prompts;
  // The answer given to a save prompt. Accepting leaves the proposed path unchanged, so the file
  // lands exactly where the document suggested.
  bool acceptSave = false;
  int units = 1;
  CString folder;
  void ShowError(UINT id, const char* insert) override { errors.emplace_back(id, insert ? insert : ""); }
  void PostCommand(UINT id) override { posted.push_back(id); }
  bool PromptSavePath(CString& path, bool) override {
    prompts.emplace_back(path.GetString());
    return acceptSave;
  }
  int DefaultUnits() const override { return units; }
  CString DrawingFolder() const override { return folder; }
  void SetDrawingFolder(const char* f) override { folder = f; }
};

// Keeps the hint of each update it receives, so a test can count the redraws and tell their kind.
struct HintView : CView {
  std::vector<LPARAM> hints;
  void OnUpdate(CView*, LPARAM hint, CObject*) override { hints.push_back(hint); }
};

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  // The stream buffer iterator skips no whitespace, so bytes such as 0x20 and 0x0A survive. A file
  // that cannot be opened gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const Bytes& b) {
  // Truncation matters because the damage tests rewrite one file name again and again; the tail of
  // a longer earlier case would otherwise remain.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

int32_t IntAt(const Bytes& b, size_t at) {
  // Low byte first: 0F 01 00 00 gives 0x0F + 0x100 = 0x10F. The top byte is widened to unsigned
  // before the shift, since 0x80 or more would not fit a signed int. The caller must make sure
  // that four bytes exist at the offset.
  return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

class GearsDocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Loading creates spans from the class names in the file, so the classes must be registered
    // before any archive is read.
    RegisterGearEngineClasses();
    SetGearsShell(&shell);
    // Process id and test name together keep tests that run at the same time out of each other's
    // directory.
    dir = fs::temp_directory_path() / ("gearsdoc-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The shell is a member of the fixture and must be uninstalled before it is destroyed.
    SetGearsShell(nullptr);
    fs::remove_all(dir);
  }

  // A solved gear (or rack) with its profile built.
  static void Design(CGearsDoc& doc, int gearType = kGearWheel, int teeth = 17) {
    // The order counts: defaults give module 1, the pitch relations then derive the rest from
    // module and teeth (1 mm x 17 teeth = 17 mm pitch diameter), and Modify solves the tooth,
    // without which BuildProfile refuses. A failed ASSERT leaves just this helper, not the calling
    // test.
    doc.m_Designer.SetDefaults(1);
    doc.m_Designer.m_GearType = gearType;
    doc.m_Designer.m_Teeth = teeth;
    doc.m_Designer.ApplyPitchRelations(kGivenModule | kGivenTeeth);
    ASSERT_TRUE(doc.m_Designer.Modify(kModifyNominal, 0, 0).Succeeded());
    // BuildProfile appends, so spans of an earlier design must go first.
    doc.ClearProfiles(false);
    ASSERT_TRUE(doc.m_Designer.BuildProfile(doc.m_ProfileList));
    doc.m_HasDesign = 1;
  }

  std::string Path(const char* name) const { return (dir / name).string(); }

  RecordingShell shell;
  fs::path dir;
};

TEST_F(GearsDocTest, FileLayoutWithAndWithoutNote) {
  CGearsDoc doc;
  Design(doc);
  doc.m_Units = 2;
  doc.m_SingleTooth = 0;
  doc.m_DisplayFlags = 0x10F;
  ASSERT_TRUE(doc.OnSaveDocument(Path("plain.gear").c_str()));
  const Bytes plain = ReadBytes(dir / "plain.gear");
  // Five integers make 20 bytes, and the designer record adds 344.
  ASSERT_GT(plain.size(), 20u + CGearDesigner::kRecordBytes);
  // The header in order: note flag, units, design flag, single tooth, display flags.
  EXPECT_EQ(IntAt(plain, 0), 0);
  EXPECT_EQ(IntAt(plain, 4), 2);
  EXPECT_EQ(IntAt(plain, 8), 1);
  EXPECT_EQ(IntAt(plain, 12), 0);
  EXPECT_EQ(IntAt(plain, 16), 0x10F);
  EXPECT_EQ(IntAt(plain, 20), 0);   // the designer's version
  // Offset 72 in the record: version, valid flag and a reserved integer take 12 bytes, six doubles
  // 48, then gear type, external and show-tooth 12 more. Moving a stored field breaks existing
  // files.
  EXPECT_EQ(IntAt(plain, 20 + 72), 17);  // teeth
  // The profile list: its count, then the first span's class record.
  const size_t list = 20 + CGearDesigner::kRecordBytes;
  // The list begins at 20 + 344 = 364 with a two-byte count, low byte first.
  EXPECT_EQ(plain[list] | plain[list + 1] << 8, doc.m_ProfileList.GetCount());
  // Thirteen bytes reach into the class name: tag, schema and name length take two bytes each,
  // which leaves seven characters, enough for C3dLine.
  const std::string head(plain.begin() + list + 2, plain.begin() + list + 2 + 13);
  EXPECT_NE(head.find("C3d"), std::string::npos);

  // "Ząb" is three bytes in the 8-bit code page ('ą' is 0xB9).
  doc.m_NoteText = "Ząb";
  ASSERT_TRUE(doc.OnSaveDocument(Path("note.gear").c_str()));
  const Bytes noted = ReadBytes(dir / "note.gear");
  EXPECT_EQ(IntAt(noted, 0), 1);
  // The note sits between header and design as a length byte and its characters, 1 + 3 bytes, so
  // the design moves from 20 to 24. The rest of the file must not change.
  EXPECT_EQ((Bytes{noted.begin() + 20, noted.begin() + 24}), (Bytes{3, 'Z', 0xB9, 'b'}));
  EXPECT_EQ(Bytes(noted.begin() + 24, noted.end()), Bytes(plain.begin() + 20, plain.end()));
}

TEST_F(GearsDocTest, RoundTripKeepsDesignProfileAndNote) {
  for (int gearType : {kGearWheel, kGearRack}) {
    SCOPED_TRACE(gearType);
    CGearsDoc doc;
    Design(doc, gearType);
    // The letter outside ASCII has to survive the way into the 8-bit code page and back.
    doc.m_NoteText = "koło 17 z";
    doc.m_Units = 2;
    ASSERT_TRUE(doc.OnSaveDocument(Path("gear.gear").c_str()));
    // Saving makes the saved profile the one to compare against.
    EXPECT_TRUE(CGearsDoc::ProfilesEqual(doc.m_PreviousProfile, doc.m_ProfileList));

    CGearsDoc back;
    ASSERT_TRUE(back.OnOpenDocument(Path("gear.gear").c_str()));
    EXPECT_TRUE(shell.errors.empty());
    EXPECT_EQ(back.m_ProfileList.GetCount(), doc.m_ProfileList.GetCount());
    EXPECT_TRUE(CGearsDoc::ProfilesEqual(back.m_ProfileList, doc.m_ProfileList));
    EXPECT_TRUE(CGearsDoc::ProfilesEqual(back.m_PreviousProfile, back.m_ProfileList));
    EXPECT_EQ(back.m_NoteText, doc.m_NoteText);
    EXPECT_EQ(back.m_Units, 2);
    EXPECT_EQ(back.m_HasDesign, 1);
    EXPECT_EQ(back.m_Designer.m_GearType, gearType);
    // Compared exactly, without a tolerance: the doubles are stored in binary and must not be
    // recomputed differently on loading.
    EXPECT_EQ(back.m_Designer.m_PitchDiameter, doc.m_Designer.m_PitchDiameter);
    EXPECT_EQ(back.m_Designer.m_TipPolarAngle, doc.m_Designer.m_TipPolarAngle);
    EXPECT_FALSE(back.IsModified());
    // Written again, the file is the same to the byte.
    ASSERT_TRUE(back.OnSaveDocument(Path("again.gear").c_str()));
    EXPECT_EQ(ReadBytes(dir / "again.gear"), ReadBytes(dir / "gear.gear"));
  }
}

TEST_F(GearsDocTest, ReadsTheWideNoteForm) {
  CGearsDoc doc;
  Design(doc);
  doc.m_NoteText = "ab";
  ASSERT_TRUE(doc.OnSaveDocument(Path("n.gear").c_str()));
  Bytes b = ReadBytes(dir / "n.gear");
  // 02 'a' 'b' becomes FF FE FF 02 'a' 00 'b' 00.
  b.erase(b.begin() + 20, b.begin() + 23);
  const Bytes wide{0xFF, 0xFE, 0xFF, 0x02, 'a', 0, 'b', 0};
  b.insert(b.begin() + 20, wide.begin(), wide.end());
  WriteBytes(dir / "w.gear", b);
  CGearsDoc back;
  ASSERT_TRUE(back.OnOpenDocument(Path("w.gear").c_str()));
  EXPECT_EQ(back.m_NoteText, "ab");
  EXPECT_TRUE(CGearsDoc::ProfilesEqual(back.m_ProfileList, doc.m_ProfileList));
}

// A short or damaged file, or an object in the profile that is no span, is
// reported with the file's name and leaves the open document as it was.
TEST_F(GearsDocTest, DamagedFileLeavesTheDocumentAsItWas) {
  CGearsDoc source;
  Design(source, kGearWheel, 23);
  source.m_NoteText = "x";
  ASSERT_TRUE(source.OnSaveDocument(Path("good.gear").c_str()));
  const Bytes good = ReadBytes(dir / "good.gear");

  // A profile holding a designer record instead of spans.
  Bytes foreign;
  {
    CFile file;
    ASSERT_TRUE(file.Open(Path("foreign.gear").c_str(), CFile::modeCreate | CFile::modeWrite));
    CArchive ar(&file, CArchive::store);
    // A well-formed header written by hand: no note, metric, with a design, single tooth, the
    // default display flags. Together with the valid record after it, this leaves the object in
    // the list as the one thing to refuse.
    ar << uint32_t{0} << int32_t{1} << int32_t{1} << int32_t{1} << int32_t{0x806};
    CGearDesigner designer;
    designer.Serialize(ar);
    CObList list;
    // The list holds a bare pointer and does not delete it, so an object on the stack will do.
    list.AddTail(&designer);
    list.Serialize(ar);
    // Flushes the archive's buffer into the file; the end of the block then closes the file before
    // it is read back.
    ar.Close();
  }
  foreign = ReadBytes(dir / "foreign.gear");

  struct Case {
    const char* name;
    Bytes bytes;
  };
  // With the note "x" the design starts at 22. Seven bytes end inside the units, 21 right after
  // the note's length byte, 200 inside the design record (22 to 365), and dropping one byte cuts
  // the last span. The huge note escapes from a one-byte to a two-byte and then a four-byte
  // length, 0x7FFFFFFF, with no characters behind it.
  const Case cases[] = {
      {"empty", {}},
      {"in the flags", Bytes(good.begin(), good.begin() + 7)},
      {"in the note", Bytes(good.begin(), good.begin() + 21)},
      {"in the design", Bytes(good.begin(), good.begin() + 200)},
      {"in the profile", Bytes(good.begin(), good.end() - 1)},
      {"huge note", [&] { Bytes b(good.begin(), good.begin() + 20); b.insert(b.end(), {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}); return b; }()},
      {"foreign object", foreign},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir / "bad.gear", c.bytes);
    CGearsDoc doc;
    Design(doc);
    doc.m_NoteText = "mine";
    // Gives the previous profile the same spans, so that both lists can be checked against one
    // copy.
    doc.SyncPreviousProfile();
    CSpanObList before;
    // Real copies are needed: a load that replaced the document's spans would also delete the ones
    // a plain pointer list refers to.
    AppendSpanCopies(before, doc.m_ProfileList);
    shell.errors.clear();

    EXPECT_FALSE(doc.OnOpenDocument(Path("bad.gear").c_str()));
    ASSERT_EQ(shell.errors.size(), 1u);
    EXPECT_NE(shell.errors[0].first, 0u);
    EXPECT_EQ(shell.errors[0].second, Path("bad.gear"));
    EXPECT_EQ(doc.m_NoteText, "mine");
    // The damaged files carry 23 teeth or the default 14, so 17 shows that nothing of them was
    // taken over.
    EXPECT_EQ(doc.m_Designer.m_Teeth, 17);
    EXPECT_TRUE(CGearsDoc::ProfilesEqual(doc.m_ProfileList, before));
    EXPECT_TRUE(CGearsDoc::ProfilesEqual(doc.m_PreviousProfile, before));
    DeleteSpans(before);
  }
  shell.errors.clear();
  CGearsDoc doc;
  EXPECT_FALSE(doc.OnOpenDocument(Path("missing.gear").c_str()));
  EXPECT_EQ(shell.errors.size(), 1u);
}

// Every cut of a good file is refused, whatever field it ends in.
TEST_F(GearsDocTest, EveryTruncationIsRefused) {
  CGearsDoc source;
  Design(source, kGearRack, 8);
  source.m_NoteText = "cut";
  ASSERT_TRUE(source.OnSaveDocument(Path("whole.gear").c_str()));
  const Bytes whole = ReadBytes(dir / "whole.gear");
  CGearsDoc doc;
  Design(doc);
  // Runs from the empty file to one byte short of the whole, reusing one document, so damage left
  // by an earlier cut would add up and show at the end.
  for (size_t n = 0; n < whole.size(); ++n) {
    WriteBytes(dir / "cut.gear", Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n)));
    ASSERT_FALSE(doc.OnOpenDocument(Path("cut.gear").c_str())) << n;
  }
  EXPECT_EQ(shell.errors.size(), whole.size());
  // The source is a rack with a note, the document a wheel without one; either field would betray
  // a partly applied load.
  EXPECT_EQ(doc.m_Designer.m_GearType, kGearWheel);
  EXPECT_TRUE(doc.m_NoteText.IsEmpty());
}

// A line whose record cannot be written, as on a full disk.
struct UnwritableLine : C3dLine {
  using C3dLine::C3dLine;
  void Serialize(CArchive& ar) override {
    // Throws while the span is being stored, after the header and the design have already gone
    // into the archive.
    if (ar.IsStoring()) AfxThrowFileException(CFileException::diskFull);
    C3dLine::Serialize(ar);
  }
};

TEST_F(GearsDocTest, FailedSaveKeepsTheOldFile) {
  CGearsDoc doc;
  Design(doc);
  ASSERT_TRUE(doc.DoSave(Path("keep.gear").c_str()));
  const Bytes old = ReadBytes(dir / "keep.gear");
  Design(doc, kGearRack);
  // Placed last, so the failure comes as late as possible in the profile.
  doc.m_ProfileList.AddTail(new UnwritableLine(C3dPoint(0, 0), C3dPoint(1, 1)));
  // The helper changes fields directly, so the flag is set by hand; a failed save must not clear
  // it.
  doc.SetModifiedFlag(TRUE);

  EXPECT_FALSE(doc.DoSave(Path("keep.gear").c_str()));
  ASSERT_EQ(shell.errors.size(), 1u);
  EXPECT_EQ(shell.errors[0].second, Path("keep.gear"));
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(ReadBytes(dir / "keep.gear"), old);
  // The profile that failed to save is not taken as the saved one.
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(doc.m_PreviousProfile, doc.m_ProfileList));
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);  // no temporary file left behind
}

TEST_F(GearsDocTest, SaveWithoutPathAsksWithTheTitleInTheDrawingFolder) {
  CGearsDoc doc;
  Design(doc);
  shell.folder = dir.string().c_str();
  EXPECT_FALSE(doc.DoSave(nullptr));
  ASSERT_EQ(shell.prompts.size(), 1u);
  // Without a title the document falls back to a built-in name and adds the extension.
  EXPECT_EQ(shell.prompts[0], Path("VazeduviZado.gear"));

  doc.SetTitle("Untitled");
  shell.acceptSave = true;
  shell.prompts.clear();
  const std::string target = Path("Untitled.gear");
  shell.folder = dir.string().c_str();
  EXPECT_TRUE(doc.DoSave(nullptr));
  ASSERT_EQ(shell.prompts.size(), 1u);
  EXPECT_EQ(shell.prompts[0], target);
  EXPECT_TRUE(fs::exists(target));
  EXPECT_EQ(std::string(doc.GetPathName().GetString()), target);
  // A successful save hands the folder of the chosen path back to the shell.
  EXPECT_EQ(std::string(shell.folder.GetString()), dir.string());
}

TEST_F(GearsDocTest, ProfilesEqualComparesKindAndDefiningPoints) {
  CSpanObList a, b;
  a.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0)));
  b.AddTail(new C3dLine(C3dPoint(0, 0), C3dPoint(1, 0)));
  EXPECT_TRUE(CGearsDoc::ProfilesEqual(a, b));
  b.AddTail(new C3dLine(C3dPoint(1, 0), C3dPoint(2, 0)));
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(a, b));  // counts differ
  // Both lists now hold two lines and differ by 1e-12 in one coordinate: the comparison has no
  // tolerance.
  a.AddTail(new C3dLine(C3dPoint(1, 0), C3dPoint(2, 1e-12)));
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(a, b));  // an end moved
  DeleteSpans(a);
  DeleteSpans(b);

  // A point is equal only to itself, even to a point of the same place.
  C3dPoint* p = new C3dPoint(1, 2);
  a.AddTail(p);
  b.AddTail(new C3dPoint(1, 2));
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(a, b));
  // Passes because both sides hold the very same point object.
  EXPECT_TRUE(CGearsDoc::ProfilesEqual(a, a));
  DeleteSpans(a);
  DeleteSpans(b);

  CGearsDoc doc;
  Design(doc);
  AppendSpanCopies(a, doc.m_ProfileList);
  EXPECT_TRUE(CGearsDoc::ProfilesEqual(a, doc.m_ProfileList));
  // The same ends as a line instead of an arc.
  POSITION pos = a.GetHeadPosition();
  while (pos) {
    // GetNext moves pos on to the following span, so the position of the current one is kept for
    // SetAt.
    const POSITION at = pos;
    C3dBase* span = a.GetNext(pos);
    if (span->Identify() != quadrel::kSpanArc) continue;
    // The new line reads its ends from the old span, and SetAt does not free what it replaces;
    // hence the delete comes afterwards.
    a.SetAt(at, new C3dLine(span->GetStartPoint(), span->GetEndPoint()));
    delete span;
    break;
  }
  EXPECT_FALSE(CGearsDoc::ProfilesEqual(a, doc.m_ProfileList));
  DeleteSpans(a);
}

TEST_F(GearsDocTest, NewDocumentTogglesAndUnits) {
  shell.units = 2;
  CGearsDoc doc;
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_Units, 2);
  EXPECT_EQ(doc.m_HasDesign, 0);
  // 0x806 = 0x800 + 4 + 2: root axis, base circle and pitch circle are on, as the toggle table
  // below maps the bits.
  EXPECT_EQ(doc.m_DisplayFlags, 0x806);
  EXPECT_EQ(doc.m_Designer.m_DiametralPitch, 8.0);  // the inch defaults
  EXPECT_EQ(shell.posted, std::vector<UINT>{ID_GEAR_NEW_PROFILE});
  // Documents hold millimetres; with inch units 25.4 becomes 1 and -50.8 becomes -2.
  const C3dPoint shown = doc.ToDocumentUnits(C3dPoint(25.4, -50.8, 0));
  EXPECT_DOUBLE_EQ(shown.x, 1.0);
  EXPECT_DOUBLE_EQ(shown.y, -2.0);

  HintView view;
  doc.AddView(&view);
  CCmdUI ui(ID_VIEW_TIP_CIRCLE);
  ASSERT_TRUE(doc.OnCmdMsg(ID_VIEW_TIP_CIRCLE, CN_UPDATE_COMMAND_UI, &ui));
  EXPECT_FALSE(ui.m_bEnabled);  // no design yet
  // The tip circle is bit 1, which 0x806 leaves clear.
  EXPECT_EQ(ui.m_nCheck, 0);

  const struct {
    UINT id;
    int bit;
  } toggles[] = {{ID_VIEW_BASE_CIRCLE, 4}, {ID_VIEW_PITCH_CIRCLE, 2}, {ID_VIEW_TIP_CIRCLE, 1},
                 {ID_VIEW_ROOT_CIRCLE, 8}, {ID_VIEW_TIP_AXIS, 0x100}, {ID_VIEW_PITCH_AXIS, 0x200},
                 {ID_VIEW_BASE_AXIS, 0x400}, {ID_VIEW_ROOT_AXIS, 0x800}};
  doc.m_HasDesign = 1;
  for (const auto& t : toggles) {
    SCOPED_TRACE(t.id);
    const int before = doc.m_DisplayFlags;
    ASSERT_TRUE(doc.OnCmdMsg(t.id, CN_COMMAND, nullptr));
    // The exclusive or proves that one bit flips and its neighbours stay. The flags carry over
    // between rounds: from 0x806 the eight toggles end at 0x709.
    EXPECT_EQ(doc.m_DisplayFlags, before ^ t.bit);
    CCmdUI state(t.id);
    doc.OnCmdMsg(t.id, CN_UPDATE_COMMAND_UI, &state);
    EXPECT_TRUE(state.m_bEnabled);
    EXPECT_EQ(state.m_nCheck, (doc.m_DisplayFlags & t.bit) ? 1 : 0);
  }
  // One drawing hint per toggle; the update queries in between must not cause a redraw.
  EXPECT_EQ(view.hints, std::vector<LPARAM>(8, kHintDrawing));
  // The view is destroyed before the document, which would otherwise be left with a dangling
  // pointer.
  doc.RemoveView(&view);
}

}  // namespace
