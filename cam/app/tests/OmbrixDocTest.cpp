// The CAM document: machine and display bits, new-program defaults,
// emptying, the list helpers, variables, geometry undo (steps never outlive
// their geometry), lookups, extents, unique names, work groups, picking and
// snapping.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "camapp/Hint.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixShell.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/RecordingDC.h"
#include "core/StringTable.h"
#include "operations/PatternGrid.h"
#include "operations/PrivateGeometry.h"
#include "toolpath/Affine.h"
#include "toolpath/Span.h"

namespace {

// Records the updates a document sends, in order, so a test can check both which hints came and
// their sequence. AddView is given its address, so each test that uses it calls RemoveView before
// the local view goes out of scope; the fixture's document lives longer than the view.
class HintView : public CView {
 public:
  struct Update {
    LPARAM hint;
    uintptr_t first;
  };
  std::vector<Update> updates;
  void OnUpdate(CView*, LPARAM hint, CObject* object) override {
    // The cast gives null both for a null object and for an object that is not a CHint. Either
    // case is recorded with first = 0, so a zero in updates can also mean that no hint object
    // came.
    const auto* h = dynamic_cast<CHint*>(object);
    updates.push_back({hint, h ? h->m_first : 0});
  }
};

// An operation of any type code; a pattern names its grid, an external
// command removes the geometries it lists.
class FakeOp : public CNC_Data, public IPatternGridOwner, public IPrivateGeometryOwner {
 public:
  // With the default empty grid name the operation stands for one without a grid; only the pattern
  // tests pass a name.
  explicit FakeOp(int type, const char* grid = "") : m_type(type), m_grid(grid) {}
  int GetType() const override { return m_type; }
  void GetGridName(CString& name) const override { name = m_grid; }
  void DeleteGeometryFrom(CNcOperationDocument& doc) override {
    // ~0 sets every kind bit, so the kind excludes nothing and the name alone decides what goes.
    for (const CString& name : m_private) doc.RemoveGeometryByName(name.GetString(), ~0);
  }
  int m_type;
  CString m_grid;
  // Filled in by the test before the operation is deleted; DeleteGeometryFrom reads it at that
  // moment.
  std::vector<CString> m_private;
};

class OmbrixDocTest : public apptest::AppFixture {
 protected:
  // Members are built in the order they are declared, so shell exists before its address is
  // installed here, and doc is constructed only after that, with the headless shell already in
  // place. Moving doc above previousShell would break this.
  OmbrixDocTest() : previousShell(SetOmbrixShell(&shell)) {}
  ~OmbrixDocTest() override { SetOmbrixShell(previousShell); }

  // A geometry through the points, open unless the last is the first.
  CGeometry* Add(const char* name, int kind, std::vector<C3dPoint> points) {
    // The document takes the new geometry over, so no test deletes it. The returned pointer is
    // only borrowed and goes stale once the geometry is removed, undone or emptied away.
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_nType = kind;
    // The kind must equal kPattern exactly; a combination such as kGrid | kPattern takes the span
    // branch. There n points give n - 1 spans, and writing the test as i + 1 < size keeps an empty
    // list from wrapping the unsigned count.
    if (kind == CGeometry::kPattern)
      for (const C3dPoint& p : points) g->AddTail(new C3dPoint(p));
    else
      for (size_t i = 0; i + 1 < points.size(); ++i) g->AddSpan(CSpan(points[i], points[i + 1]));
    doc.AddGeometry(g);
    return g;
  }
  CGeometry* AddBox(const char* name, int kind, double x0, double y0, double x1, double y1) {
    // Five points give four spans, anticlockwise from (x0, y0). The last point repeats the first,
    // which closes the contour, and the start point is the lower left corner when x0 < x1 and y0 <
    // y1.
    return Add(name, kind, {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}});
  }
  std::vector<CString> Names() const {
    std::vector<CString> out;
    // Keeps the list order, so comparing the result checks the position of a geometry as well as
    // its presence.
    for (CGeometry* g : doc.m_GeometryList) out.push_back(g->m_strName);
    return out;
  }

  // Declared ahead of previousShell and doc because the constructor depends on that order.
  CHeadlessOmbrixShell shell;
  COmbrixShell* previousShell;
  COmbrixDoc doc;
};

// ---------------------------------------------------------------------------
// Machine and display bits, defaults

TEST_F(OmbrixDocTest, MachineTypeKeepsOneMachineBit) {
  struct Case {
    int type;
    UINT bit;
  };
  // Types 0 and 1 share the mill bit, and the unknown type 7 falls back to it too, although the
  // machine tool still reports 7.
  for (const Case c : {Case{0, DISPLAY_MILL}, Case{1, DISPLAY_MILL}, Case{2, DISPLAY_LATHE}, Case{3, DISPLAY_WIRE},
                       Case{7, DISPLAY_MILL}}) {
    // Asks for the three machine bits at once plus bit 0. After SetMachineType just one machine
    // bit may be left, and bit 0 must survive: for a lathe the result is 0x0001 | DISPLAY_LATHE.
    doc.SetDisplayOptions(0xE001);
    doc.SetMachineType(c.type);
    EXPECT_EQ(doc.m_nDisplayOptions, 0x0001u | c.bit) << c.type;
    EXPECT_EQ(doc.m_MachineTool.GetMachineType(), c.type);
  }
  doc.SetMachineType(1);
  // Three values part ways here. The call returns the 0x4001 it was given and the machine tool
  // keeps that number, while the document swaps the foreign machine bit for the mill bit of type 1
  // and holds 0x2001.
  EXPECT_EQ(doc.SetDisplayOptions(0x4001), 0x4001u);
  EXPECT_EQ(doc.m_nDisplayOptions, 0x2001u);
  EXPECT_EQ(doc.m_MachineTool.nDisplayOptions, 0x4001);
}

