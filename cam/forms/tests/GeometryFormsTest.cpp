// The geometry manager and its dialogs run headless over a small
// document: in-place edits (names in use in any letter case, groups, the
// profiles' levels), modifying with the kinds (a grid stays a grid), the
// visibility dialog's start, removing duplicates, deleting with Yes to
// all; the geometry to open; and the cycle-time table's rows and total.
#include <memory>
#include <vector>

#include "FormsTestSupport.h"
#include "forms/CamForms.h"
#include "forms/GeometryForms.h"
#include "forms/JobForms.h"
#include "forms/ScriptedFormHost.h"
#include "model/CycleTime.h"
#include "model/EstimateData.h"
#include "model/UnitFormat.h"
#include "ncops/NcProgramControl.h"
#include "testing/OperationTestDocument.h"

namespace {

// A document that really removes geometries and merely counts calls to the outside editor, so the
// manager's effect can be read from the document itself.
class GeometryDocument : public OpsTestDocument {
 public:
  int edited = 0;
  // Compares by address, not by name, since the duplicate tests hold names that are alike. The
  // entry that owned the geometry is erased, so the pointer must not be used afterwards.
  void RemoveGeometry(CGeometry* g) override {
    std::erase_if(geometries, [g](const auto& owned) { return owned.get() == g; });
  }
  // Reports success without changing anything, which is what makes the manager mark its list as
  // changed.
  bool EditGeometryExternally(CGeometry*) override {
    ++edited;
    return true;
  }
  // An open path from 0, 0 to 10, 10, with work surface 1 and depth 4. The tests rely on those
  // levels and on the end point. The reference allows further settings and is good until the
  // geometry is removed.
  CGeometry& Add(const char* name, int type, int group = 0) {
    CGeometry& g = AddContour(name, {C3dPoint(0, 0, 0), C3dPoint(10, 0, 0), C3dPoint(10, 10, 0)}, 1.0, 4.0);
    g.m_nType = type;
    g.m_nGroup = group;
    return g;
  }
  std::vector<CString> Names() const {
    std::vector<CString> names;
    for (const auto& g : geometries) names.push_back(g->m_strName);
    return names;
  }
};

class GeometryForms : public formstest::FormsTest {
 protected:
  // No TearDown is needed here, as the base fixture resets the units.
  void SetUp() override {
    FormsTest::SetUp();
    formstest::Units(kUnitsMillimetres, 1, false);
    RegisterCamForms();
  }

  // Runs the manager; the script works on its form.
  CGeometryDlgFields RunManager(std::function<void(CScriptedUser&, CGeometryForm&)> script) {
    // The script is copied into the queue entry, since it runs later, inside RunNcDialog. The cast
    // to a reference throws if another form opened, so the script never works on the wrong type.
    host.QueueScript([script](CScriptedUser& user) { script(user, dynamic_cast<CGeometryForm&>(user.Form())); });
    CGeometryDlgFields fields;
    RunNcDialog(&doc, fields);
    return fields;
  }

  CScriptedFormHost host;
  // Follows host so that it is destroyed first. RunNcDialog is given no host, so it depends on
  // this one being installed.
  CScopedNcEditHost scopedHost{host};
  GeometryDocument doc;
};

}  // namespace

