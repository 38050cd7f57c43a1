// The entity list: step stamps, the attribute message and the repeat list,
// undo and redo of a supersede and of a deletion, and compression.
#include "DocTestSupport.h"
#include "cadmodel/VelderNull.h"

namespace {

using doctest::DocTest;
using doctest::FakeEntity;
using doctest::RecordingObserver;
using doctest::Told;
using namespace velder;

// Drives one document per test through adding, hiding and superseding entities, closing steps with
// EndStep, and then undo, redo or Compress. An entity takes the number of the step still open, so
// a test changes the list first and calls EndStep after. Undo and redo leave the entities in the
// list and switch their live flags. The checks compare those flags and m_nUndoPos with what the
// document told m_views: hint 2 for an entity that comes back, 3 for one that is hidden. Refusals
// show up as message boxes in m_boxes.
class EntitiesUndoTest : public DocTest {
 protected:
  // The base goes first: the model classes are registered and the test's own settings folder is in
  // place before the document is made.
  void SetUp() override {
    DocTest::SetUp();
    m_doc = std::make_unique<CVelderDoc>();
    m_doc->OnNewDocument();
    // Attached after OnNewDocument, so nothing announced while the drawing is set up gets into the
    // records.
    m_doc->AddObserver(&m_views);
  }
  void TearDown() override {
    // The document must go before m_views, whose address it was given. Members are destroyed in
    // reverse order of declaration, so without this reset m_views would go first. The settings
    // folder is also still the test's own at this point.
    m_doc.reset();
    DocTest::TearDown();
  }
  // The texts come in the order the boxes were shown, so a test can check which call was refused
  // first.
  std::vector<CString> Shown() const {
    std::vector<CString> texts;
    for (const MessageBoxRequest& r : m_boxes.Calls()) texts.push_back(r.text);
    return texts;
  }

  std::unique_ptr<CVelderDoc> m_doc;
  RecordingObserver m_views;
};

TEST_F(EntitiesUndoTest, AddEntityStampsTheStepToComeAndMarksModified) {
  CVelderDoc& doc = *m_doc;
  doc.SetModifiedFlag(FALSE);
  FakeEntity* first = Add(doc, kTypeLine);
  // A new drawing has m_nStep at -1, and the stamp is one more than that: 0.
  EXPECT_EQ(first->GetStep(), 0);
  EXPECT_TRUE(doc.IsModified());
  FakeEntity* second = Add(doc, kTypeCircle);
  EXPECT_EQ(second->GetStep(), 0) << "both belong to the step not yet closed";
  // EndStep returns the number of the step it closes, and the code 5 is kept under that number.
  // The next entity is therefore stamped 1.
  EXPECT_EQ(doc.EndStep(5, 0), 0);
  EXPECT_EQ(doc.m_StepCodes[0], 5u);
  EXPECT_EQ(Add(doc, kTypeArc)->GetStep(), 1);
  EXPECT_EQ(doc.m_Entities.GetTail()->Identify(), kTypeArc) << "appended at the tail";
  EXPECT_EQ(doc.AddEntity(nullptr), nullptr);
}

TEST_F(EntitiesUndoTest, AttributesAreAnnouncedUnlessReadFromXml) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* attribute = Add(doc, kTypeAttribute);
  EXPECT_EQ(doc.m_bHasAttributes, 1);
  ASSERT_EQ(m_views.messages.size(), 1u);
  EXPECT_EQ(m_views.messages[0].message, kMsgAttributeAdded);
  // The message carries the entity's list position in wParam and the entity itself in lParam.
  EXPECT_EQ(m_views.messages[0].wParam, reinterpret_cast<uintptr_t>(doc.m_Entities.GetTailPosition()));
  EXPECT_EQ(m_views.messages[0].lParam, reinterpret_cast<intptr_t>(attribute));