TEST_F(OmbrixDocTest, ConstructionAndNewDocumentDefaults) {
  EXPECT_EQ(doc.m_nDisplayOptions, 39u | DISPLAY_MILL);
  // 1e32 is the setting that selects the automatic snap distance rather than a real length.
  EXPECT_EQ(doc.m_dSnapDistance, 1e32);
  EXPECT_TRUE(doc.m_BilletBox.IsInvalid());
  EXPECT_EQ(doc.m_OptionBlock[4], 4);
  EXPECT_EQ(doc.m_OptionBlock[6], 4);

  // The stored machine number has to be in place before OnNewDocument, which takes the machine
  // type from it and picks the display defaults to match: 0x25 for the lathe, 7 for the mill.
  StoreInt("CAM", "Defaults", "MachineID", 2);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_nMachineType, 2);
  EXPECT_EQ(doc.m_nDisplayOptions, 0x25u | DISPLAY_LATHE);
  EXPECT_EQ(doc.m_SavedTime.GetTime(), CTime(1980, 1, 1, 0, 0, 0).GetTime());
  EXPECT_EQ(doc.m_strDrawingName, "<ToDo : Enter the drawing file if imported from else where");
  EXPECT_EQ(doc.m_strDescription, "<ToDo : Enter this program description, or set this blank>");
  EXPECT_EQ(doc.m_strPartNumber, "<ToDo : Enter This program Number if required, or set this blank>");
  EXPECT_EQ(doc.m_nProgramNumber, 100);
  EXPECT_EQ(doc.m_nDigitiseState, 2);
  EXPECT_EQ(doc.m_ViewExtents.low.x, -50.0);
  EXPECT_EQ(doc.m_ViewExtents.high.z, 50.0);

  // A second new program on the same document shows that the defaults replace the old bits: 0x20
  // from the lathe's 0x25 is gone from the mill's 7.
  StoreInt("CAM", "Defaults", "MachineID", 1);
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_nDisplayOptions, 7u | DISPLAY_MILL);
}

TEST_F(OmbrixDocTest, ClosingMakesTheMachineTypeTheDefault) {
  doc.SetMachineType(2);
  doc.m_pPendingOp = new FakeOp(1);
  // The document is a fixture member and is read again below, so closing must not delete the
  // document object itself, only clear what it holds.
  doc.OnCloseDocument();
  EXPECT_EQ(app.GetMachineId(), 2);
  EXPECT_EQ(doc.m_pPendingOp, nullptr);
}

TEST_F(OmbrixDocTest, DeleteContentsEmptiesAllButSubroutineAndFileNames) {
  HintView view;
  doc.AddView(&view);
  doc.m_strSubroutineName = "SUB";
  doc.m_strToolFileName = "tools.tlf";
  doc.m_strSetupFileName = "mill.mcn";
  doc.m_strNcFile = "out.pun";
  doc.m_strDescription = "part";
  doc.m_nNcFileCount = 3;
  doc.m_ProgramList.AddTail(new FakeOp(1));
  // The position is set so that its reset can be seen. It points into m_ProgramList and would
  // dangle if the list were emptied without clearing it.
  doc.m_posCurrent = doc.m_ProgramList.GetHeadPosition();
  doc.m_WorkGroupList.AddTail(new CWorkGroup(1, "G54", C3dPoint()));
  doc.SetVariable("depth", 4.0);
  doc.AddAxisMarker(C3dPoint(), 5.0);
  AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  // Starts a pick, so that the check for m_nPickMode 0 below proves that emptying also ends a pick
  // in progress.
  doc.SetSelectMode(7, IDS_DOC_PICK_CONTOUR);

  doc.DeleteContents();
  EXPECT_EQ(doc.m_strSubroutineName, "SUB");
  EXPECT_EQ(doc.m_strToolFileName, "tools.tlf");
  EXPECT_EQ(doc.m_strSetupFileName, "mill.mcn");
  EXPECT_TRUE(doc.m_strNcFile.IsEmpty());
  EXPECT_TRUE(doc.m_strDescription.IsEmpty());
  EXPECT_EQ(doc.m_nNcFileCount, 0);
  EXPECT_TRUE(doc.m_ProgramList.IsEmpty());
  EXPECT_EQ(doc.m_posCurrent, nullptr);
  EXPECT_TRUE(doc.m_GeometryList.IsEmpty());
  EXPECT_TRUE(doc.m_WorkGroupList.IsEmpty());
  EXPECT_TRUE(doc.m_MarkerLines.IsEmpty());
  EXPECT_EQ(doc.GetVariableCount(), 0);
  EXPECT_EQ(doc.m_nPickMode, 0);
  // Must be an ASSERT, because back() on an empty vector is undefined. Only the last hint is
  // checked; the setup above may have sent others.
  ASSERT_FALSE(view.updates.empty());
  EXPECT_EQ(view.updates.back().hint, HINT_DOC_DELETE_CONTENTS);
  doc.RemoveView(&view);
}

// ---------------------------------------------------------------------------
// List helpers