TEST_F(GeometryForms, ListShowsKindsVisibilityAndNoLevelsForProfiles) {
  doc.Add("Kieszeń", CGeometry::kContour, 2).m_nFixtureOffset = 3;
  doc.Add("Otwory", CGeometry::kPattern);
  doc.Add("Toczenie", CGeometry::kProfile).SetVisible(false);
  doc.Add("Siatka", CGeometry::kGrid);
  RunManager([this](CScriptedUser& user, CGeometryForm& form) {
    CFormListRowMemory& rows = form.MemoryRows();
    EXPECT_EQ(rows.GetExtendedStyle(), 0x829u);
    EXPECT_EQ(rows.GetColumnHeading(2), "WorkSurface");
    EXPECT_EQ(rows.GetColumnFormat(3), 1);
    ASSERT_EQ(rows.GetRowCount(), 4);
    EXPECT_EQ(rows.GetCell(0, 1), "2");
    EXPECT_EQ(rows.GetCell(0, 2), FormatLength(1.0));
    EXPECT_EQ(rows.GetCell(0, 4), "3");
    // The image goes by kind, not by row: pattern 0, contour 1, profile 2 and grid 3.
    const int images[] = {1, 0, 2, 3};
    for (int row = 0; row < 4; ++row) EXPECT_EQ(rows.GetRowImage(row), images[row]) << row;
    // State image 2 stands for visible and 1 for hidden; the third geometry was hidden on purpose.
    EXPECT_EQ(rows.GetRowStateImage(0), 2);
    EXPECT_EQ(rows.GetRowStateImage(2), 1);
    EXPECT_EQ(rows.GetCell(2, 2), "N/A");
    EXPECT_EQ(rows.GetCell(2, 3), "N/A");
    // A profile's levels cannot be typed in.
    form.OnEndCellEdit(2, 3, "7");
    EXPECT_EQ(rows.GetCell(2, 3), "N/A");
    // The refused edit must not reach the geometry behind the cell either.
    EXPECT_EQ(doc.geometries[2]->m_dDepth, 4.0);
    // No two names alike: nothing to remove.
    EXPECT_FALSE(user.State().IsItemEnabled(1016));
    // Takes effect at once, without OK: the document is marked as modified and the geometry is
    // visible after the run.
    form.ToggleVisibility(2);
    EXPECT_EQ(rows.GetRowStateImage(2), 2);
  });
  EXPECT_TRUE(doc.geometries[2]->IsVisible());
  EXPECT_TRUE(doc.modified);
}

TEST_F(GeometryForms, CellEditsRefuseANameInUseInAnyCaseAndGroupsAbove255) {
  doc.Add("Kontur", CGeometry::kContour);
  doc.Add("Wyspa", CGeometry::kContour, 5);
  const CGeometryDlgFields f = RunManager([this](CScriptedUser&, CGeometryForm& form) {
    // Differs from the name in row 0 only in letter case, and that is enough to be refused. The
    // cell returns to the old name.
    form.OnEndCellEdit(1, 0, "KONTUR");
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33719});
    EXPECT_EQ(form.MemoryRows().GetCell(1, 0), "Wyspa");
    form.OnEndCellEdit(1, 1, "300");
    EXPECT_EQ(form.MemoryRows().GetCell(1, 1), "5");
    // Checked between the refused and the accepted edits, because the latter set the flag.
    EXPECT_FALSE(doc.modified);
    form.OnEndCellEdit(1, 0, "wyspa");  // its own name in another case
    // The largest group a cell accepts; 300 was refused above, and the cell showed 5 again.
    form.OnEndCellEdit(1, 1, "255");
    form.OnEndCellEdit(0, 2, "2.5");
    EXPECT_EQ(form.MemoryRows().GetCell(0, 2), FormatLength(2.5));
  });
  EXPECT_EQ(doc.Names(), (std::vector<CString>{"Kontur", "wyspa"}));
  EXPECT_EQ(doc.geometries[1]->m_nGroup, 255);
  EXPECT_EQ(doc.geometries[0]->m_dWorkSurface, 2.5);
  EXPECT_TRUE(f.bListChanged);
}