  // The second attribute still joins the list, but the count of messages stays at 1.
  doc.m_bFromXml = 1;
  Add(doc, kTypeAttribute);
  EXPECT_EQ(m_views.messages.size(), 1u);
  Add(doc, kTypeText);
  EXPECT_EQ(m_views.messages.size(), 1u) << "other kinds are not announced";
}

TEST_F(EntitiesUndoTest, RepeatModeListsNewEntitiesUnlessReplaying) {
  CVelderDoc& doc = *m_doc;
  Add(doc, kTypeLine);
  EXPECT_TRUE(doc.m_RepeatList.IsEmpty());
  // Setting 3 turns the listing on from here; the line added before it is not listed afterwards.
  doc.SetSetting(3, 1);
  FakeEntity* listed = Add(doc, kTypeLine);
  doc.m_bReplaying = 1;
  Add(doc, kTypeLine);
  // Of the three lines only the middle one counts: the first came before the setting, the third
  // while replaying.
  ASSERT_EQ(doc.m_RepeatList.GetCount(), 1);
  EXPECT_EQ(doc.m_RepeatList.GetHead(), listed);
}

TEST_F(EntitiesUndoTest, SupersedeUndoneAndRedone) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* old = Add(doc, kTypeLine);
  doc.EndStep(1, 0);
  // A modifying tool: two pieces replace the old entity, which it hides.
  FakeEntity* piece1 = Add(doc, kTypeLine, 4);
  FakeEntity* piece2 = Add(doc, kTypeLine, 6);
  // Only the first piece links to the old entity. The second belongs to the change through its
  // step number alone, 1 like that of the first, and undo must still hide it.
  piece1->SetReplaced(old);
  // The tool hides the old entity itself, before the step is closed.
  old->SetLive(0);
  doc.EndStep(2, 0);
  m_views.updates.clear();

  ASSERT_TRUE(doc.UndoStep());
  EXPECT_TRUE(old->IsLive());
  EXPECT_FALSE(piece1->IsLive());
  EXPECT_FALSE(piece2->IsLive());
  EXPECT_EQ(doc.m_nUndoPos, 0);
  // Both pieces are reported hidden before the old entity is reported shown.
  EXPECT_EQ(m_views.updates, (std::vector<Told>{{3, piece2}, {3, piece1}, {2, old}})) << "from the tail";

  m_views.updates.clear();
  ASSERT_TRUE(doc.RedoStep());
  EXPECT_FALSE(old->IsLive());
  EXPECT_TRUE(piece1->IsLive());
  EXPECT_TRUE(piece2->IsLive());
  EXPECT_EQ(doc.m_nUndoPos, 1);
  // Redo walks in the same direction as undo, so the order stays and only the hints change places.
  EXPECT_EQ(m_views.updates, (std::vector<Told>{{2, piece2}, {2, piece1}, {3, old}}));
  EXPECT_TRUE(m_boxes.Calls().empty());
}

TEST_F(EntitiesUndoTest, DeletionUndoneAndRedoneThroughTheNullEntity) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* line = Add(doc, kTypeLine);
  doc.EndStep(1, 0);
  line->SetLive(0);
  // A deletion adds no visible entity, so this one stands for it in the list: it points to the
  // line and bears the open step, 0 + 1 = 1. Undoing step 1 finds the line through it.
  auto* null = new CVelderNull(line, 0, doc.m_nStep + 1);
  doc.AddEntity(null);
  doc.EndStep(3, 0);
  EXPECT_EQ(doc.CountVisibleEntities(), 0);

  m_views.updates.clear();
  ASSERT_TRUE(doc.UndoStep());
  EXPECT_TRUE(line->IsLive());
  EXPECT_FALSE(null->IsLive());
  EXPECT_EQ(m_views.updates, (std::vector<Told>{{3, null}, {2, line}}));
  EXPECT_EQ(doc.CountVisibleEntities(), 1);

  ASSERT_TRUE(doc.RedoStep());
  EXPECT_FALSE(line->IsLive());
  EXPECT_EQ(doc.CountVisibleEntities(), 0) << "the null entity is never counted";

  // Nothing further to redo; undo everything, then nothing further to undo.
  EXPECT_FALSE(doc.RedoStep());
  // Steps 0 and 1 were closed, so two calls succeed and the third finds the position at -1.
  EXPECT_TRUE(doc.UndoStep());
  EXPECT_TRUE(doc.UndoStep());
  EXPECT_FALSE(doc.UndoStep());
  EXPECT_EQ(doc.m_nUndoPos, -1);
  // One box for each refused call, redo before undo; the calls that succeeded added none.
  EXPECT_EQ(Shown(), (std::vector<CString>{"Nie udało się znaleźć niczego, co można by było Przywrócić",
                                           "Nie udało się znaleść niczego, co można by było Cofnąć"}));
}