TEST_F(OmbrixDocTest, DeletingTheCurrentItemMovesItToANeighbour) {
  CNC_Data* ops[3] = {new FakeOp(1), new FakeOp(1), new FakeOp(1)};
  for (CNC_Data* op : ops) doc.m_ProgramList.AddTail(op);
  // The current item is set to the very position being deleted, so the document has to choose the
  // neighbour before the node is gone. The three deletions walk through next, previous and none.
  POSITION middle = doc.m_ProgramList.Find(ops[1]);
  doc.m_posCurrent = middle;
  doc.DeleteProgramItem(middle);  // the next one
  EXPECT_EQ(doc.m_ProgramList.GetAt(doc.m_posCurrent), ops[2]);
  doc.DeleteProgramItem(doc.m_posCurrent);  // the last: the previous one
  EXPECT_EQ(doc.m_ProgramList.GetAt(doc.m_posCurrent), ops[0]);
  doc.DeleteProgramItem(doc.m_posCurrent);  // the only one: none
  EXPECT_EQ(doc.m_posCurrent, nullptr);
  EXPECT_TRUE(doc.m_ProgramList.IsEmpty());
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(OmbrixDocTest, PatternGridGoesOnlyWhenItsKindIsExactlyGrid) {
  // Three geometries separate the cases: G1 is a plain grid, G2 has the grid bit together with
  // another, and G3 is no grid at all.
  Add("G1", CGeometry::kGrid, {{0, 0, 0}, {1, 1, 0}});
  Add("G2", CGeometry::kGrid | CGeometry::kPattern, {{0, 0, 0}, {1, 1, 0}});
  Add("G3", CGeometry::kContour, {{0, 0, 0}, {1, 1, 0}});
  // "g1" finds G1 in spite of its case, and "missing" matches nothing, which must not disturb the
  // deletion of its operation. Of the four names only the first removes a geometry.
  for (const char* grid : {"g1", "G2", "G3", "missing"}) doc.m_ProgramList.AddTail(new FakeOp(NCT_Pattern, grid));
  while (!doc.m_ProgramList.IsEmpty()) doc.DeleteProgramItem(doc.m_ProgramList.GetHeadPosition());
  EXPECT_EQ(Names(), (std::vector<CString>{"G2", "G3"}));

  auto* macro = new FakeOp(NCT_Macro);
  // G3 is a contour and survived the pattern above, but a macro goes through DeleteGeometryFrom,
  // which matches by name and ignores the kind.
  macro->m_private = {"G3"};
  doc.m_ProgramList.AddTail(macro);
  doc.DeleteProgramItem(doc.m_ProgramList.GetHeadPosition());
  EXPECT_EQ(Names(), (std::vector<CString>{"G2"}));
}

TEST_F(OmbrixDocTest, CurrentItemSendsOldThenNew) {
  HintView view;
  doc.AddView(&view);
  doc.m_ProgramList.AddTail(new FakeOp(1));
  doc.m_ProgramList.AddTail(new FakeOp(1));
  POSITION first = doc.m_ProgramList.GetHeadPosition();
  doc.SetCurrentItem(first);
  // FALSE makes the call ignore the position handed in. Passing first, which is already current,
  // shows that the tail is chosen all the same.
  doc.SetInsertPoint(FALSE, first);  // not at the selection: the last item
  EXPECT_EQ(doc.m_posCurrent, doc.m_ProgramList.GetTailPosition());
  // Each of the two calls sends a pair, so the sequence is old 0, new first, old first, new tail.
  // The old position is 0 at the start because nothing was current.
  ASSERT_EQ(view.updates.size(), 4u);
  EXPECT_EQ(view.updates[0].hint, HINT_DOC_OLD_CURRENT);
  EXPECT_EQ(view.updates[0].first, 0u);
  EXPECT_EQ(view.updates[1].hint, HINT_DOC_NEW_CURRENT);
  EXPECT_EQ(view.updates[1].first, reinterpret_cast<uintptr_t>(first));
  EXPECT_EQ(view.updates[2].first, reinterpret_cast<uintptr_t>(first));
  doc.RemoveView(&view);
}

TEST_F(OmbrixDocTest, DeletedWorkGroupPutsItsGeometryBack) {
  CGeometry* member = AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  CGeometry* other = AddBox("B", CGeometry::kContour, 0, 0, 10, 10);
  // The datum and offset are set by hand, as if A already belonged to group 2. B carries number 3,
  // so the deletion must leave it alone.
  member->m_ptDatum = C3dPoint(5, 5, 0);
  member->m_nFixtureOffset = 2;
  other->m_nFixtureOffset = 3;
  doc.AddWorkGroup(new CWorkGroup(2, "G55", C3dPoint(5, 5, 0)));
  // A's box starts at (0, 0). Taking away its datum (5, 5) moves the start to x = -5, and then
  // both datum and offset return to zero.
  doc.DeleteWorkGroup(doc.m_WorkGroupList.GetHeadPosition());
  EXPECT_EQ(member->m_nFixtureOffset, 0);
  EXPECT_EQ(member->m_ptDatum.x, 0.0);
  EXPECT_EQ(member->GetStartPoint().x, -5.0);  // moved by minus its datum
  EXPECT_EQ(other->m_nFixtureOffset, 3);
  EXPECT_TRUE(doc.m_WorkGroupList.IsEmpty());
}

TEST_F(OmbrixDocTest, WorkGroupsPurgeNullEntriesAndReapplyNames) {
  AddBox("A", CGeometry::kContour, 0, 0, 1, 1);
  AddBox("B", CGeometry::kContour, 0, 0, 1, 1);
  // A null entry for the lookup below to find and purge; the cast gives the null the list's
  // element type.
  doc.m_WorkGroupList.AddTail(static_cast<CWorkGroup*>(nullptr));
  doc.m_WorkGroupList.AddTail(new CWorkGroup(4, "G57", C3dPoint(1, 2, 0)));
  // Building the lists may have set the flag. Clearing it here proves that the TRUE below comes
  // from the purge.
  doc.SetModifiedFlag(FALSE);
  // Even a lookup that finds nothing cleans the list: the count drops from 2 to 1 and the document
  // becomes modified. Code that holds positions into this list must expect a lookup to change it.
  EXPECT_EQ(doc.FindWorkGroup(9), nullptr);
  EXPECT_EQ(doc.m_WorkGroupList.GetCount(), 1);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_EQ(doc.FindWorkGroupByName("g57")->nNumber, 4);

  CStringArray names;
  // One string per work group, with the member names separated by commas. The blank before B is
  // dropped on the way in, which is why the list reads back as "A,B".
  names.Add("a, B");
  EXPECT_TRUE(doc.ApplyWorkGroups(names));
  names.RemoveAll();
  doc.GetWorkGroupGeometryNames(names);
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_EQ(names[0], "A,B");
  // One unknown name is enough to make the result FALSE, although A in the same string can be
  // found.
  names[0] = "A,Missing";
  EXPECT_FALSE(doc.ApplyWorkGroups(names));
}

// ---------------------------------------------------------------------------
// Variables

TEST_F(OmbrixDocTest, VariablesIgnoreCaseAndRoundTrip) {
  EXPECT_TRUE(doc.SetVariable("DEPTH", 1.0));
  // The same variable in other letters: the value 1.0 is overwritten instead of a second entry
  // being added, so the count after Width is 2, not 3.
  EXPECT_TRUE(doc.SetVariable("Depth", 2.5));
  EXPECT_TRUE(doc.SetVariable("Width", 3.0));
  EXPECT_EQ(doc.GetVariableCount(), 2);
  double value = 0;
  EXPECT_TRUE(doc.GetVariable("depth", value));
  EXPECT_EQ(value, 2.5);
  EXPECT_FALSE(doc.GetVariable("none", value));
  EXPECT_EQ(doc.FindVariable("none"), -1);

  // Gives the number of bytes the variables take in a file, which makes the empty case easy to
  // check.
  auto store = [](COmbrixDoc& d) {
    CMemFile file;
    {
      // The archive buffers its output, so it lives in a scope of its own: its destructor flushes
      // to the file before the length is read.
      CArchive ar(&file, CArchive::store);
      d.SerializeVariables(ar);
    }
    return file.GetLength();
  };
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    doc.SerializeVariables(ar);
  }
  // Writing left the position at the end; without the rewind the load would find no data.
  file.SeekToBegin();
  COmbrixDoc other;
  {
    CArchive ar(&file, CArchive::load);
    other.SerializeVariables(ar);
  }
  ASSERT_EQ(other.GetVariableCount(), 2);
  EXPECT_TRUE(other.GetVariable("WIDTH", value));
  EXPECT_EQ(value, 3.0);

  doc.DeleteVariables();
  EXPECT_EQ(store(doc), 0u);  // no block without variables
  CMemFile empty;
  // The file has no bytes at all, so the loader has to notice the end before it reads a count. The
  // result is an empty set of variables and no exception.
  CArchive ar(&empty, CArchive::load);
  COmbrixDoc older;
  older.SerializeVariables(ar);  // an older file ends before the block
  EXPECT_EQ(older.GetVariableCount(), 0);
}