TEST_F(GeometryForms, ModifyTakesGroup300AfterTheQuestionAndKeepsAGridAGrid) {
  doc.Add("Siatka", CGeometry::kGrid);
  doc.Add("Otwory", CGeometry::kPattern);
  RunManager([this](CScriptedUser& user, CGeometryForm& form) {
    // One click on Modify opens a dialog for each selected row, from the top, so the first script
    // and the first answer belong to the grid and the second ones to the pattern.
    form.Rows().SelectRow(0, true);
    form.Rows().SelectRow(1, true);
    for (const char* group : {"300", "12"}) {
      host.QueueScript([group](CScriptedUser& edit) {
        // Grid and pattern share this radio, so the choice alone cannot tell them apart. An
        // untouched radio must therefore leave the stored kind as it is.
        EXPECT_EQ(edit.State().GetRadioIndex(1075), 2);  // "Szyk"
        EXPECT_FALSE(edit.State().IsItemEnabled(1054));
        EXPECT_TRUE(edit.State().IsItemEnabled(1028));
        edit.Type(1053, group);
        edit.PressEnter();
      });
    }
    messages.QueueAnswer(IDYES);
    messages.QueueAnswer(IDYES);
    user.Click(1018);
    EXPECT_EQ(messages.Ids(), (std::vector<UINT>{34445, 34445}));
    EXPECT_EQ(messages.Calls()[0].text, "OK to change parameters for : \"Siatka\"");
    // The dialog takes 300 once the question is answered with Yes, although typing it into the
    // cell is refused above 255.
    EXPECT_EQ(form.MemoryRows().GetCell(0, 1), "300");
  });
  EXPECT_EQ(doc.geometries[0]->m_nType, CGeometry::kGrid);
  EXPECT_EQ(doc.geometries[0]->m_nGroup, 300);
  EXPECT_EQ(doc.geometries[1]->m_nType, CGeometry::kPattern);
  EXPECT_EQ(doc.geometries[1]->m_nGroup, 12);
}

TEST_F(GeometryForms, ModifyStoresTheKindReversesAndAskingNoLeavesTheGeometry) {
  // The reference stays usable to the end, as no step of this test removes the geometry.
  CGeometry& g = doc.Add("Kontur", CGeometry::kContour);
  RunManager([this](CScriptedUser&, CGeometryForm& form) {
    // Unchanged: no question.
    host.QueueScript([](CScriptedUser& edit) { edit.PressEnter(); });
    // A double click leads to the same dialog as the Modify button. With nothing changed, the
    // question is left out.
    form.OnNotify(IDC_GEOMETRY_LIST, NM_DBLCLK, 0);
    EXPECT_TRUE(messages.Ids().empty());
    // Declined: nothing stored.
    host.QueueScript([](CScriptedUser& edit) {
      edit.Click(1083);  // "Profil"
      EXPECT_FALSE(edit.State().IsItemEnabled(1055));
      edit.PressEnter();
    });
    messages.QueueAnswer(IDNO);
    form.OnNotify(IDC_GEOMETRY_LIST, NM_DBLCLK, 0);
    // The kind was already switched in the dialog, so this shows that storing waits for the
    // answer.
    EXPECT_EQ(doc.geometries[0]->m_nType, CGeometry::kContour);
    host.QueueScript([](CScriptedUser& edit) {
      edit.Click(1083);
      edit.Click(1027);  // "Odwróć kierunek"
      edit.Click(1024);  // hidden
      edit.PressEnter();
    });
    messages.QueueAnswer(IDYES);
    form.OnNotify(IDC_GEOMETRY_LIST, NM_DBLCLK, 0);
    // Now that the contour is a profile, its row no longer shows a work surface.
    EXPECT_EQ(form.MemoryRows().GetCell(0, 2), "N/A");
  });
  EXPECT_EQ(g.m_nType, CGeometry::kProfile);
  EXPECT_FALSE(g.IsVisible());
  // The path ended at 10, 10 and began at 0, 0, so the start point shows that it was reversed.
  EXPECT_EQ(g.GetStartPoint().x, 10.0);
  EXPECT_EQ(g.GetStartPoint().y, 10.0);
}

TEST_F(GeometryForms, ModifyWithNothingSelectedSaysSo) {
  doc.Add("Kontur", CGeometry::kContour);
  // Modify and Delete answer an empty selection with the same message. No script is queued for a
  // second dialog, as none may open.
  for (int button : {1018, 1017}) {
    messages.Clear();
    RunManager([button](CScriptedUser& user, CGeometryForm&) { user.Click(button); });
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{33491}) << button;
  }
  EXPECT_EQ(doc.geometries.size(), 1u);
}