TEST_F(EntitiesUndoTest, AStepClosedAfterAnUndoDropsTheRedoRange) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* line = Add(doc, kTypeLine);
  doc.EndStep(1, 0);
  ASSERT_TRUE(doc.UndoStep());
  EXPECT_EQ(doc.m_nUndoPos, -1);
  // Undo moves only m_nUndoPos back; m_nStep stays at 0. The circle is therefore stamped 1 and
  // does not share a step with the undone line.
  EXPECT_EQ(doc.m_nStep, 0);
  FakeEntity* circle = Add(doc, kTypeCircle);
  EXPECT_EQ(circle->GetStep(), 1);
  EXPECT_EQ(doc.EndStep(4, 0), 1);
  // Closing the step brings the undo position up to it, which leaves nothing beyond it to redo.
  EXPECT_EQ(doc.m_nUndoPos, 1);
  EXPECT_FALSE(doc.RedoStep());
  EXPECT_FALSE(line->IsLive()) << "the undone line stays hidden in the list";
  EXPECT_EQ(doc.m_Entities.GetCount(), 2);
}

TEST_F(EntitiesUndoTest, CompressDropsHiddenAndDegenerateEntitiesAndEndsTheHistory) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* kept = Add(doc, kTypeLine, 10.0);
  FakeEntity* zeroLine = Add(doc, kTypeLine, 0.0);
  FakeEntity* shortArc = Add(doc, kTypeArc, 0.00001);  // at most value 65
  Add(doc, kTypePoint, 0.0);                           // points are never degenerate
  doc.EndStep(1, 0);
  FakeEntity* hidden = Add(doc, kTypeCircle, 5.0);
  // The link points to an entity that Compress will delete, so it has to be cleared along with it
  // or it would dangle.
  kept->SetReplaced(hidden);
  doc.EndStep(2, 0);
  ASSERT_TRUE(doc.UndoStep());
  ASSERT_FALSE(hidden->IsLive());
  (void)zeroLine;
  (void)shortArc;

  // The 2 are the zero line and the short arc. Of five entities the line and the point remain; the
  // other three pointers must not be used from here on.
  EXPECT_EQ(doc.Compress(0), 2) << "the hidden circle goes uncounted";
  EXPECT_EQ(doc.m_Entities.GetCount(), 2);
  EXPECT_EQ(doc.m_Entities.GetHead(), kept);
  EXPECT_EQ(kept->GetReplaced(), nullptr);
  // Step -1 takes the entity out of the history, so the first undo after this cannot hide it.
  EXPECT_EQ(kept->GetStep(), -1);
  EXPECT_EQ(doc.m_nStep, -1);
  EXPECT_EQ(doc.m_nUndoPos, -1);

  m_boxes.Clear();
  EXPECT_FALSE(doc.UndoStep()) << "entities without history are never undone";
  EXPECT_TRUE(kept->IsLive());
  EXPECT_EQ(m_boxes.Calls().size(), 1u);
}