// ---------------------------------------------------------------------------
// Geometry undo

TEST_F(OmbrixDocTest, ReverseThenUndoPutsTheCopyAtTheEnd) {
  CGeometry* g = AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  // A second geometry makes the change of order visible: the list goes from A, B to B, A, because
  // the restored copy is appended instead of taking the old place.
  AddBox("B", CGeometry::kContour, 0, 0, 10, 10);
  int closed = 0;
  const int before = g->GetOrientation(closed);
  shell.m_dialogAnswer = IDOK;
  // Choice 1 in the dialog stands for orientation 2, and choice 0 for the other one. Starting from
  // 2 the answer is therefore 0, so the direction really changes.
  shell.m_directionChoice = before == 2 ? 0 : 1;  // the other direction
  ASSERT_TRUE(doc.ReverseGeometryDirection(g));
  EXPECT_NE(g->GetOrientation(closed), before);
  EXPECT_TRUE(doc.HasUndoStep(g));

  // After this call g must not be touched, so the checks below reach the restored copy through the
  // tail of the list.
  ASSERT_TRUE(doc.UndoGeometry(g));  // g is deleted
  EXPECT_EQ(doc.GetUndoCount(), 0);
  EXPECT_EQ(Names(), (std::vector<CString>{"B", "A"}));
  EXPECT_EQ(doc.m_GeometryList.GetTail()->GetOrientation(closed), before);
  // The only step has been used up, and the restored copy starts without any, so a second undo
  // reports FALSE.
  EXPECT_FALSE(doc.UndoGeometry(doc.m_GeometryList.GetTail()));
}

TEST_F(OmbrixDocTest, SameDirectionChangesNothingAndStartsTheNeutralPrompt) {
  CGeometry* g = AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  int closed = 0;
  shell.m_dialogAnswer = IDOK;
  // The mapping is turned round compared with the reversing test: orientation 2 gives choice 1, so
  // the dialog is confirmed with the direction the contour already has.
  shell.m_directionChoice = g->GetOrientation(closed) == 2 ? 1 : 0;
  EXPECT_FALSE(doc.ReverseGeometryDirection(g));
  EXPECT_EQ(doc.GetUndoCount(), 0);
  EXPECT_EQ(doc.m_nPromptId, static_cast<UINT>(IDS_DOC_NEXT_COMMAND));
}

TEST_F(OmbrixDocTest, UndoStepsNeverOutliveTheirGeometry) {
  // After New, and after the geometry leaves the list, no step is left.
  for (int way = 0; way < 3; ++way) {
    CGeometry* g = AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
    // The clone is the saved state and g is the geometry the step belongs to. Two steps are added
    // so that dropping just the latest would leave a count of 1 and fail.
    doc.AddUndoStep(g->Clone(), g);
    doc.AddUndoStep(g->Clone(), g);
    if (way == 0) {
      ASSERT_TRUE(doc.OnNewDocument());
    } else if (way == 1) {
      // The lower-case name also checks that removal by name ignores case and still finds the undo
      // steps.
      doc.RemoveGeometryByName("a", CGeometry::kContour);
    } else {
      doc.DeleteAllGeometry();
    }
    EXPECT_EQ(doc.GetUndoCount(), 0) << way;
  }
}

// ---------------------------------------------------------------------------
// Lookups, extents and names

TEST_F(OmbrixDocTest, LookupsMatchKindAndIgnoreCase) {
  // Two names that differ only in case, told apart by their work surface. The lookup follows the
  // list order, so the 1.0 of the earlier one is expected.
  AddBox("Outer", CGeometry::kContour, 0, 0, 10, 10)->m_dWorkSurface = 1.0;
  AddBox("OUTER", CGeometry::kContour, 0, 0, 5, 5);
  CGeometry* inner = AddBox("Inner", CGeometry::kContour, 0, 0, 2, 2);
  inner->m_dWorkSurface = 2.0;
  inner->m_dDepth = 3.0;
  EXPECT_EQ(doc.FindGeometry("outer", CGeometry::kPattern), nullptr);
  EXPECT_EQ(doc.FindGeometry("outer", CGeometry::kContour)->m_dWorkSurface, 1.0);  // the first wins
  double surface = 0, depth = 0, plane = 0;
  doc.m_dFeedPlane = 7.0;
  // The levels come from the first name in the text, not the first geometry in the document: Outer
  // was added earlier, yet Inner's 2.0 and 3.0 are returned. Blanks around the names are trimmed,
  // and the plane is the document's feed plane.
  ASSERT_TRUE(doc.GetGeometryLevels(" inner , Outer", CGeometry::kContour, surface, depth, plane));
  EXPECT_EQ(surface, 2.0);
  EXPECT_EQ(depth, 3.0);
  EXPECT_EQ(plane, 7.0);
  EXPECT_FALSE(doc.GetGeometryLevels("nothing", 7, surface, depth, plane));
  EXPECT_EQ(doc.QueryGeometry("missing", 7), 0);
  EXPECT_EQ(doc.QueryGeometry("inner", 7), 4);
}