TEST_F(GeometryForms, StatusStartsFromTheSelectionAndTheGroups) {
  struct Case {
    std::vector<int> groups;
    std::vector<bool> visible;
    bool select;
    int mode;
    CString group;
    int check;
  };
  // With nothing selected, a shared group 4 is offered as mode 5, and mixed groups give mode 6
  // with group 0. A selected row gives mode 1. The check is 1 when both are visible, 0 when both
  // are hidden and 2 when they differ.
  const Case cases[] = {
      {{4, 4}, {true, true}, false, 5, "4", 1},
      {{4, 1}, {false, false}, false, 6, "0", 0},
      {{4, 1}, {true, false}, true, 1, "0", 2},
  };
  for (const Case& c : cases) {
    // The rows share one document, so the geometries of the row before have to go first.
    doc.geometries.clear();
    for (size_t i = 0; i < c.groups.size(); ++i)
      doc.Add(CString::Formatted("G%d", static_cast<int>(i)).GetString(), CGeometry::kContour, c.groups[i])
          .SetVisible(c.visible[i]);
    RunManager([&](CScriptedUser& user, CGeometryForm& form) {
      // Only the hidden second geometry is selected, yet the check starts at 2, so it reflects
      // both geometries and not just the selection.
      if (c.select) form.Rows().SelectRow(1, true);
      host.QueueScript([&](CScriptedUser& status) {
        // The radio index counts from 0 and the mode from 1.
        EXPECT_EQ(status.State().GetRadioIndex(1075), c.mode - 1);
        EXPECT_EQ(status.State().GetItemText(1042), c.group);
        EXPECT_EQ(status.State().GetItemCheck(1024), c.check);
        status.PressEnter();
      });
      user.Click(1008);
    });
    // OK with the check as it started changes nothing that was not so.
    for (size_t i = 0; i < c.visible.size(); ++i)
      EXPECT_EQ(doc.geometries[i]->IsVisible(), c.check == 2 ? c.visible[i] : c.check == 1) << c.mode;
  }
}

TEST_F(GeometryForms, StatusShowsTheChosenGroup) {
  doc.Add("A", CGeometry::kContour, 4).SetVisible(false);
  doc.Add("B", CGeometry::kProfile, 7).SetVisible(false);
  RunManager([this](CScriptedUser& user, CGeometryForm&) {
    host.QueueScript([](CScriptedUser& status) {
      status.Click(1086);
      status.Type(1042, "7");
      // Both geometries are hidden, so the box starts unchecked and this click means show. Group 4
      // is not the typed group and stays hidden.
      status.Click(1024);
      status.PressEnter();
    });
    user.Click(1008);
  });
  EXPECT_FALSE(doc.geometries[0]->IsVisible());
  EXPECT_TRUE(doc.geometries[1]->IsVisible());
}

// Names are compared without regard to letter case, so rows 1 and 3 both repeat "Kontur". The
// first one survives with its own spelling and kind, even though one of the others is a profile.
TEST_F(GeometryForms, RemoveDuplicatesKeepsTheFirstOfEachName) {
  doc.Add("Kontur", CGeometry::kContour);
  doc.Add("KONTUR", CGeometry::kProfile);
  doc.Add("Wyspa", CGeometry::kContour);
  doc.Add("kontur", CGeometry::kContour);
  const CGeometryDlgFields f = RunManager([this](CScriptedUser& user, CGeometryForm& form) {
    ASSERT_TRUE(user.State().IsItemEnabled(1016));
    messages.QueueAnswer(IDYES);
    user.Click(1016);
    EXPECT_EQ(messages.Ids(), std::vector<UINT>{34446});
    // Depends on the names that remain: once none is repeated, the button is disabled again.
    EXPECT_FALSE(user.State().IsItemEnabled(1016));
    EXPECT_EQ(form.MemoryRows().GetRowCount(), 2);
  });
  EXPECT_EQ(doc.Names(), (std::vector<CString>{"Kontur", "Wyspa"}));
  EXPECT_EQ(doc.geometries[0]->m_nType, CGeometry::kContour);
  EXPECT_TRUE(f.bListChanged);
}