TEST_F(EntitiesUndoTest, CompressTakesDroppedEntitiesOffTheRepeatAndMarkLists) {
  CVelderDoc& doc = *m_doc;
  doc.SetSetting(3, 1);
  FakeEntity* first = Add(doc, kTypeLine, 10.0);
  FakeEntity* zeroLine = Add(doc, kTypeLine, 0.0);
  FakeEntity* last = Add(doc, kTypeArc, 4.0);
  FakeEntity* hidden = Add(doc, kTypeCircle, 5.0);
  hidden->SetLive(0);
  // The marks are put in against the drawing order, to show that each list keeps its own order
  // when entries are taken out.
  for (FakeEntity* e : {hidden, last, zeroLine, first}) doc.m_MarkList.AddTail(e);

  EXPECT_EQ(doc.Compress(0), 1);
  // Copies pointers only, so the comparison never reads a deleted entity.
  auto listed = [](const CTypedPtrList<CObList, CVelderData*>& list) {
    std::vector<CVelderData*> out;
    for (CVelderData* e : list) out.push_back(e);
    return out;
  };
  EXPECT_EQ(listed(doc.m_RepeatList), (std::vector<CVelderData*>{first, last}));
  EXPECT_EQ(listed(doc.m_MarkList), (std::vector<CVelderData*>{last, first}));
}

TEST_F(EntitiesUndoTest, CompressModeOneRemovesTheTemplateOnly) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* frame = Add(doc, kTypeLine);
  // The read-only flag is what makes an entity part of the template for mode 1.
  frame->SetReadOnly(1);
  FakeEntity* title = Add(doc, kTypeText);
  title->SetReadOnly(1);
  FakeEntity* zeroLine = Add(doc, kTypeLine, 0.0);
  doc.EndStep(1, 0);
  // The user's entity replaces a template line.
  FakeEntity* mine = Add(doc, kTypeLine);
  mine->SetReplaced(frame);
  frame->SetLive(0);
  doc.EndStep(2, 0);

  // Counts the frame and the title. The frame is hidden, yet here it counts, unlike a hidden
  // entity in mode 0.
  EXPECT_EQ(doc.Compress(1), 2);
  EXPECT_EQ(doc.m_Entities.GetCount(), 2);
  EXPECT_EQ(doc.m_Entities.GetHead(), zeroLine) << "degenerate entities stay in mode 1";
  EXPECT_EQ(mine->GetReplaced(), nullptr) << "no link to a deleted template entity remains";
  EXPECT_EQ(doc.m_nStep, -1);
  EXPECT_EQ(doc.m_nUndoPos, -1);
}

TEST_F(EntitiesUndoTest, RemoveEntityUnlinksWithoutDestroying) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* e = Add(doc, kTypeLine);
  doc.RemoveEntity(e);
  EXPECT_TRUE(doc.m_Entities.IsEmpty());
  EXPECT_TRUE(m_views.updates.empty()) << "not erased from the views";
  // After removal the entity belongs to the caller, who has to delete it.
  std::unique_ptr<FakeEntity> owned(e);
  EXPECT_EQ(owned->Identify(), kTypeLine);
  doc.RemoveEntity(e);  // not in the list: nothing happens
}

TEST_F(EntitiesUndoTest, CountsAndExtentSkipNullAndHiddenEntities) {
  CVelderDoc& doc = *m_doc;
  EXPECT_TRUE(doc.GetEntitiesExtent().IsInvalid());
  FakeEntity* a = Add(doc, kTypeLine, 10.0);
  // Twice as a trap: counted, it would make two visible lines; measured, it would take the extent
  // to 30.
  Add(doc, kTypeLine, 30.0)->SetLive(0);
  doc.AddEntity(new CVelderNull(a, kStateLive, 0));
  a->SetLayer(doc.GetCurrentLayer());
  EXPECT_EQ(doc.CountVisibleEntities(), 1);
  EXPECT_EQ(doc.CountEntities(kTypeLine), 1);
  const C3dRect extent = doc.GetEntitiesExtent();
  EXPECT_EQ(extent.high.x, 10.0);
}