TEST_F(OmbrixDocTest, ViewExtentsInflateByWidthOverSevenAndAHalfAtLeastTen) {
  struct Case {
    double width, margin;
  };
  // For width 20, 20 / 7.5 is 2.67, so the minimum of 10 applies. For width 150, 150 / 7.5 is
  // exactly 20. The same margin goes on the y side, whatever the height.
  for (const Case c : {Case{20, 10}, Case{150, 20}}) {
    doc.DeleteAllGeometry();
    AddBox("A", CGeometry::kContour, 0, 0, c.width, 10);
    const C3dRect r = doc.GetViewExtents(TRUE);
    EXPECT_DOUBLE_EQ(r.low.x, -c.margin) << c.width;
    EXPECT_DOUBLE_EQ(r.high.x, c.width + c.margin);
    EXPECT_DOUBLE_EQ(r.high.y, 10 + c.margin);
  }
  doc.DeleteAllGeometry();
  // With no geometry the extents fall back to the default box starting at -50, as in a new
  // program.
  EXPECT_EQ(doc.GetViewExtents(TRUE).low.x, -50.0);

  AddBox("P", CGeometry::kProfile, 0, 5, 40, 20);
  // The profile covers y from 5 to 20, so its mirror image about y = 0 covers -20 to -5 and the
  // joined low is -20. The selection extents below leave the mirror image out and keep 5.
  doc.SetMachineType(2);  // lathe profiles join their mirror image
  EXPECT_EQ(doc.GetGeometryExtents(TRUE).low.y, -20.0);
  EXPECT_EQ(doc.GetSelectionExtents(TRUE).low.y, 5.0);
}

TEST_F(OmbrixDocTest, UniqueNamesTakeTheFirstFreeNumber) {
  CString name;
  ASSERT_TRUE(doc.MakeUniqueGeometryName(name, CGeometry::kContour));
  EXPECT_EQ(name, "Kontur_0");
  // The lower-case name still blocks number 0, since names are compared without case.
  AddBox("kontur_0", CGeometry::kContour, 0, 0, 1, 1);
  AddBox("Kontur_1", CGeometry::kProfile, 0, 0, 1, 1);  // another kind does not count
  ASSERT_TRUE(doc.MakeUniqueGeometryName(name, CGeometry::kContour));
  EXPECT_EQ(name, "Kontur_1");
  // A kind without a prefix of its own gets the fallback prefix and is numbered the same way.
  ASSERT_TRUE(doc.MakeUniqueGeometryName(name, 16));
  EXPECT_EQ(name, "UnknownType_0");
  // Takes the numbers 0 to 998. After these 999 the search gives up and returns FALSE, so callers
  // must check the result.
  for (int n = 0; n < 999; ++n) Add(CString::Formatted("Szyk_%d", n).GetString(), CGeometry::kPattern, {{0, 0, 0}});
  EXPECT_FALSE(doc.MakeUniqueGeometryName(name, CGeometry::kPattern));
}

TEST_F(OmbrixDocTest, EmptySelectionsShowTheMessageOfTheMask) {
  AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  struct Case {
    int mask;
    UINT area, point;
  };
  // Masks 1, 8 and their sum 9 share one pair of messages, while 2 and 4 have their own. The
  // mixture 6 matches no pair and must stay silent.
  for (const Case c : {Case{1, 33593, 33592}, Case{8, 33593, 33592}, Case{9, 33593, 33592}, Case{2, 33591, 33590},
                       Case{4, 33589, 33588}, Case{6, 0, 0}}) {
    messageService.Clear();
    CString names;
    // Both attempts miss on purpose: the rectangle from 50 to 60 and the point (30, 30) lie well
    // clear of the box from 0 to 10.
    EXPECT_FALSE(doc.SelectGeometriesInRect(nullptr, 0, C3dRect(C3dPoint(50, 50, 0), C3dPoint(60, 60, 0)), c.mask,
                                            names));
    EXPECT_FALSE(doc.PickGeometry(nullptr, 0, C3dPoint(30, 30, 0), 1.0, c.mask, names));
    std::vector<UINT> expected;
    // The area message comes first because the rectangle is tried before the point; the order of
    // the ids is compared as well.
    if (c.area) expected = {c.area, c.point};
    EXPECT_EQ(messageService.Ids(), expected) << c.mask;
  }
}

TEST_F(OmbrixDocTest, SelectionAndPicking) {
  AddBox("A", CGeometry::kContour, 0, 0, 10, 10);
  AddBox("B", CGeometry::kContour, 20, 0, 30, 10);
  AddBox("P", CGeometry::kProfile, 0, 5, 10, 8);
  CString names;
  // The rectangle encloses the three boxes, so only the kind mask keeps P out of the result. Names
  // are joined in list order with a comma and a blank.
  EXPECT_TRUE(doc.SelectGeometriesInRect(nullptr, 0, C3dRect(C3dPoint(-1, -1, 0), C3dPoint(31, 11, 0)),
                                         CGeometry::kContour, names));
  EXPECT_EQ(names, "A, B");
  CString name;
  // The point is 0.5 to the right of B's edge at x = 30, within the tolerance of 1.0.
  EXPECT_TRUE(doc.PickGeometry(nullptr, 0, C3dPoint(30.5, 5, 0), 1.0, CGeometry::kContour, name));
  EXPECT_EQ(name, "B");
  // The mirrored point (5, 5) would lie on the profile's lower edge, but the machine is still a
  // mill, so nothing is mirrored and the pick fails.
  EXPECT_FALSE(doc.PickGeometry(nullptr, 0, C3dPoint(5, -5, 0), 0.5, CGeometry::kProfile, name));
  doc.SetMachineType(2);  // the mirrored point hits the profile's top
  EXPECT_TRUE(doc.PickGeometry(nullptr, 0, C3dPoint(5, -8, 0), 0.5, CGeometry::kProfile, name));
  EXPECT_EQ(name, "P");
}

// ---------------------------------------------------------------------------
// Snapping and prompts

