// The free-shape plug-ins (the pocket of a free shape, the contour of a
// free shape, face milling) loaded through the program's external-command
// host with a scripted user on their pages, on a document that holds a
// 100 x 60 contour, a 20 x 20 island and a third contour: the contour
// names offered and chosen, the islands, strategies and finish options
// routed, the values refused, the face mill's own rectangle, and the three
// regenerated into CL data and posted.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "camapp/NcMacro.h"
#include "camapp/OmbrixDoc.h"
#include "camapp/OmbrixOleCommands.h"
#include "ncops/NcToolOps.h"
#include "operations/AreaClear.h"
#include "operations/Goround.h"
#include "operations/Skimcut.h"
#include "plugin/HostDrivers.h"
#include "plugin/ContourPages.h"
#include "plugin/PocketOptionDlg.h"
#include "testing/OperationTestDocument.h"
#include "testing/PluginHostTesting.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Process.h"
#include "core/Settings.h"
#include "toolpath/Span.h"

using namespace tessaly_plugin;
using namespace plugin_testing;

namespace {

// Gives the commands of one type in list order. GetNext returns the entry and moves pos on, so the
// cast may fail without stalling the loop. The pointers still belong to the macro: an edit that
// replaces the command leaves earlier ones stale, which is why the tests call this again after
// each edit.
template <class Op>
std::vector<Op*> Routed(CNC_Macro& macro) {
  std::vector<Op*> out;
  for (POSITION pos = macro.m_commandList.GetHeadPosition(); pos;)
    if (auto* op = dynamic_cast<Op*>(macro.m_commandList.GetNext(pos))) out.push_back(op);
  return out;
}

// Copies the entries in the order shown, so the tests can compare sorting as well as content, even
// after the page has closed.
std::vector<std::string> Strings(CDialogItems& items, int id) {
  std::vector<std::string> out;
  for (int i = 0; i < items.GetItemStringCount(id); ++i) out.push_back(items.GetItemString(id, i).str());
  return out;
}

// Returns -1 when the text is not listed. Passed on as a selection, -1 means no entry, so a
// missing name shows up later as an empty contour and not here.
int IndexOf(CDialogItems& items, int id, const char* text) {
  for (int i = 0; i < items.GetItemStringCount(id); ++i)
    if (items.GetItemString(id, i) == text) return i;
  return -1;
}

// A focus loss of a field, as the window reports it.
void LeaveField(CModalDialogRun& d, int id) {
  // The id sits in the low word and the notification in the high word, as WM_COMMAND carries them.
  // If the items are not a window, nothing is sent and the page sees no focus loss.
  if (auto* wnd = dynamic_cast<CWnd*>(&d.Items())) wnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS), 0);
}

// Each test gets a new document with three closed contours. They are added in the order Kieszen,
// Wyspa, Trzeci, which is not alphabetical, so a sorted list can be told from one in document
// order.
class FreeShapeTest : public PluginHostTest {
 protected:
  FreeShapeTest() : PluginHostTest("freeshape", TESSALY_EXTERNAL_COMMANDS_DIR) {
    doc.m_MachineTool.dblClearPlane = 50;
    AddRectangle("Kieszen", 0, 0, 100, 60);
    AddRectangle("Wyspa", 40, 20, 60, 40);
    AddRectangle("Trzeci", 200, 0, 220, 20);
  }
  // Draws the outline from (x0, y0) along x first, counter-clockwise when x0 < x1 and y0 < y1. The
  // geometry is handed to the document and not deleted here.
  void AddRectangle(const char* name, double x0, double y0, double x1, double y1) {
    auto* g = new CGeometry;
    g->m_strName = name;
    g->m_dWorkSurface = 0;
    g->m_dDepth = 10;
    const ::C3dPoint p[5] = {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, {x0, y0, 0}};
    // Five points make four spans; the fifth repeats the first, so the last span closes the
    // outline.
    for (int i = 0; i < 4; ++i) g->AddSpan(CSpan(p[i], p[i + 1]));
    doc.AddGeometry(g);
  }
  // A value typed and OK pressed on a new command's first page: the page
  // stays open with one message, and Cancel leaves nothing routed.
  void ExpectRefused(const char* module, int id, const char* text) {
    SCOPED_TRACE(text);
    // The count of exactly one message below covers this run alone, so a loop may call this helper
    // again and again.
    messages.Clear();
    CNC_Macro macro(module);
    bool open = false;
    EXPECT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    d.Items().SetItemText(id, text);
                    d.PressButton(IDOK);
                    // Read between the two buttons: an accepted value would have ended the page at
                    // OK, while after Cancel it has ended in either case.
                    open = !d.IsEnded();
                    d.PressButton(IDCANCEL);
                  }}),
              2);
    // Checked apart from the result, since a 2 from Run tells that the user cancelled but not that
    // OK was refused first.
    EXPECT_TRUE(open);
    EXPECT_EQ(messages.Calls().size(), 1u);
    EXPECT_TRUE(macro.m_commandList.IsEmpty());
  }
  // The pocket page with the contour chosen, then the options page's
  // actions, then OK on the pocket page.
  int RunPocket(CNC_Macro& macro, BOOL isNew, Action onOptions, Fields fields = {}, std::vector<int> presses = {}) {
    // Three actions for three showings: the pocket page, the options page, then the pocket page
    // again. The fields are typed on the first showing and the presses made on the last. Pass
    // FALSE as isNew to edit a command that the macro already holds.
    return Run(macro, isNew,
               {[fields](CModalDialogRun& d) {
                  // The contour has to be chosen before button 1003 opens the options, because
                  // that page leaves the pocket's own contour out of the islands it offers.
                  d.Items().SetItemSelection(IDC_CONTOUR_NAME, IndexOf(d.Items(), IDC_CONTOUR_NAME, "Kieszen"));
                  for (const auto& [id, text] : fields) d.Items().SetItemText(id, text);
                  // Goes on to the options page. The fields are captured by value, so the action
                  // holds its own copy when it runs.
                  d.PressButton(1003);
                },
                std::move(onOptions), Type({}, presses)});
  }
};