TEST_F(GeometryForms, DeleteAsksFromTheLastRowAndAllTakesTheRest) {
  doc.Add("A", CGeometry::kContour);
  doc.Add("B", CGeometry::kContour);
  doc.Add("C", CGeometry::kContour);
  doc.Add("D", CGeometry::kContour);
  RunManager([this](CScriptedUser& user, CGeometryForm& form) {
    // Leaves a gap at row 2, so the test would notice if deleting shifted the rows still to go.
    // Starting from the last row avoids that, as removing D moves neither A nor B.
    for (int row : {0, 1, 3}) form.Rows().SelectRow(row, true);
    host.QueueScript([](CScriptedUser& ask) {
      EXPECT_EQ(ask.State().GetItemText(1042), "Ok to delete : \"D\"");
      ask.Click(1016);  // "Tak dla wszystkich"
    });
    user.Click(1017);
    // Two dialogs in total, the manager and a single question, so the answer for all removes B and
    // A without asking again.
    EXPECT_EQ(host.RunCount(), 2);
    ASSERT_EQ(form.MemoryRows().GetRowCount(), 1);
    EXPECT_EQ(form.GeometryOfRow(0)->m_strName, "C");
  });
  EXPECT_EQ(doc.Names(), std::vector<CString>{"C"});
}

TEST_F(GeometryForms, ColumnHeadingsSetGroupsAndLevelsOfManyRows) {
  doc.Add("A", CGeometry::kContour, 3);
  doc.Add("P", CGeometry::kProfile, 1);
  doc.Add("B", CGeometry::kContour, 2);
  RunManager([this](CScriptedUser&, CGeometryForm& form) {
    // Selects the profile and the second contour, leaving the first contour out, so the two
    // headings can show whom they affect.
    form.Rows().SelectRow(1, true);
    form.Rows().SelectRow(2, true);
    host.QueueScript([](CScriptedUser& value) {
      // The first row's surface, whatever is selected.
      EXPECT_EQ(value.State().GetItemText(1042), FormatLength(1.0));
      EXPECT_EQ(value.State().GetItemText(1102), "Wprowadź nową wartość powierzchni roboczej");
      value.Type(1042, "8");
      value.PressEnter();
    });
    // Sets the surface of the selected rows that have one: B becomes 8, the profile keeps 1 and
    // the unselected A is untouched.
    form.OnColumnClick(2);
    messages.QueueAnswer(IDYES);
    // The group heading ignores the selection: after Yes, groups 3, 1 and 2 all become 0, A's
    // included.
    form.OnColumnClick(1);
  });
  EXPECT_EQ(doc.geometries[0]->m_dWorkSurface, 1.0);
  EXPECT_EQ(doc.geometries[1]->m_dWorkSurface, 1.0);
  EXPECT_EQ(doc.geometries[2]->m_dWorkSurface, 8.0);
  for (const auto& g : doc.geometries) EXPECT_EQ(g->m_nGroup, 0);
}

TEST_F(GeometryForms, EditHandsTheSelectionToTheOutsideEditor) {
  doc.Add("A", CGeometry::kContour);
  doc.Add("B", CGeometry::kContour);
  const CGeometryDlgFields f = RunManager([](CScriptedUser& user, CGeometryForm& form) {
    form.Rows().SelectRow(0, true);
    form.Rows().SelectRow(1, true);
    user.Click(1019);
  });
  // Counts one call for each selected geometry.
  EXPECT_EQ(doc.edited, 2);
  EXPECT_TRUE(f.bListChanged);
}

