// The contents of a new drawing, finding resources by name, the exact name
// test of AddTextStyle, current text styles, automatic layers, user
// variables and co-ordinate names, the pending message.
#include "DocTestSupport.h"
#include "cadmodel/TextStyle.h"
#include "cadmodel/VelderSettings.h"
#include "cadmodel/Viewport.h"
#include "display/CLineType.h"

namespace {

using doctest::DocTest;
using doctest::RecordingObserver;
using namespace velder;

// Checks the document's lists of line types, layers, text styles and viewports, and its named
// values, each test on a document of its own. Some call OnNewDocument for the default contents;
// the others start with empty lists to see what is made on demand. Objects made with new are
// handed over to the document, while the merge calls take a caller's object by address and return
// the document's own. Numbered settings and values tie the parts together: choosing a layer or a
// text style also writes them, so tests preset them and check what changed.
class ResourcesTest : public DocTest {};

TEST_F(ResourcesTest, ANewDrawingHasTheDefaultContents) {
  CVelderDoc doc;
  doc.OnNewDocument();
  const char* lineTypes[] = {"SOLID", "DASH", "DOT", "DASHDOT", "DASHDOTDOT"};
  // The order matters as well as the names, because setting 0 picks the current line type by its
  // index here.
  ASSERT_EQ(doc.m_LineTypes.GetCount(), 5);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(doc.GetLineType(i)->GetName(), lineTypes[i]) << i;
  EXPECT_EQ(doc.GetLineType(2)->GetPatternName(), "Dotted Line");
  EXPECT_TRUE(doc.GetLineType(0)->IsSolid());
  EXPECT_EQ(doc.GetCurrentLineType(), doc.GetLineType(0));

  ASSERT_EQ(doc.m_Layers.GetCount(), 2);
  CVelderLayer* first = doc.m_Layers.GetHead();
  CVelderLayer* nc = doc.m_Layers.GetTail();
  EXPECT_EQ(first->GetName(), "Warstwa 0");
  EXPECT_EQ(first->GetKind(), 1072);
  EXPECT_EQ(first->GetColour(), VelderSettings().GetPenColor());
  EXPECT_EQ(first->GetFlags(), kLayerVisible | kLayerPrintable | kLayerEditable);
  EXPECT_EQ(nc->GetName(), "Kontury NC");
  EXPECT_EQ(nc->GetKind(), 1075);
  EXPECT_EQ(nc->GetColour(), 0x0000FFu);
  // Only this layer has the use-width flag, so its 0.5 takes effect when it is selected for its
  // kind.
  EXPECT_EQ(nc->GetFlags(), kLayerVisible | kLayerPrintable | kLayerEditable | kLayerUseWidth);
  EXPECT_FLOAT_EQ(nc->GetWidth(), 0.5f);
  EXPECT_EQ(doc.GetCurrentLayer(), first);

  ASSERT_EQ(doc.m_TextStyles.GetCount(), 1);
  EXPECT_EQ(doc.GetTextStyle(7)->GetName(), "Tekst");
  // The single listed style serves as current style for text (7), dimensions (8) and notes (10).
  EXPECT_EQ(doc.GetTextStyle(8), doc.GetTextStyle(7));
  EXPECT_EQ(doc.GetTextStyle(10), doc.GetTextStyle(7));

  // This layer is kept apart from m_Layers, which holds just the two above.
  EXPECT_EQ(doc.GetTemporaryLayer()->GetName(), "Animation Layer");
  EXPECT_EQ(doc.GetTemporaryLayer()->GetKind(), 1187);
  EXPECT_FALSE(doc.GetTemporaryLayer()->IsEditable());
  // No step is closed yet; the first EndStep closes step 0.
  EXPECT_EQ(doc.m_nStep, -1);
  EXPECT_EQ(doc.m_nUndoPos, -1);
  EXPECT_EQ(doc.m_StepCodes.size(), 64u);
  EXPECT_EQ(doc.m_ToolMode[18], 0x1FFFF);
  EXPECT_EQ(doc.m_ToolMode[5], 1);
  EXPECT_EQ(doc.m_timeModified, CTime(1980, 1, 1, 0, 0, 0));
  EXPECT_FALSE(doc.IsModified());
}

TEST_F(ResourcesTest, LineTypesByIndexAndTheLazyDefaults) {
  CVelderDoc doc;
  // Without OnNewDocument the list is empty, and asking by index does not fill it. Asking for the
  // current line type does.
  EXPECT_EQ(doc.GetLineType(0), nullptr);
  EXPECT_EQ(doc.GetCurrentLineType()->GetName(), "SOLID");
  EXPECT_FALSE(doc.IsModified()) << "making the defaults leaves the drawing unmodified";
  doc.SetSetting(0, 7);
  // Index 7 with five line types gives the last, index 4.
  EXPECT_EQ(doc.GetCurrentLineType()->GetName(), "DASHDOTDOT") << "past the end: the last";
  EXPECT_EQ(doc.FindLineTypeIndex("dashdot"), 3);
  // An unknown name and a null line type both give 0, the same answer as for SOLID, so 0 does not
  // prove a match.
  EXPECT_EQ(doc.FindLineTypeIndex("none"), 0);
  EXPECT_EQ(doc.GetLineTypeIndex(nullptr), 0);
  CLineType outside;
  outside.SetName("dash");
  // The name matches without case, so the listed DASH is returned and nothing is added; the next
  // new one gets index 5 for that reason.
  EXPECT_EQ(doc.MergeLineType(&outside), doc.GetLineType(1));
  outside.SetName("Kreska");
  const double pattern[] = {3.0, -1.0};
  outside.SetPattern(2, pattern);
  CLineType* merged = doc.MergeLineType(&outside);
  // The document adds an object of its own: the caller's is a local variable and ends with the
  // test.
  ASSERT_NE(merged, &outside);
  EXPECT_EQ(doc.GetLineTypeIndex(merged), 5);
  EXPECT_EQ(merged->GetPosition(1), outside.GetPosition(1));
}

TEST_F(ResourcesTest, NamesAreComparedWithoutCaseButAddTextStyleIsExact) {
  CVelderDoc doc;
  doc.OnNewDocument();
  doc.AddLayer(new CVelderLayer("Łuki żółte", 0, 1, 0, 0, 0, 1, 1, 0, 0.0f));
  EXPECT_EQ(doc.FindLayer("ŁUKI ŻÓŁTE"), doc.m_Layers.GetTail());
  EXPECT_EQ(doc.FindLayer("warstwa 0"), doc.m_Layers.GetHead());
  EXPECT_EQ(doc.FindLayer("brak"), nullptr);
  // FindLayer reports a missing name with null; GetLayerByName falls back to the current layer
  // instead.
  EXPECT_EQ(doc.GetLayerByName("brak"), doc.GetCurrentLayer());

  CTextStyle* upper = doc.GetTextStyle(7);
  auto* lower = new CTextStyle();
  lower->SetName("tekst");
  // Adding tests the exact spelling, so two styles may differ in case only. Finding ignores case,
  // and then the place in the list decides.
  ASSERT_NE(doc.AddTextStyle(lower), nullptr);
  EXPECT_EQ(doc.m_TextStyles.GetCount(), 2) << "\"tekst\" beside \"Tekst\"";
  EXPECT_EQ(doc.FindTextStyle("TEKST"), upper) << "the first of that name";

  CTextStyle same;
  same.SetName("Tekst");
  // The result is the position of the style already listed. The local object stays with the
  // caller.
  EXPECT_EQ(doc.AddTextStyle(&same), doc.m_TextStyles.GetHeadPosition()) << "exact name: not added";
  EXPECT_EQ(doc.m_TextStyles.GetCount(), 2);
  EXPECT_EQ(doc.MergeTextStyle(&same), upper);
}

TEST_F(ResourcesTest, CurrentTextStyleCarriesItsFontBitsIntoSetting8) {
  CVelderDoc doc;
  doc.OnNewDocument();
  auto* bold = new CTextStyle();
  bold->SetName("Gruby");
  LOGFONT font{};
  font.lfWeight = 700;
  font.lfUnderline = 1;
  bold->SetLogFont(font);
  doc.AddTextStyle(bold);
  // 0x20 for italic and 5 for the alignment make 0x25.
  doc.SetSetting(8, 0x25);  // alignment 5, italic

  CTextStyle outsider;
  doc.SetCurrentTextStyle(&outsider);
  EXPECT_NE(doc.GetTextStyle(7), &outsider);
  EXPECT_EQ(doc.GetSetting(8), 0x25u) << "a style outside the list changes nothing";

  doc.SelectTextStyleByName("GRUBY");
  EXPECT_EQ(doc.GetTextStyle(7), bold);
  // From 0x25 the low 5 stays, 0x20 goes, and 0x10 and 0x40 come in: 0x55.
  EXPECT_EQ(doc.GetSetting(8), 0x55u) << "alignment kept, bold and underline set, italic cleared";

  doc.SelectDimensionTextStyle("gruby");
  // Style slot 8 is numbered apart from setting 8, which holds the font bits.
  EXPECT_EQ(doc.GetTextStyle(8), bold);
  doc.SelectNoteTextStyle("none");
  // An unknown name still leaves a usable style in the slot, not null.
  EXPECT_NE(doc.GetTextStyle(10), nullptr);
}

TEST_F(ResourcesTest, SelectLayerForKindFollowsTheAutomaticOption) {
  CVelderDoc doc;
  doc.OnNewDocument();
  CVelderLayer* first = doc.GetCurrentLayer();
  auto* copies = new CVelderLayer("Kopie", 0, 1, 1190, 1, 1, 1, 1, 3, 0.7f);
  doc.AddLayer(copies);
  // Both widths start at values that differ from those of the layers, so a change can be seen.
  doc.SetValue(0, 0.1);
  doc.SetValue(38, 0.2);

  doc.m_bAutoLayers = 0;
  // TRUE here does not mean that a layer was selected; with the option off the call succeeds
  // without looking at the kind.
  EXPECT_TRUE(doc.SelectLayerForKind(1075));
  EXPECT_EQ(doc.GetCurrentLayer(), first) << "automatic layers off: nothing changes";

  doc.m_bAutoLayers = 1;
  // No layer has this kind: FALSE, and the current layer stays.
  EXPECT_FALSE(doc.SelectLayerForKind(1234));
  EXPECT_EQ(doc.GetCurrentLayer(), first);

  EXPECT_TRUE(doc.SelectLayerForKind(1075));
  EXPECT_EQ(doc.GetCurrentLayer()->GetName(), "Kontury NC");
  EXPECT_DOUBLE_EQ(doc.GetValue(0), 0.5) << "its own width becomes the line width";

  doc.SetValue(0, 0.1);
  EXPECT_TRUE(doc.SelectLayerForKind(1190));
  EXPECT_EQ(doc.GetCurrentLayer(), copies);
  // Compared as float because the layer keeps 0.7f, which is not the double 0.7. The 0.5 above is
  // exact in both types.
  EXPECT_FLOAT_EQ(static_cast<float>(doc.GetValue(38)), 0.7f) << "kind 1190 keeps its width for copies";
  EXPECT_EQ(doc.GetSetting(0), 3u) << "its own line type";
}

TEST_F(ResourcesTest, UserVariablesAreStoredAndReplaced) {
  CVelderDoc doc;
  EXPECT_TRUE(doc.StoreUserVariable("Średnica", 10.0));
  // The match ignores case for Polish letters too, so the value is replaced in the entry already
  // there.
  EXPECT_TRUE(doc.StoreUserVariable("ŚREDNICA", 12.5));
  ASSERT_EQ(doc.m_UserVariables.size(), 1u);
  EXPECT_EQ(doc.m_UserVariables[0]->m_strName, "Średnica") << "the first spelling stays";
  double value = 0.0;
  EXPECT_TRUE(doc.QueryUserVariable("średnica", value));
  EXPECT_EQ(value, 12.5);
  // The value is written only on a match, unlike the co-ordinate name lookups, which empty their
  // result on failure.
  EXPECT_FALSE(doc.QueryUserVariable("promień", value));
  EXPECT_EQ(value, 12.5) << "untouched when there is none";
  EXPECT_TRUE(doc.IsModified());
}

TEST_F(ResourcesTest, UserCoordinateNamesMatchByAxisAndTolerance) {
  CVelderDoc doc;
  ASSERT_TRUE(doc.SetUserCoordinateName('X', 10.0, "X{Rząd}"));
  CString name;
  // 0.000009 away, just under the tolerance of 0.00001.
  EXPECT_TRUE(doc.GetUserCoordinateName('X', 10.000009, name));
  EXPECT_EQ(name, "X{Rząd}");
  EXPECT_FALSE(doc.GetUserCoordinateName('X', 10.0001, name));
  EXPECT_EQ(name, "");
  doc.SetUserCoordinateName('X', 0.0, "X0");
  // Tried at 0 because the distance is then exactly the tolerance constant; near 10 rounding would
  // blur it. The comparison is strict, so this is no match.
  EXPECT_FALSE(doc.GetUserCoordinateName('X', 0.00001, name)) << "exactly the tolerance away";
  // The distance is taken without sign: 0.0000099 below matches as it would above.
  EXPECT_TRUE(doc.GetUserCoordinateName('X', -0.0000099, name));
  EXPECT_FALSE(doc.GetUserCoordinateName('Y', 10.0, name)) << "the axis must match";
  EXPECT_TRUE(doc.GetUserCoordinateName('x', 10.0, name)) << "lower-case letters are accepted";

  ASSERT_TRUE(doc.SetUserCoordinateName('x', 10.0, "Xnowy"));
  // The entries are X 10 and X 0. The lower-case axis is turned into X before the search, so the
  // first is found again.
  EXPECT_EQ(doc.GetUserCoordinateCount(), 2) << "renamed, not added";
  CString label;
  doc.SetUserCoordinateName('Y', 5.0, "Ś{Oś}");
  // The label drops the first character, here two bytes in UTF-8, and then the braces: the name
  // becomes {Oś} and then Oś. Dropping one byte would leave half a letter.
  EXPECT_TRUE(doc.GetUserCoordinateLabel('Y', 5.0, label));
  EXPECT_EQ(label, "Oś");
  doc.SetUserCoordinateName('Y', 6.0, "Ż");
  // The name is two bytes long but one character, so nothing is left for a label and the earlier
  // text is emptied.
  EXPECT_FALSE(doc.GetUserCoordinateLabel('Y', 6.0, label)) << "a one-character name has no label";
  EXPECT_EQ(label, "");
}

TEST_F(ResourcesTest, PendingMessageIsKeptAndAnnounced) {
  CVelderDoc doc;
  RecordingObserver main;
  doc.AddObserver(&main);
  doc.PostPendingMessage(34313, "rysunek.dra");
  EXPECT_EQ(doc.m_nPendingMessage, 34313);
  EXPECT_EQ(doc.m_strPendingMessage, "rysunek.dra");
  ASSERT_EQ(main.messages.size(), 1u);
  EXPECT_EQ(main.messages[0].message, kMsgPendingMessage);
  // The message carries only the document's address; the number and the text are read from the
  // document, which keeps them until they are cleared.
  EXPECT_EQ(main.messages[0].wParam, reinterpret_cast<uintptr_t>(&doc));
  doc.ClearPendingMessage();
  EXPECT_EQ(doc.m_nPendingMessage, 0);
  EXPECT_EQ(doc.m_strPendingMessage, "");
  // The observer is declared after the document and so is destroyed first; it has to be taken off
  // before that.
  doc.RemoveObserver(&main);
}

TEST_F(ResourcesTest, AddedViewportTakesTheDrawingsGrid) {
  CVelderDoc doc;
  // The grid is set before the viewport is added, since adding is the moment it is taken over.
  doc.m_Grid.m_bDefined = 1;
  doc.m_Grid.m_dSpacingX = 5.0;
  doc.m_Grid.m_dSpacingY = 2.5;
  auto* viewport = new CViewport();
  viewport->SetFromDxf(3, C3dPoint(1, 2, 0), 100.0, 50.0);
  doc.AddViewport(viewport);
  ASSERT_EQ(doc.m_Viewports.GetCount(), 1);
  EXPECT_EQ(viewport->m_Grid.m_dSpacingY, 2.5);
  EXPECT_EQ(viewport->m_Grid.m_bDefined, 1);
  // The name is made from the number 3 given to SetFromDxf.
  EXPECT_EQ(viewport->m_strName, "Viewport 3");
}

TEST_F(ResourcesTest, NewContentsReuseAListedTextStyleOfTheDefaultName) {
  CVelderDoc doc;
  auto* listed = new CTextStyle();
  listed->SetName("Tekst");
  doc.AddTextStyle(listed);
  // Called directly on a document that already lists the style: no second one of that name is
  // made, and the listed one becomes current.
  doc.CreateNewDrawingContents();
  EXPECT_EQ(doc.m_TextStyles.GetCount(), 1);
  EXPECT_EQ(doc.GetTextStyle(7), listed);
}

TEST_F(ResourcesTest, MergeLayersIntoFirstMovesEntitiesAndKeepsNoStalePointers) {
  CVelderDoc doc;
  doc.OnNewDocument();
  CVelderLayer* first = doc.m_Layers.GetHead();
  CVelderLayer* nc = doc.m_Layers.GetTail();
  auto* byLayer = new doctest::FakeEntity(kTypeLine);
  // Colour -1 means that the layer's colour applies; the second entity has one of its own.
  byLayer->SetAttributes(0.0, nullptr, nc, -1);
  auto* ownColour = new doctest::FakeEntity(kTypeLine);
  ownColour->SetAttributes(0.0, nullptr, nc, 0x00FF00);
  doc.AddEntity(byLayer);
  doc.AddEntity(ownColour);
  auto* viewport = new CViewport();
  viewport->SetLayer(nc);
  doc.AddViewport(viewport);
  // The entities, the viewport and the current layer now all point to the layer that is about to
  // go, and each pointer has to be moved to the first layer.
  doc.SetCurrentLayer(nc);

  doc.MergeLayersIntoFirst(0, 1);
  EXPECT_EQ(doc.m_Layers.GetCount(), 2) << "nothing without the go flag";

  doc.MergeLayersIntoFirst(1, 1);
  ASSERT_EQ(doc.m_Layers.GetCount(), 1);
  EXPECT_EQ(byLayer->GetLayer(), first);
  // The colour is written into the entity because the first layer has a different one, which would
  // otherwise show after the move.
  EXPECT_EQ(byLayer->GetColour(), 0x0000FF) << "takes its old layer's colour";
  EXPECT_EQ(ownColour->GetColour(), 0x00FF00);
  EXPECT_EQ(doc.GetCurrentLayer(), first);
  EXPECT_EQ(viewport->GetLayer(), first);

  CObList used;
  // Marked by hand, so that ClearLayerMarks below has a mark to remove.
  first->SetInUse(1);
  EXPECT_EQ(doc.CollectUsedLayers(used), 1);
  doc.ClearLayerMarks();
  EXPECT_FALSE(first->IsInUse());
}

}  // namespace