// Compares each driver's table of member ids with the program's own class. The plug-ins reach the
// objects through these numbers, so run this first when a routed value lands in the wrong place.
TEST(FreeShapeDrivers, IdsMatchTheProgramsObjects) {
  ExpectDriverIds<COmbrixDoc>(COmbrixDocDriver::kMembers);
  ExpectDriverIds<COmbrixOleAreaClear>(COmbrixOleAreaClearDriver::kMembers);
  ExpectDriverIds<COmbrixOleSkimcut>(COmbrixOleSkimcutDriver::kMembers);
}

// Checks the static helpers without loading a plug-in or opening a page.
TEST(PocketOptions, TokensStrategyPicturesAndStyles) {
  struct Token {
    const char* text;
    int n;
    const char* token;
  };
  // A token is returned untrimmed, so " b " keeps its blanks and the caller has to trim. An index
  // past the end gives the same empty text as an empty token: "a,b" at 2 and "a,,b" at 1 both
  // return "". A loop that stops at the first empty token therefore also stops at a gap in the
  // list.
  for (const Token& t : {Token{"a,b", 0, "a"}, Token{"a,b", 1, "b"}, Token{"a,b", 2, ""}, Token{"", 0, ""},
                         Token{"a, b ,c", 1, " b "}, Token{"a,,b", 1, ""}, Token{"a,,b", 2, "b"}, Token{"a,", 1, ""}})
    EXPECT_EQ(CPocketOptionDlg::GetToken(t.text, t.n, ','), t.token) << t.text << " " << t.n;
  struct Strategy {
    int strategy;
    UINT picture;
    short style;
  };
  // Strategies 0 and 1 differ in picture but share style 3. Strategy 4 stands for any unknown
  // number here: no picture, and a style of -1, which the worker takes as nothing to put.
  for (const Strategy& s : {Strategy{0, 17034, 3}, Strategy{1, 17037, 3}, Strategy{2, 17035, 1},
                            Strategy{3, 17036, 2}, Strategy{4, 0, -1}}) {
    EXPECT_EQ(CPocketOptionDlg::GetStrategyBitmapId(s.strategy), s.picture) << s.strategy;
    EXPECT_EQ(AreaClearStyle(s.strategy), s.style) << s.strategy;
  }
}

// ---- The pocket of a free shape ----