TEST_F(OmbrixDocTest, SnapModes) {
  // One line from (0,0) to (10,0); its mid point (5,0).
  Add("L", CGeometry::kContour, {{0, 0, 0}, {10, 0, 0}});
  Add("S", CGeometry::kPattern, {{40, 40, 0}});
  struct Case {
    int mode;
    // In most modes the reach, with 1e32 for automatic. In the two modes that measure from a
    // span's end it is the length to go along the span: 3 gives x = 3 from the start and x = 7
    // from the end.
    double snapDistance;
    C3dPoint in;
    BOOL ok;
    // For a failed snap this repeats the input, since the point must then be left as it was.
    C3dPoint out;
    UINT text;
  };
  // Geometry reaches from (0, 0) to (40, 40) and the margin is 10, hence the 60 x 60 view. With
  // both candidates allowed the nearer wins: from (3, 0) the mid point is 2 away and the end 3.
  // The perpendicular case lands on (0, 3), on the normal through the line's end, not on the line.
  // The extent mode is not held to the automatic reach: (30, 20) snaps over a distance of 10,
  // beyond 8.49.
  const Case cases[] = {
      {SNAP_NONE, 1e32, {3, 3, 7}, TRUE, {3, 3, 7}, 0},
      {SNAP_END_POINT, 1e32, {1, 1, 7}, TRUE, {0, 0, 7}, IDS_SNAP_END_POINT},
      {SNAP_MID_POINT, 1e32, {4, 1, 7}, TRUE, {5, 0, 7}, IDS_SNAP_MID_POINT},
      {SNAP_END_AND_MID, 1e32, {3, 0, 7}, TRUE, {5, 0, 7}, IDS_SNAP_MID_POINT},
      {SNAP_END_AND_MID, 2, {1, 0, 7}, TRUE, {0, 0, 7}, IDS_SNAP_END_POINT},  // the mid point is out of reach
      {SNAP_END_POINT, 0.5, {1, 1, 7}, FALSE, {1, 1, 7}, 0},
      // Automatic distance: view extents 60 x 60, so a tenth of the
      // diagonal is 8.49 and the end (10,0) at 14.1 is out of reach.
      {SNAP_END_POINT, 1e32, {20, -10, 7}, FALSE, {20, -10, 7}, 0},
      {SNAP_SPAN_END, 1e32, {16, 0, 7}, TRUE, {10, 0, 7}, IDS_SNAP_SPAN_END},
      {SNAP_PATTERN, 1e32, {40, 30, 7}, FALSE, {40, 30, 7}, 0},
      {SNAP_PERPENDICULAR, 1e32, {1, 3, 7}, TRUE, {0, 3, 7}, IDS_SNAP_PERPENDICULAR},
      {SNAP_SPAN_END, 1e32, {9, 1, 7}, TRUE, {10, 0, 7}, IDS_SNAP_SPAN_END},
      {SNAP_PATTERN, 1e32, {38, 39, 7}, TRUE, {40, 40, 7}, IDS_SNAP_PATTERN},
      {SNAP_FROM_START, 3, {6, 1, 7}, TRUE, {3, 0, 7}, IDS_SNAP_FROM_START},
      {SNAP_FROM_END, 3, {6, 1, 7}, TRUE, {7, 0, 7}, IDS_SNAP_FROM_END},
      {SNAP_FROM_START, 12, {6, 1, 7}, FALSE, {6, 1, 7}, 0},  // past the span's end
      {SNAP_FROM_END, 12, {6, 1, 7}, FALSE, {6, 1, 7}, 0},
      {SNAP_KNOWN_X, 1e32, {1, 1, 7}, FALSE, {1, 1, 7}, 0},
      {SNAP_KNOWN_Y, 1e32, {1, 1, 7}, FALSE, {1, 1, 7}, 0},
      {SNAP_EXTENT, 1e32, {39, 1, 7}, TRUE, {40, 0, 7}, IDS_SNAP_EXTENT},
      {SNAP_EXTENT, 1e32, {30, 20, 7}, TRUE, {20, 20, 7}, IDS_SNAP_EXTENT},  // centre and right edge tie
  };
  for (const Case& c : cases) {
    doc.m_nSnapMode = c.mode;
    doc.m_dSnapDistance = c.snapDistance;
    C3dPoint p = c.in;
    // A marker that shows whether SnapPoint wrote the text. SNAP_NONE succeeds with text 0, so
    // there the marker must be replaced by an empty string.
    CString text = "old";
    EXPECT_EQ(doc.SnapPoint(p, &text), c.ok) << c.mode << " at " << c.in.x;
    EXPECT_NEAR(p.x, c.out.x, 1e-9) << c.mode << " at " << c.in.x;
    EXPECT_NEAR(p.y, c.out.y, 1e-9) << c.mode << " at " << c.in.x;
    // Snapping works in the plane: the candidates lie at z = 0, yet the input's 7 is kept on
    // success and on failure.
    EXPECT_EQ(p.z, 7.0);
    if (c.ok) {
      EXPECT_EQ(text, c.text ? LoadResString(c.text) : CString()) << c.mode;
    }
  }
}

TEST_F(OmbrixDocTest, ExtentSnapKeepsTheEarlierPointOnATie) {
  // Extents (0,0)-(40,40): centre (20,20), bottom left (0,0), ...
  Add("L", CGeometry::kContour, {{0, 0, 0}, {40, 40, 0}});
  doc.m_nSnapMode = SNAP_EXTENT;
  C3dPoint p(10, 10, 0);  // as near the centre as the bottom left corner
  EXPECT_TRUE(doc.SnapPoint(p, nullptr));
  EXPECT_EQ(p.x, 20.0);
  p = C3dPoint(0, 30, 0);  // between top left and middle of the left edge
  // Both candidates, (0, 40) and (0, 20), are 10 away. The top left corner is tried before the
  // middle of the edge, so reordering the candidates would change the result.
  EXPECT_TRUE(doc.SnapPoint(p, nullptr));
  EXPECT_EQ(p.y, 40.0);
}

TEST_F(OmbrixDocTest, AutomaticSnapDistanceIsATenthOfTheViewDiagonal) {
  // A 300 by 400 rectangle has a diagonal of 500, and a tenth of that is 50.
  EXPECT_DOUBLE_EQ(COmbrixDoc::AutoSnapDistance(C3dRect(C3dPoint(0, 0, 0), C3dPoint(300, 400, 0))), 50.0);
  AddBox("A", CGeometry::kContour, 0, 0, 20, 20);  // view extents 40 x 40
  EXPECT_DOUBLE_EQ(doc.GetAutoSnapDistance(), std::hypot(40.0, 40.0) / 10.0);
  EXPECT_EQ(doc.m_dAutoSnapDistance, doc.GetAutoSnapDistance());
}