TEST_F(EntitiesUndoTest, MovesReorderTheDrawingOrder) {
  CVelderDoc& doc = *m_doc;
  FakeEntity* a = Add(doc, kTypeLine);
  FakeEntity* b = Add(doc, kTypeLine);
  FakeEntity* c = Add(doc, kTypeLine);
  FakeEntity* d = Add(doc, kTypeLine);
  // The hidden entity between b and d makes the list neighbour and the next shown entity differ.
  c->SetLive(0);
  auto order = [&] {
    std::vector<CVelderData*> out;
    for (CVelderData* e : doc.m_Entities) out.push_back(e);
    return out;
  };
  using Order = std::vector<CVelderData*>;

  // The next shown entity after c is d, the tail, which has no successor to go behind. The result
  // is null and the order stays.
  EXPECT_EQ(doc.MoveForward(doc.m_Entities.Find(c)), nullptr) << "the next shown one is the last";
  EXPECT_EQ(doc.MoveForward(doc.m_Entities.GetTailPosition()), nullptr);
  EXPECT_EQ(order(), (Order{a, b, c, d}));

  // A shown entity goes one place, past its list neighbour c, even though c is hidden. The
  // position returned is its new one.
  POSITION pos = doc.MoveForward(doc.m_Entities.Find(b));
  EXPECT_EQ(order(), (Order{a, c, b, d})) << "after its successor";
  EXPECT_EQ(doc.GetEntityAt(pos), b);
  // From a, c, b, d the next shown entity after c is b, whose successor is d, so c lands behind d.
  pos = doc.MoveForward(doc.m_Entities.Find(c));
  EXPECT_EQ(order(), (Order{a, b, d, c})) << "a hidden one goes after the successor of the next shown one";

  doc.SetModifiedFlag(FALSE);
  pos = doc.MoveEntityToEnd(a);
  EXPECT_EQ(order(), (Order{b, d, c, a}));
  EXPECT_EQ(pos, doc.m_Entities.GetTailPosition());
  EXPECT_TRUE(doc.IsModified());
  pos = doc.MoveEntityToFront(c);
  EXPECT_EQ(pos, doc.m_Entities.GetHeadPosition());
  EXPECT_EQ(order(), (Order{c, b, d, a}));
  // An entity that is not in the list is refused with null and is not added: the count below stays
  // 4.
  FakeEntity outside(kTypeLine);
  EXPECT_EQ(doc.MoveEntityToEnd(&outside), nullptr);
  EXPECT_EQ(doc.MoveToFront(nullptr), nullptr);
  EXPECT_EQ(doc.m_Entities.GetCount(), 4);
}

TEST_F(EntitiesUndoTest, LastPointAndCurrentPointMarker) {
  CVelderDoc& doc = *m_doc;
  doc.m_ptOrigin = C3dPoint(5, 5, 0);
  EXPECT_EQ(doc.GetLastPoint(), C3dPoint(5, 5, 0)) << "an empty drawing: the local origin";
  FakeEntity* line = Add(doc, kTypeLine, 7.0);
  line->SetLayer(doc.GetCurrentLayer());
  doc.AddEntity(new CVelderNull(line, kStateLive, 0));
  Add(doc, kTypeLine, 9.0);  // on no layer: not selectable
  m_views.updates.clear();
  doc.ResetCurrentPoint();
  // The end of the line of length 7. The null entity and the line on no layer come later in the
  // list but are passed over; otherwise x would be 9.
  EXPECT_EQ(doc.m_ptCurrent, C3dPoint(7, 0, 0));
  EXPECT_EQ(m_views.updates, (std::vector<Told>{{9, &doc.m_ptCurrent}, {8, &doc.m_ptCurrent}}));
}

}  // namespace