TEST_F(FreeShapeTest, NewPocketOffersTheContoursAndKeepsThem) {
  // The shortest path through the plug-in: a new command accepted at once, with each value at its
  // default and the options page left unopened.
  CNC_Macro macro("HollowFree.dll");
  std::vector<std::string> names;
  // Starts as a text the page would not show, so the empty name expected below proves that the
  // field was read.
  CString shown = "?";
  bool optionsShown = false;
  ASSERT_EQ(Run(macro, TRUE,
                {[&](CModalDialogRun& d) {
                  Grab(d, "hollow-free.png");
                  names = Strings(d.Items(), IDC_CONTOUR_NAME);
                  shown = d.Items().GetItemText(IDC_CONTOUR_NAME);
                  optionsShown = d.Items().IsItemVisible(1003);
                  EXPECT_EQ(d.Items().GetDialogCaption(), "Pocket : Custom shape");
                  d.PressButton(IDOK);
                }}),
            1)
      << ::testing::PrintToString(MessageIds());
  EXPECT_EQ(user.templates, std::vector<UINT>{17033});
  // Sorted by name, although the fixture added Wyspa before Trzeci.
  EXPECT_EQ(names, (std::vector<std::string>{"Kieszen", "Trzeci", "Wyspa"}));
  EXPECT_EQ(shown, "");  // no contour named "Un-named"
  EXPECT_TRUE(optionsShown);
  const auto clears = Routed<CNC_AreaClear>(macro);
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0]->m_strContour, "");
  // The default swathe of 0.75, routed in percent.
  EXPECT_EQ(clears[0]->m_nSwathe, 75);
  EXPECT_EQ(macro.m_strDescription, "Custom Pocket (Area Clear)");
  std::vector<long> indexes;
  for (const structMACRODATA& p : macro.m_aParameters) indexes.push_back(p.index);
  // Indexes 5 to 8 are not used by this command, so 24 rows are stored: five from 0 to 4 and
  // nineteen from 9 to 27. The last six, 22 to 27, are the pocket's own and follow those of the
  // base worker.
  std::vector<long> expected = {0, 1, 2, 3, 4};
  for (long i = 9; i <= 27; ++i) expected.push_back(i);
  EXPECT_EQ(indexes, expected);
  // Index 4 holds the contour name. GetString has to succeed as well, which tells a stored empty
  // name from a row that is absent.
  CString stored = "?";
  EXPECT_TRUE(macro.GetString(4, stored));
  EXPECT_EQ(stored, "");
  // The contour is the document's: the command's geometry is not.
  EXPECT_FALSE(macro.m_bPrivateGeometry);
  // Deleting the command's geometry has to pass over a contour that merely lent its name;
  // otherwise removing a pocket would take the user's drawing with it.
  macro.DeleteGeometryFrom(doc);
  EXPECT_NE(doc.FindGeometry("Kieszen", CGeometry::kContour), nullptr);
}

// Moves names to and fro, then edits the same command with a stored list written by hand. The
// first half checks how names are joined, the second how they are read back.
TEST_F(FreeShapeTest, IslandsMoveBetweenTheListsAndJoinInOrder) {
  CNC_Macro macro("HollowFree.dll");
  std::vector<std::string> available, islands;
  ASSERT_EQ(RunPocket(macro, TRUE,
                      [&](CModalDialogRun& d) {
                        Grab(d, "hollow-free-options.png");
                        CDialogItems& f = d.Items();
                        available = Strings(f, IDC_AVAILABLE_CONTOURS);
                        d.PressButton(IDC_ADD_ISLAND);  // none selected: a beep
                        // Both offered names are selected at once, so one press moves Trzeci and
                        // Wyspa together.
                        f.SelectItemString(IDC_AVAILABLE_CONTOURS, 0, true);
                        f.SelectItemString(IDC_AVAILABLE_CONTOURS, 1, true);
                        d.PressButton(IDC_ADD_ISLAND);
                        // Entry 0 is Trzeci, the first by name. Taking it out leaves Wyspa as the
                        // single island, and that state is what the list read below records.
                        f.SelectItemString(IDC_ISLANDS, 0, true);
                        d.PressButton(IDC_REMOVE_ISLAND);
                        islands = Strings(f, IDC_ISLANDS);
                        // Trzeci is the one name left on this side, so entry 0 is sure to be it.
                        f.SelectItemString(IDC_AVAILABLE_CONTOURS, 0, true);
                        d.PressButton(IDC_ADD_ISLAND);
                        d.PressButton(IDOK);
                      }),
            1)
      << ::testing::PrintToString(MessageIds());
  // The options page, 132, comes between two showings of the pocket page: closing it returns to
  // the first page and does not finish the command.
  EXPECT_EQ(user.templates, (std::vector<UINT>{17033, 132, 17033}));
  // The pocket's own contour is not offered.
  EXPECT_EQ(available, (std::vector<std::string>{"Trzeci", "Wyspa"}));
  EXPECT_EQ(islands, std::vector<std::string>{"Wyspa"});
  ASSERT_EQ(Routed<CNC_AreaClear>(macro).size(), 1u);
  // Trzeci was added last yet stands first, so the islands are kept in name order and not in the
  // order of the presses.
  EXPECT_EQ(Routed<CNC_AreaClear>(macro)[0]->m_strIslands, "Trzeci,Wyspa");
  EXPECT_EQ(Routed<CNC_AreaClear>(macro)[0]->m_strContour, "Kieszen");

  // Stored islands read back as trimmed names up to the first empty one;
  // the pocket's own name and unknown names are dropped.
  ASSERT_TRUE(macro.SetString(24, " Wyspa , Kieszen,Nieznany,,Trzeci"));
  // Index 24 now holds five tokens. The first is trimmed to Wyspa, Kieszen is the pocket itself,
  // Nieznany is not in the document, and the empty fourth ends the reading before Trzeci.
  std::vector<std::string> shownIslands, shownAvailable;
  ASSERT_EQ(RunPocket(macro, FALSE,
                      [&](CModalDialogRun& d) {
                        shownIslands = Strings(d.Items(), IDC_ISLANDS);
                        shownAvailable = Strings(d.Items(), IDC_AVAILABLE_CONTOURS);
                        d.PressButton(IDOK);
                      }),
            1);
  EXPECT_EQ(shownIslands, std::vector<std::string>{"Wyspa"});
  // Trzeci stands behind the empty token, so it was not read as an island and is on offer again.
  EXPECT_EQ(shownAvailable, std::vector<std::string>{"Trzeci"});
  EXPECT_EQ(Routed<CNC_AreaClear>(macro).size(), 1u);  // the edit replaced it
  // OK routes the list as the page showed it, so the dropped names do not come back.
  EXPECT_EQ(Routed<CNC_AreaClear>(macro)[0]->m_strIslands, "Wyspa");
}