TEST_F(GeometryForms, OpenListsContoursAndProfilesAndGivesTheChosenName) {
  doc.Add("Otwory", CGeometry::kPattern);
  doc.Add("Kontur", CGeometry::kContour);
  doc.Add("Profil", CGeometry::kProfile);
  host.QueueScript([](CScriptedUser& user) {
    // The pattern, although it comes first in the document, is not offered, so index 0 is "Kontur"
    // and index 1 "Profil".
    ASSERT_EQ(user.State().GetItemStringCount(1035), 2);
    EXPECT_EQ(user.State().GetItemText(1035), "Kontur");
    user.Choose(1035, 1);
    user.PressEnter();
  });
  CGeomOpenDlgFields fields;
  EXPECT_EQ(RunNcDialog(&doc, fields), NC_DIALOG_OK);
  EXPECT_EQ(fields.strName, "Profil");
}

TEST_F(GeometryForms, CycleTimeRowsRunningTotalAndDamagedRecords) {
  // Declared before the list, whose records point at them, so they are destroyed after it.
  CNC_Remark first("Start"), second("Koniec");
  CEstimateList list;
  // Numbers the records from 1 by the current count, so they must be added in order. Each record
  // gets a rapid move without time and a feed move that carries all of its time, which keeps the
  // sums easy to follow.
  auto add = [&](CNC_Data* op, double time, double rapid, double feed) {
    auto* record = new CEstimateData(static_cast<int>(list.GetCount()) + 1, op);
    record->AddMove(rapid, 0.0, TRUE);
    record->AddMove(feed, time, FALSE);
    list.AddTail(record);
  };
  add(&first, 1.5, 10.0, 20.0);
  // A record without an operation is the damaged one. It still gets a row, with a substitute
  // description and image -1, and its time still counts.
  add(nullptr, 0.25, 0.0, 0.0);
  add(&second, 2.0, 0.0, 5.0);
  CCycleTimeDlgFields fields;
  fields.pEstimates = &list;
  host.QueueScript([&](CScriptedUser& user) {
    auto& form = dynamic_cast<CCycleTimeForm&>(user.Form());
    CFormListRowMemory& rows = form.MemoryRows();
    ASSERT_EQ(rows.GetRowCount(), 3);
    CString description;
    first.GetOpDescription(description);
    EXPECT_EQ(rows.GetCell(0, 0), CString::Formatted("%-6d %s", 1, description.GetString()));
    EXPECT_EQ(rows.GetRowImage(0), GetCycleTimeImage(first, 1));
    EXPECT_EQ(rows.GetCell(0, 1), FormatLength(10.0));
    EXPECT_EQ(rows.GetCell(0, 2), FormatLength(20.0));
    EXPECT_EQ(rows.GetCell(1, 0), "2      Unknown description");
    EXPECT_EQ(rows.GetRowImage(1), -1);
    EXPECT_EQ(rows.GetCell(2, 3), FormatCycleTimeText(2.0));
    // The last column is a running total, so the third row shows 1.5 + 0.25 + 2.0 = 3.75, the same
    // as the form's total.
    EXPECT_EQ(rows.GetCell(2, 4), FormatCycleTimeText(3.75));
    EXPECT_DOUBLE_EQ(form.GetTotal(), 3.75);
    EXPECT_EQ(rows.GetColumnWidth(4), 0);  // a list narrower than the four columns
    user.PressEnter();
  });
  RunNcDialog(&doc, fields);
  ASSERT_EQ(messages.Calls().size(), 1u);
  // The text is compared in two pieces, its first 58 characters and the record number, so the
  // wording between them is left open. The number given is 1, although the damaged record is
  // listed as 2.
  EXPECT_EQ(messages.Calls()[0].text.Left(58), "The Cycle time EstimateData may be corrupt near operation ");
  EXPECT_NE(messages.Calls()[0].text.Find("number 1\n"), -1);
}