TEST_F(OmbrixDocTest, SnapGeometryRestrictsTheCandidates) {
  Add("L", CGeometry::kContour, {{0, 0, 0}, {10, 0, 0}});
  Add("M", CGeometry::kContour, {{0, 1, 0}, {10, 1, 0}});
  // The point below lies exactly on L's end, so an unrestricted snap would stay at y = 0. Moving
  // to y = 1 proves that only M was considered.
  doc.SetSnapGeometry("m", CGeometry::kContour);
  doc.m_nSnapMode = SNAP_END_POINT;
  C3dPoint p(0, 0, 0);
  EXPECT_TRUE(doc.SnapPoint(p, nullptr));
  EXPECT_EQ(p.y, 1.0);
  doc.RemoveGeometryByName("M", CGeometry::kContour);
  EXPECT_EQ(doc.m_pSnapGeometry, nullptr);  // never left pointing at a deleted geometry
}

TEST_F(OmbrixDocTest, EditOptionsAndPrompts) {
  doc.SetEditOption(10);
  EXPECT_EQ(doc.m_nPickMode, 10);
  EXPECT_EQ(shell.m_statusText, "Kliknij, aby wybrać kontur");
  // Set beforehand so that the reset can be seen: an option the call does not know is reported and
  // also switches snapping off.
  doc.m_nSnapMode = SNAP_END_POINT;
  doc.SetEditOption(5);
  EXPECT_EQ(messageService.Calls().back().text, "Unexpected option in SetEditOption(5)");
  EXPECT_EQ(doc.m_nSnapMode, SNAP_NONE);
  // An explicit prompt text wins over the prompt id. Only when the text is empty and the id is 0
  // does the general help line appear.
  doc.m_strPromptText = "Wskaż punkt";
  doc.UpdatePrompt();
  EXPECT_EQ(shell.m_statusText, "Wskaż punkt");
  doc.m_strPromptText.Empty();
  doc.m_nPromptId = 0;
  doc.UpdatePrompt();
  EXPECT_EQ(shell.m_statusText, "Aby uzyskać pomoc, naciśnij F1");
}

// A geometry that notes the display bits it is drawn with.
class NotingGeometry : public CGeometry {
 public:
  // Mutable because Draw is const and still has to record its call.
  mutable std::vector<int> flags;
  void Draw(C3dView&, int f) const override { flags.push_back(f); }
};

TEST_F(OmbrixDocTest, PreviewNeverShowsTheHiddenDrawingBits) {
  auto* g = new NotingGeometry;
  g->m_strName = "A";
  g->AddSpan(CSpan(C3dPoint(0, 0, 0), C3dPoint(10, 5, 0)));
  doc.AddGeometry(g);
  // Turns on the twelve low bits, the hidden ones included, so the preview has something to mask
  // out. Bit 0 must come through, and the document's own options must be unchanged afterwards.
  doc.SetDisplayOptions(0xFFF);
  CRecordingDC dc;
  doc.DrawPreview(dc, 200, 100);
  ASSERT_EQ(g->flags.size(), 1u);
  EXPECT_EQ(g->flags[0] & DISPLAY_PREVIEW_HIDDEN, 0);
  EXPECT_EQ(g->flags[0] & 0x1, 0x1);
  EXPECT_EQ(doc.m_nDisplayOptions, 0xFFFu | DISPLAY_MILL);  // restored

  // The preview picture: none without a window layer; else the preview is
  // drawn at the asked size into the layer's picture and handed back.
  EXPECT_TRUE(doc.CreatePreviewBitmap(200, 100).empty());
  // Stands in for a window layer's picture: drawing goes to a recording context, and the four
  // bytes it encodes are recognised below by their count.
  struct Picture : IImageDevice {
    CRecordingDC dc;
    CDC& GetDC() override { return dc; }
    std::vector<BYTE> EncodePng() const override { return {0x89, 'P', 'N', 'G'}; }
  };
  struct PictureShell : CHeadlessOmbrixShell {
    std::vector<std::pair<int, int>> sizes;
    std::unique_ptr<IImageDevice> CreateImageDevice(int width, int height) override {
      sizes.emplace_back(width, height);
      return std::make_unique<Picture>();
    }
  } pictures;
  COmbrixShell* before = SetOmbrixShell(&pictures);
  const std::vector<BYTE> png = doc.CreatePreviewBitmap(64, 48);
  // The shell is put back before the assertions: a failed ASSERT returns at once and would
  // otherwise leave the global shell pointing at the local pictures.
  SetOmbrixShell(before);
  ASSERT_EQ(pictures.sizes.size(), 1u);
  EXPECT_EQ(pictures.sizes[0], std::make_pair(64, 48));
  EXPECT_EQ(png.size(), 4u);
  EXPECT_EQ(g->flags.size(), 2u);  // drawn once more, into the picture
}

TEST_F(OmbrixDocTest, CommandsEnableByContents) {
  // Sends the update request along the same route as the framework. The expectation inside also
  // fails if the document has no handler for the command, which a disabled state alone would not
  // show.
  auto enabled = [this](UINT id) {
    CCmdUI ui(id);
    EXPECT_TRUE(doc.OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &ui));
    return ui.m_bEnabled;
  };
  EXPECT_FALSE(enabled(ID_EXPORT_BITMAP));
  EXPECT_FALSE(enabled(ID_SHOW_VARIABLES));
  AddBox("A", CGeometry::kContour, 0, 0, 1, 1);
  doc.SetVariable("x", 1.0);
  EXPECT_TRUE(enabled(ID_EXPORT_BITMAP));
  EXPECT_TRUE(enabled(ID_SHOW_VARIABLES));
  EXPECT_TRUE(enabled(ID_FILE_SAVE));
  doc.SetTitle("part");  // no path: the bitmap is named after the title
  EXPECT_TRUE(doc.OnCmdMsg(ID_EXPORT_BITMAP, CN_COMMAND, nullptr));
  EXPECT_EQ(shell.m_calls.back(), "ShowExportBitmapDialog /part.bmp");
}