TEST_F(FreeShapeTest, StrategiesRouteTheirStyles) {
  struct Case {
    int strategy;
    int style, centreOut;
    bool angleEnabled;
  };
  // The columns are the strategy, the routed style, the centre-out flag and whether the angle can
  // be edited. Angle and initial go-round are open for strategies 2 and 3 and greyed for 0 and 1.
  for (const Case& c : {Case{0, 3, 0, false}, Case{1, 3, 1, false}, Case{2, 1, 0, true}, Case{3, 2, 0, true}}) {
    SCOPED_TRACE(c.strategy);
    CNC_Macro macro("HollowFree.dll");
    // A first run with plain defaults creates the stored rows; the two values set below replace
    // theirs, and the edit then reads them.
    ASSERT_EQ(Run(macro, TRUE, {Type({})}), 1);
    // An angle and an initial go-round stored before: routed whatever the
    // strategy.
    ASSERT_TRUE(macro.SetReal(25, 30));
    ASSERT_TRUE(macro.SetInt(26, 1));
    // Both start as the opposite of what is expected, so the checks fail if the options page was
    // not reached.
    bool angleEnabled = !c.angleEnabled, goroundEnabled = !c.angleEnabled;
    ASSERT_EQ(RunPocket(macro, FALSE,
                        [&](CModalDialogRun& d) {
                          // The radio ids skip 1029: strategy 0 is button 1028, while 1, 2 and 3
                          // are 1030, 1031 and 1032.
                          d.PressButton(1028 + (c.strategy == 0 ? 0 : c.strategy + 1));
                          angleEnabled = d.Items().IsItemEnabled(IDC_CUT_ANGLE);
                          goroundEnabled = d.Items().IsItemEnabled(IDC_INITIAL_GOROUND);
                          d.PressButton(IDOK);
                        }),
              1);
    EXPECT_EQ(angleEnabled, c.angleEnabled);
    EXPECT_EQ(goroundEnabled, c.angleEnabled);
    const CNC_AreaClear& a = *Routed<CNC_AreaClear>(macro).at(0);
    EXPECT_EQ(a.m_nStyle, c.style);
    EXPECT_EQ(a.m_bCentreOut, c.centreOut);
    // Holds for strategies 0 and 1 as well, where the angle field is greyed: a disabled field
    // keeps its stored value and still routes it.
    EXPECT_EQ(a.m_dClearAngle, 30);
    EXPECT_EQ(a.m_bInitialGoround, 1);
    long stored = -1;
    EXPECT_TRUE(macro.GetInt(27, stored));
    // The button's position is turned back into the strategy number, so 1030 is stored as 1 and
    // not as 2.
    EXPECT_EQ(stored, c.strategy);
  }
}

TEST_F(FreeShapeTest, IgnoreCutDepthOnlyDeeperThanTheTool) {
  struct Case {
    const char* depth;
    bool enabled;
    int routed;
  };
  // The tool cuts 20 deep. A depth of 12.5 is within its reach, so the box stays greyed and 0 is
  // routed; 30 is beyond it, so the box can be ticked and 1 is routed.
  for (const Case& c : {Case{"12.5", false, 0}, Case{"30", true, 1}}) {
    SCOPED_TRACE(c.depth);
    CNC_Macro macro("HollowFree.dll");
    // Both start opposite to the expected values, so a script that did not run cannot pass.
    bool enabled = !c.enabled, atStart = true;
    int checked = -1;
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    atStart = d.Items().IsItemEnabled(1008);  // 12.5 against 20
                    d.Items().SetItemText(1025, c.depth);
                    // The box follows the depth when the field loses focus. Setting the text from
                    // a script moves no focus, so the event has to be sent by hand.
                    LeaveField(d, 1025);
                    enabled = d.Items().IsItemEnabled(1008);
                    // Read before the tick below: enabling the box does not tick it, the user has
                    // to.
                    checked = d.Items().GetItemCheck(1008);
                    if (enabled) d.Items().SetItemCheck(1008, 1);
                    d.PressButton(IDOK);
                  }}),
              1);
    EXPECT_FALSE(atStart);
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(checked, 0);
    // The worker clears the flag itself for a shallow depth, so the routed value does not rest on
    // the page alone.
    EXPECT_EQ(Routed<CNC_AreaClear>(macro).at(0)->m_bFinishFullDepth, c.routed);
    long stored = -1;
    EXPECT_TRUE(macro.GetInt(2, stored));
    EXPECT_EQ(stored, c.routed);
  }
}

// Accepted numbers come first, then three refused ones: 0.05 is below the smallest swathe, 1 is
// just above the largest of 0.99, and 40000 exceeds the 32767 that a short can hold.
TEST_F(FreeShapeTest, PocketNumbersRoutedAndRefused) {
  struct Case {
    Fields fields;
    int swathe, passes;
    double cutDepth;
  };
  // The second case types a depth of 12 in 3 passes, so each pass cuts 12 / 3 = 4, and a swathe of
  // 0.1 becomes 10 percent. One pass and no passes both route a cut depth of 0.
  const Case cases[] = {
      {{}, 75, 1, 0},
      {{{1010, "0.1"}, {1026, "3"}, {1025, "12"}}, 10, 3, 4},
      {{{1026, "0"}}, 75, 0, 0},  // no passes, as typed
  };
  for (const Case& c : cases) {
    CNC_Macro macro("HollowFree.dll");
    ASSERT_EQ(Run(macro, TRUE, {Type(c.fields)}), 1) << ::testing::PrintToString(MessageIds());
    const CNC_AreaClear& a = *Routed<CNC_AreaClear>(macro).at(0);
    EXPECT_EQ(a.m_nSwathe, c.swathe);
    EXPECT_EQ(a.m_dCutDepth, c.cutDepth);
  }
  // A swathe outside 0.1 to 0.99, or a pass count the program's short
  // cannot carry, keeps the page open with one message.
  for (const auto& [id, text] : Fields{{1010, "0.05"}, {1010, "1"}, {1026, "40000"}})
    ExpectRefused("HollowFree.dll", id, text);
}

TEST_F(FreeShapeTest, EditedContourIsOfferedAndChosenAgain) {
  // The program's geometry editor stands in: it writes a contour named as
  // typed over its work file.
  auto* made = new CGeometry;
  made->m_strName = "Nowy";
  made->AddSpan(CSpan(::C3dPoint(0, 0, 0), ::C3dPoint(30, 0, 0)));
  const CString edited = folder.Child("edited.geo");
  {
    // The inner block matters: the archive is closed first, which flushes it, and the file closes
    // at the end of the block. The script then copies a complete file.
    CFile file(edited.GetString(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    made->Serialize(ar);
    ar.Close();
  }
  // This geometry was written out but not given to the document, so the test still owns it.
  delete made;
  const CString script = folder.Child("editor.sh");
  // The script expects /Link as its first argument and the work file as its second. With any other
  // first argument it copies nothing. The edited path is quoted in the script, so a blank in the
  // folder name does no harm.
  std::ofstream(script.GetString()) << "#!/bin/sh\n[ \"$1\" = /Link ] && cp '" << edited.GetString() << "' \"$2\"\n";
  // The editor is started from the program table in the settings, so replacing its entry there is
  // enough to have the script run in its place.
  ASSERT_TRUE(CSettingsStore().SetString(process::kProgramTableKey, "Formwright", ("/bin/sh " + script).GetString()));

  for (const char* module : {"HollowFree.dll", "RimwayFree.dll"}) {
    SCOPED_TRACE(module);
    CNC_Macro macro(module);
    std::vector<std::string> names;
    CString shown;
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    // Typed in lower case while the contour in the file is called Nowy. The box
                    // has to end up with the contour's own spelling, both as shown and as stored.
                    d.Items().SetItemText(IDC_CONTOUR_NAME, "nowy");
                    d.PressButton(IDC_EDIT_CONTOUR);
                    names = Strings(d.Items(), IDC_CONTOUR_NAME);
                    shown = d.Items().GetItemText(IDC_CONTOUR_NAME);
                    d.PressButton(IDOK);
                  }}),
              1)
        << ::testing::PrintToString(MessageIds());
    // The list is filled again after the editor returns: the new name takes its sorted place, and
    // the three others stay.
    EXPECT_EQ(names, (std::vector<std::string>{"Kieszen", "Nowy", "Trzeci", "Wyspa"}));
    EXPECT_EQ(shown, "Nowy");
    CString stored;
    EXPECT_TRUE(macro.GetString(4, stored));
    EXPECT_EQ(stored, "Nowy");
    // The new contour belongs to the shared document. Without this the second plug-in would start
    // with Nowy already listed, and the test could not tell whether its edit had added anything.
    doc.RemoveGeometryByName("Nowy", CGeometry::kContour);
  }
}

// ---- The contour of a free shape ----