TEST_F(OmbrixDocTest, SetupItemDeletionFreesTheToolNumberAndZValueEdits) {
  doc.m_SetupList.AddTail(new FakeOp(NCT_Remark));
  doc.DeleteSetupItem(doc.m_SetupList.GetHeadPosition());
  EXPECT_TRUE(doc.m_SetupList.IsEmpty());

  double z = 1.0;
  // The dialog's answer decides first: on cancel the edit returns FALSE, and on OK the value set
  // in the shell is written to z.
  shell.m_dialogAnswer = IDCANCEL;
  EXPECT_FALSE(doc.EditGeometryDepth(z));
  shell.m_dialogAnswer = IDOK;
  shell.m_zValue = 4.0;
  EXPECT_TRUE(doc.EditGeometryLevel(z));
  EXPECT_EQ(z, 4.0);
}

}  // namespace

// What the operations and their dialogs ask of the document through their
// interfaces.
TEST(OmbrixDocInterfaces, OperationsAndDialogsReadTheDocument) {
  CHeadlessOmbrixShell shell;
  COmbrixShell* previous = SetOmbrixShell(&shell);
  {
    // The inner scope destroys the document while the headless shell is still installed; the
    // previous shell comes back only after the closing brace.
    COmbrixDoc doc;
    // Both references name the same object, so a change made through one interface or directly on
    // doc shows through the other.
    CNcOperationDocument& ops = doc;
    CNcToolDocument& tools = doc;
    C3dRect rect;
    EXPECT_FALSE(tools.GetGeometryExtents(rect));  // nothing drawn yet

    // Builds an open contour of two spans, from x0 to x1 and then up by 5, and hands it to the
    // document.
    auto makeBox = [&](const char* name, double x0, double x1) {
      auto* g = new CGeometry;
      g->m_strName = name;
      g->m_nType = CGeometry::kContour;
      g->AddSpan(CSpan(C3dPoint(x0, 0, 0), C3dPoint(x1, 0, 0)));
      g->AddSpan(CSpan(C3dPoint(x1, 0, 0), C3dPoint(x1, 5, 0)));
      doc.AddGeometry(g);
      return g;
    };
    CGeometry* first = makeBox("Same", 0, 10);
    // Equal to the first name apart from case, so a removal that went by name would take the wrong
    // geometry.
    CGeometry* second = makeBox("same", 20, 40);
    ASSERT_TRUE(tools.GetGeometryExtents(rect));
    EXPECT_DOUBLE_EQ(rect.low.x, 0.0);
    EXPECT_DOUBLE_EQ(rect.high.x, 40.0);

    // That very geometry goes, not the first of its name.
    ops.RemoveGeometry(second);
    ASSERT_EQ(doc.GetGeometryCount(), 1);
    EXPECT_EQ(doc.GetGeometryAt(0), first);

    HintView view;
    doc.AddView(&view);
    ops.DrawGeometryNow(first);
    ASSERT_EQ(view.updates.size(), 1u);
    EXPECT_EQ(view.updates[0].hint, 33);
    doc.RemoveView(&view);

    doc.SetModifiedFlag(FALSE);
    EXPECT_FALSE(ops.IsModified());
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(ops.IsModified());

    doc.m_ProgramList.AddTail(new FakeOp(1));
    doc.m_ProgramList.AddTail(new FakeOp(2));
    EXPECT_EQ(ops.GetOperationCount(), 2);
    EXPECT_EQ(ops.GetOperationAt(1)->GetType(), 2);
    // The valid indexes are 0 and 1; one past the end and a negative index both give null instead
    // of failing.
    EXPECT_EQ(ops.GetOperationAt(2), nullptr);
    EXPECT_EQ(ops.GetOperationAt(-1), nullptr);

    doc.m_dFeedPlane = 2.5;
    EXPECT_DOUBLE_EQ(tools.GetClearanceDistance(), 2.5);
    // FALSE keeps the path out of the recent file list. The folder is expected without its
    // trailing slash.
    doc.SetPathName("/tmp/shop/part 7.cnc", FALSE);
    EXPECT_EQ(tools.GetDocumentFolder(), "/tmp/shop");
    EXPECT_EQ(tools.GetDocumentTitle(), doc.GetTitle());

    ops.PostCommand(32905);
    EXPECT_FALSE(shell.m_calls.empty());
    // Only the command number is searched for, so the wording of the shell's record may change
    // without breaking the test.
    EXPECT_NE(shell.m_calls.back().Find("32905"), -1) << shell.m_calls.back().GetString();
  }
  SetOmbrixShell(previous);
}

// The set-up's datum shift: rotation about the origin first, then the
// shift; what is switched off is stored as zero and does nothing.
TEST(OmbrixDocInterfaces, DatumShiftRotatesThenShiftsTheWorkTransform) {
  struct Case {
    BOOL shift, rotate;
    double x, y;  // where (1, 0) goes
  };
  // With both on, (1, 0) turns to (0, 1) and shifts to (5, 1); the opposite order would give (0,
  // 6). That makes the first case the one that pins the order.
  for (const Case c : {Case{TRUE, TRUE, 5, 1}, Case{TRUE, FALSE, 6, 0}, Case{FALSE, TRUE, 0, 1},
                       Case{FALSE, FALSE, 1, 0}}) {
    CHeadlessOmbrixShell shell;
    COmbrixShell* previous = SetOmbrixShell(&shell);
    // Held by pointer so that reset() can destroy it while the local shell is still installed.
    auto doc = std::make_unique<COmbrixDoc>();
    doc->m_ShiftOffset = C3dPoint(5, 0, 0);
    doc->m_dRotationAngle = 90.0;
    doc->m_bShiftGeometry = c.shift;
    doc->m_bRotateGeometry = c.rotate;
    // The work transform is global, so each case must start from a clean state or it would add to
    // the shift and rotation of the one before.
    ResetAffineTransforms();
    doc->ApplyDatumShift();
    C3dPoint p(1, 0, 0);
    g_WorkTransform->TransformPoint(p);
    EXPECT_NEAR(p.x, c.x, 1e-9) << c.shift << c.rotate;
    EXPECT_NEAR(p.y, c.y, 1e-9) << c.shift << c.rotate;
    EXPECT_EQ(doc->m_ShiftOffset.x, c.shift ? 5.0 : 0.0);
    EXPECT_EQ(doc->m_dRotationAngle, c.rotate ? 90.0 : 0.0);
    doc.reset();
    SetOmbrixShell(previous);
  }
  // Leaves the global transforms neutral for the tests that run after this one.
  ResetAffineTransforms();
}