TEST_F(FreeShapeTest, ContourRoutesSideAndDirectionAsStored) {
  struct Case {
    const char* what;
    bool pick;
    std::vector<int> presses;
    Fields fields;
    int side, direction;
    double cutDepth;
  };
  // Side is -1 by default, 1 for the right and 0 for none; direction is 0, or 1 when reversed. The
  // last case has 10 deep in 4 passes, so 2.5 is routed as the cut depth.
  const Case cases[] = {
      {"defaults, no contour named so", false, {}, {}, -1, 0, 0},
      {"right, reverse", true, {1030, 1033}, {}, 1, 1, 0},
      {"none", true, {1031}, {{1025, "10"}, {1026, "4"}}, 0, 0, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CNC_Macro macro("RimwayFree.dll");
    ASSERT_EQ(Run(macro, TRUE,
                  {[&](CModalDialogRun& d) {
                    if (!c.pick) Grab(d, "rimway-free.png");
                    EXPECT_EQ(d.Items().GetItemText(IDC_CONTOUR_NAME), "");
                    // The first case skips the choice on purpose: a command without a contour is
                    // accepted, and its empty name is routed as it stands.
                    if (c.pick)
                      d.Items().SetItemSelection(IDC_CONTOUR_NAME, IndexOf(d.Items(), IDC_CONTOUR_NAME, "Kieszen"));
                    for (const auto& [id, text] : c.fields) d.Items().SetItemText(id, text);
                    for (int id : c.presses) d.PressButton(id);
                    d.PressButton(IDOK);
                  }}),
              1)
        << ::testing::PrintToString(MessageIds());
    const auto rounds = Routed<CNC_Goround>(macro);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0]->m_strContour, c.pick ? "Kieszen" : "");
    EXPECT_EQ(rounds[0]->m_nSide, c.side);
    EXPECT_EQ(rounds[0]->m_nDirection, c.direction);
    // The leads page is not opened here, so type 0 at both ends is the default.
    EXPECT_EQ(rounds[0]->m_nLeadInType, 0);
    EXPECT_EQ(rounds[0]->m_nLeadOutType, 0);
    EXPECT_EQ(rounds[0]->m_dCutDepth, c.cutDepth);
    EXPECT_EQ(macro.m_strDescription, "Mill a contour");
    // Four rows more than the 24 of the pocket. A row added to this command or to the shared ones
    // shows up here.
    EXPECT_EQ(macro.m_aParameters.size(), 28u);
    EXPECT_FALSE(macro.m_bPrivateGeometry);
    // Shown again as stored.
    int side = -1, direction = -1;
    CString name;
    EXPECT_EQ(Run(macro, FALSE,
                  {[&](CModalDialogRun& d) {
                    // The position inside a radio group is counted from its first button, so it is
                    // neither the button's id nor the stored value.
                    side = d.Items().GetRadioIndex(1028);
                    direction = d.Items().GetRadioIndex(1032);
                    name = d.Items().GetItemText(IDC_CONTOUR_NAME);
                    d.PressButton(IDCANCEL);
                  }}),
              2);
    // The stored side goes back to its button: -1 to the first, 1 to the second and 0 to the
    // third. The chain tests -1 and 1 by name, so 0 falls through to the last.
    EXPECT_EQ(side, c.side == -1 ? 0 : c.side == 1 ? 1 : 2);
    EXPECT_EQ(direction, c.direction);
    EXPECT_EQ(name, c.pick ? "Kieszen" : "");
  }
}

// ---- Face milling ----

TEST_F(FreeShapeTest, FaceMillDefaultsBuildTheRectangle) {
  // A face mill by limits owns its rectangle, unlike the other two commands, so this test looks at
  // the geometry made as well as at the command routed.
  CNC_Macro macro("Skimcut.dll");
  ASSERT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                  Grab(d, "skimcut.png");
                  EXPECT_EQ(d.Items().GetDialogCaption(), "Face Mill");
                  EXPECT_FALSE(d.Items().IsItemEnabled(5003));
                  EXPECT_TRUE(d.Items().IsItemEnabled(1010));
                  EXPECT_FALSE(d.Items().IsItemVisible(1003));
                  d.PressButton(IDOK);
                }}),
            1)
      << ::testing::PrintToString(MessageIds());
  CGeometry* contour = Contour();
  ASSERT_NE(contour, nullptr);
  // Five entries for four sides: one move to the start and four lines, the last of them closing
  // the outline.
  EXPECT_EQ(Outline(*contour), (std::vector<std::string>{"M 0 0", "L 200 0", "L 200 100", "L 0 100", "L 0 0"}));
  EXPECT_EQ(contour->m_dWorkSurface, 6);
  EXPECT_EQ(contour->m_dDepth, 6);
  const auto skims = Routed<CNC_Skimcut>(macro);
  ASSERT_EQ(skims.size(), 1u);
  const CNC_Skimcut& s = *skims[0];
  EXPECT_EQ(s.m_bUseContours, 0);
  EXPECT_EQ(s.m_bAlongX, 1);
  EXPECT_EQ(s.m_bTwoWay, 1);
  EXPECT_EQ(s.m_nPasses, 1);
  // Routed in percent like the pocket's swathe, but this page also takes it in percent, from 1 to
  // 100.
  EXPECT_EQ(s.m_nSwathe, 75);
  EXPECT_EQ(s.m_strContour, "UnNamed");
  EXPECT_EQ(macro.m_strDescription, "Face mill");
  EXPECT_EQ(macro.m_aParameters.size(), 22u);
  ASSERT_EQ(macro.m_toolList.GetCount(), 1);
  // The tool list holds base pointers, so the cast is needed to reach the diameter. One entry
  // means that the command brought its single tool.
  EXPECT_EQ(dynamic_cast<CNC_DefineTool*>(macro.m_toolList.GetHead())->m_Tool.m_dDiameter, 50);

  // An edit replaces the command; reversed limits are drawn as given.
  ASSERT_EQ(Run(macro, FALSE, {Type({{1010, "50"}, {1021, "10"}}, {5002, 5004})}), 1);
  // A count of one shows that the edit removed the old command before routing the new; adding
  // alone would leave two.
  EXPECT_EQ(Routed<CNC_Skimcut>(macro).size(), 1u);
  EXPECT_EQ(Routed<CNC_Skimcut>(macro)[0]->m_bAlongX, 0);
  EXPECT_EQ(Routed<CNC_Skimcut>(macro)[0]->m_bTwoWay, 0);
  ASSERT_NE(Contour(), nullptr);
  // Entry 1 is the end of the first side. The start was typed as 50 and the far limit as 10, so
  // the side runs backwards to 10; swapped limits would have given 50.
  EXPECT_EQ(Outline(*Contour()).at(1), "L 10 0");

  // Cancel changes nothing.
  CNC_Data* before = Routed<CNC_Skimcut>(macro)[0];
  EXPECT_EQ(Run(macro, FALSE, {Type({{1010, "70"}}, {}, IDCANCEL)}), 2);
  // Compared by address: a cancelled edit has to leave the very same object in the list, not an
  // equal one built again.
  EXPECT_EQ(Routed<CNC_Skimcut>(macro)[0], before);
  double xmin = 0;
  EXPECT_TRUE(macro.GetReal(15, xmin));
  // Index 15 still has the 50 of the accepted edit, not the 70 typed before Cancel.
  EXPECT_EQ(xmin, 50);
}

// Covers the other way of giving the area: a contour of the document in place of the four limits.
TEST_F(FreeShapeTest, FaceMillOverAContourTakesOnlyAChosenEntry) {
  CNC_Macro macro("Skimcut.dll");
  ASSERT_EQ(Run(macro, TRUE,
                {[](CModalDialogRun& d) {
                  d.PressButton(1033);
                  EXPECT_TRUE(d.Items().IsItemEnabled(5003));
                  EXPECT_FALSE(d.Items().IsItemEnabled(1022));
                  // Pressing 1033 swaps the two groups, opening the contour list and greying the
                  // limits, so the choice has to follow the press.
                  d.Items().SetItemSelection(5003, IndexOf(d.Items(), 5003, "Kieszen"));
                  d.PressButton(IDOK);
                }}),
            1);
  // Contour() finds the command's own geometry. With a chosen contour there is none, and the
  // document's outline is used by name.
  EXPECT_EQ(Contour(), nullptr);  // no rectangle
  EXPECT_EQ(Routed<CNC_Skimcut>(macro).at(0)->m_strContour, "Kieszen");
  EXPECT_EQ(Routed<CNC_Skimcut>(macro).at(0)->m_bUseContours, 1);

  // Typed text without a chosen entry keeps the name.
  ASSERT_EQ(Run(macro, FALSE,
                {[](CModalDialogRun& d) {
                  EXPECT_EQ(d.Items().GetItemText(5003), "Kieszen");
                  // Setting the selection to -1 first makes sure that no entry stands behind the
                  // typed name. OK then finds nothing chosen and keeps the earlier contour, so a
                  // name that the document lacks is not routed.
                  d.Items().SetItemSelection(5003, -1);
                  d.Items().SetItemText(5003, "Inny");
                  d.PressButton(IDOK);
                }}),
            1);
  EXPECT_EQ(Routed<CNC_Skimcut>(macro).at(0)->m_strContour, "Kieszen");
}

TEST_F(FreeShapeTest, FaceMillRefusesSwatheAndPassesOutOfRange) {
  // This page takes the swathe in whole percents, so 0 is below the range and 300 above it. The
  // pass count of 40000 is again too large for a short.
  for (const auto& [id, text] : Fields{{1027, "0"}, {1027, "300"}, {1026, "40000"}}) {
    // The helper clears the messages before it runs, so the single id checked next comes from this
    // value.
    ExpectRefused("Skimcut.dll", id, text);
    EXPECT_EQ(MessageIds(), std::vector<UINT>{AFX_IDP_PARSE_INT_RANGE});  // the integer range message
    // A refused page leaves no rectangle behind: the geometry is not made before the values have
    // passed.
    EXPECT_EQ(Contour(), nullptr);
  }
  // The limits of the swathe pass.
  for (const char* swathe : {"1", "100"}) {
    // Both ends of the range are accepted, which rules out a comparison that is off by one.
    CNC_Macro macro("Skimcut.dll");
    ASSERT_EQ(Run(macro, TRUE, {Type({{1027, swathe}})}), 1) << swathe;
    // Takes the rectangle out of the document, so that the second limit starts without the first
    // one's geometry.
    macro.DeleteGeometryFrom(doc);
  }
}

// ---- Regenerated ----

TEST_F(FreeShapeTest, AllThreeRegenerateAndPost) {
  // The whole chain at once: the three commands are built through their pages, turned into CL
  // data, posted to text and compared with a stored result.
  CNC_Macro pocket("HollowFree.dll");
  ASSERT_EQ(RunPocket(pocket, TRUE,
                      [](CModalDialogRun& d) {
                        // Looked up by name, because the position depends on which contours the
                        // list offers.
                        d.Items().SelectItemString(IDC_AVAILABLE_CONTOURS,
                                                   IndexOf(d.Items(), IDC_AVAILABLE_CONTOURS, "Wyspa"), true);
                        d.PressButton(IDC_ADD_ISLAND);
                        d.PressButton(1032);  // two-way linear
                        d.PressButton(IDOK);
                      },
                      {{1025, "5"}, {1015, "1"}, {1013, "10"}}),
            1)
      << ::testing::PrintToString(MessageIds());
  CNC_Macro contour("RimwayFree.dll");
  // Again three showings: the contour page, the leads page and the contour page once more.
  ASSERT_EQ(Run(contour, TRUE,
                {[](CModalDialogRun& d) {
                   d.Items().SetItemSelection(IDC_CONTOUR_NAME, IndexOf(d.Items(), IDC_CONTOUR_NAME, "Kieszen"));
                   d.Items().SetItemText(1025, "5");
                   d.Items().SetItemText(1015, "2");
                   d.PressButton(1003);
                 },
                 Type({{1010, "5"}}, {1030}),  // lead-in kind 2, 5 long
                 Type({})}),
            1)
      << ::testing::PrintToString(MessageIds());
  CNC_Macro skim("Skimcut.dll");
  ASSERT_EQ(Run(skim, TRUE, {Type({{1021, "100"}, {1022, "60"}, {1024, "2"}, {1015, "3"}})}), 1)
      << ::testing::PrintToString(MessageIds());
  // The default lead-in is type 0, so a 1 shows that the choice on the leads page reached the
  // command.
  EXPECT_EQ(Routed<CNC_Goround>(contour).at(0)->m_nLeadInType, 1);

  std::vector<std::string> keywords;
  std::string nc;
  int part = 0;
  // The order is part of the expected text: the three parts are joined as they come, so changing
  // it would break the comparison even if each part were right.
  for (CNC_Macro* macro : {&skim, &pocket, &contour}) {
    SCOPED_TRACE(macro->m_strFileName.GetString());
    // The list is handed over by reference and has to be deleted by the test, after the keywords
    // and the posted text have been taken from it.
    CCLdataList& cl = Regenerate(*macro, doc);
    EXPECT_TRUE(messages.Calls().empty()) << ::testing::PrintToString(MessageIds());
    EXPECT_TRUE(CheckClList(cl).empty()) << ::testing::PrintToString(CheckClList(cl));
    const std::vector<std::string> k = Keywords(cl);
    // An empty path could pass the check above without complaint, so a minimum length is asked for
    // too.
    EXPECT_GT(k.size(), 10u) << ::testing::PrintToString(k);
    keywords.insert(keywords.end(), k.begin(), k.end());
    nc += PostToText(cl, TESSALY_MILLING_DEFINITION, folder.Child(CString::Formatted("part%d.nc", part++)), "FREE");
    DeleteClList(cl);
  }
  // A stored file that cannot be opened reads as an empty text, so the comparison fails and does
  // not pass unnoticed.
  std::ifstream golden(TESSALY_TEST_DATA "/freeshape.nc");
  const std::string expected((std::istreambuf_iterator<char>(golden)), std::istreambuf_iterator<char>());
  EXPECT_EQ(nc, expected) << nc;
  // On a mismatch the new text is written to the test's folder, where it can be compared with the
  // stored one.
  if (nc != expected) std::ofstream(folder.Child("freeshape.nc").GetString()) << nc;
}

}  // namespace
