// The entity base: the base part of the archive record (bytes, a round trip
// sharing one layer, a layer slot of another class, short records), the
// visibility and selectability rules over the layer flags, type masks, the
// effective colour, copies, and the null entity's answers.
#include <gtest/gtest.h>

#include <memory>

#include "CadTestSupport.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderLayer.h"
#include "cadmodel/VelderNull.h"
#include "core/Exceptions.h"

namespace {

using namespace cadtest;
using namespace velder;

// An entity that answers a type code of the caller's choice.
class TypedEntity : public CVelderNull {
 public:
  explicit TypedEntity(int type) : m_type(type) {}
  // The type code is virtual, so MatchesMask in the base can be tried with codes for which no
  // entity class is needed here.
  int Identify() const override { return m_type; }

 private:
  int m_type;
};

// An entity as a tool makes it: live, on the layer, stamped.
std::unique_ptr<CVelderNull> LiveOn(CVelderLayer* layer, int step = 3) {
  // The entity replaces nothing and has no index until a test sets one. The layer is borrowed and
  // must outlive the entity's use of it.
  auto e = std::make_unique<CVelderNull>(nullptr, kStateLive, step);
  e->SetLayer(layer);
  return e;
}

TEST(EntityBase, RecordBytes) {
  CVelderNull e(nullptr, kStateLive | kStateReadOnly, 41);
  e.SetPick(kPickEnd | kPickCentre);
  e.SetColour(RGB(1, 2, 3));
  e.SetReplacedIndex(7);
  // Numbers go out low byte first. State and pick share four bytes, state in the lower two: live
  // with read-only gives 3, end with centre gives 6. RGB(1, 2, 3) is 0x00030201 and so appears as
  // 1, 2, 3, 0. The whole record is 4 + 4 + 2 + 4 + 4 = 18 bytes.
  EXPECT_EQ(Store([&](CArchive& ar) { e.Serialize(ar); }), Cat({
                                                               {7, 0, 0, 0},     // replaced index
                                                               {3, 0, 6, 0},     // state, pick
                                                               {0, 0},           // no layer
                                                               {41, 0, 0, 0},    // step
                                                               {1, 2, 3, 0},     // colour
                                                           }));
}

TEST(EntityBase, RoundTripSharesTheLayer) {
  RegisterCadModelClasses();
  CVelderLayer layer("Kontury", RGB(255, 0, 0), 1, kKindContours, 0, 0, 1, 1, 0, 0.0f);
  auto first = LiveOn(&layer, 5);
  auto second = LiveOn(&layer, 6);
  second->SetColour(-1);
  second->SetPick(kPickAll);
  second->SetReplacedIndex(0);
  // Both entities go into one archive, which is what lets the second refer back to the layer
  // stored with the first. Two archives would give two separate layers.
  const Bytes bytes = Store([&](CArchive& ar) { ar << first.get() << second.get(); });

  CObject* a = nullptr;
  CObject* b = nullptr;
  Load(bytes, [&](CArchive& ar) { ar >> a >> b; });
  std::unique_ptr<CVelderNull> readFirst(dynamic_cast<CVelderNull*>(a)), readSecond(dynamic_cast<CVelderNull*>(b));
  ASSERT_TRUE(readFirst && readSecond);
  // The layer was created by the archive while reading and both entities point at it, so it is
  // taken into one owner here and freed once.
  std::unique_ptr<CVelderLayer> readLayer(readFirst->GetLayer());
  ASSERT_NE(readLayer, nullptr);
  EXPECT_EQ(readSecond->GetLayer(), readLayer.get());  // the back reference
  EXPECT_EQ(readLayer->GetName(), CString("Kontury"));
  EXPECT_EQ(readFirst->GetStep(), 5);
  EXPECT_EQ(readSecond->GetStep(), 6);
  EXPECT_EQ(readSecond->GetState(), kStateLive);
  EXPECT_EQ(readSecond->GetPick(), kPickAll);
  EXPECT_EQ(readSecond->GetColour(), -1);
  // The first entity was never given an index and reads back -1, while 0 in the second is a real
  // index and must not be taken for none.
  EXPECT_EQ(readFirst->GetReplacedIndex(), -1);
  EXPECT_EQ(readSecond->GetReplacedIndex(), 0);
  // Reading restores the index alone. It does not turn index 0 into a pointer to an entity.
  EXPECT_EQ(readSecond->GetReplaced(), nullptr);
}

// The replaced index and the replaced entity are separate: setting one
// leaves the other, a copy starts without an index, and an entity made
// where a deleted one lay does not inherit its index.
TEST(EntityBase, ReplacedIndexStaysWithItsEntity) {
  CVelderNull target(nullptr, kStateLive, 1);
  auto e = std::make_unique<CVelderNull>(&target, kStateLive, 2);
  e->SetReplacedIndex(5);
  EXPECT_EQ(e->GetReplaced(), &target);
  e->SetReplaced(nullptr);
  EXPECT_EQ(e->GetReplacedIndex(), 5);
  e->SetReplaced(&target);
  EXPECT_EQ(e->GetReplacedIndex(), 5);
  EXPECT_EQ(e->GetReplaced(), &target);

  const CVelderNull copy(*e);
  // The pointer is copied but the index is not, so a copy can name its replaced entity and still
  // answer -1 for the index.
  EXPECT_EQ(copy.GetReplacedIndex(), -1);
  EXPECT_EQ(copy.GetReplaced(), &target);

  e->SetReplacedIndex(-1);
  EXPECT_EQ(e->GetReplacedIndex(), -1);
  EXPECT_EQ(e->GetReplaced(), &target);
  // Index 0 is what a new entity would show if anything of this one survived its deletion, since a
  // fresh one must answer -1.
  e->SetReplacedIndex(0);
  e.reset();
  for (int i = 0; i < 4; ++i) {  // the block caches hand the freed block out again
    // Each entity dies at the end of its turn, so a block can come round again within the four
    // turns.
    auto next = std::make_unique<CVelderNull>(nullptr, kStateLive, 3);
    EXPECT_EQ(next->GetReplacedIndex(), -1);
    EXPECT_EQ(next->GetReplaced(), nullptr);
  }
}

// An entity whose fields differ from anything the damaged records hold.
void Prepare(CVelderNull& e, CVelderLayer* layer) {
  e.SetLayer(layer);
  e.SetStep(9);
  e.SetState(kStateLive);
  e.SetPick(kPickStart);
  e.SetColour(RGB(9, 9, 9));
  e.SetReplacedIndex(4);
}

// Checks the values that Prepare set, so the numbers in the two functions must be changed
// together. The layer is passed in because each caller has its own.
void ExpectUnchanged(const CVelderNull& e, const CVelderLayer* layer, const char* what) {
  EXPECT_EQ(e.GetLayer(), layer) << what;
  EXPECT_EQ(e.GetStep(), 9) << what;
  EXPECT_EQ(e.GetState(), kStateLive) << what;
  EXPECT_EQ(e.GetPick(), kPickStart) << what;
  EXPECT_EQ(e.GetColour(), int(RGB(9, 9, 9))) << what;
  EXPECT_EQ(e.GetReplacedIndex(), 4) << what;
}

TEST(EntityBase, LayerSlotOfAnotherClassIsRefused) {
  RegisterCadModelClasses();
  CVelderNull intruder(nullptr, kStateLive, 1);
  // Follows the order of RecordBytes: index -1, state and pick as one number 1, the layer slot,
  // then step 2 and colour -1. The slot holds a complete null entity, so the archive reads a known
  // class that is not a layer.
  const Bytes bytes = Store([&](CArchive& ar) {
    ar << int32_t(-1) << uint32_t(1);
    ar << static_cast<const CObject*>(&intruder);
    ar << int32_t(2) << int32_t(-1);
  });
  CVelderLayer mine;
  CVelderNull e;
  Prepare(e, &mine);
  try {
    // The index and the state have already been read when the slot fails. The entity can keep its
    // old values only if nothing read so far stays in its fields after the throw.
    Load(bytes, [&](CArchive& ar) { e.Serialize(ar); });
    ADD_FAILURE() << "no exception";
  } catch (const CArchiveException& ex) {
    EXPECT_EQ(ex.m_cause, CArchiveException::badClass);
  }
  ExpectUnchanged(e, &mine, "wrong class");
}

TEST(EntityBase, ShortRecordLeavesEntity) {
  CVelderNull source(nullptr, kStateLive, 12);
  source.SetColour(RGB(4, 5, 6));
  const Bytes bytes = Store([&](CArchive& ar) { source.Serialize(ar); });
  // Fixes the length the loop below depends on: with no layer the reference takes two bytes, which
  // makes 18 in all.
  ASSERT_EQ(bytes.size(), 18u);
  // Tries each length from 0 to 17, so the record breaks off between fields as well as inside
  // them. The full 18 bytes would load and are left out.
  for (size_t length = 0; length < bytes.size(); ++length) {
    CVelderLayer mine;
    CVelderNull e;
    Prepare(e, &mine);
    try {
      Load(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)), [&](CArchive& ar) { e.Serialize(ar); });
      ADD_FAILURE() << length << " bytes: no exception";
    } catch (const CArchiveException& ex) {
      EXPECT_EQ(ex.m_cause, CArchiveException::endOfFile) << length;
    }
    ExpectUnchanged(e, &mine, "short");
  }
}

TEST(EntityBase, ShownAndSelectableByLayerFlags) {
  // The rows give these rules: an entity that is deleted or on no layer answers 0 throughout.
  // Otherwise the screen follows the visible flag and printing the printable flag, each without
  // regard to the other. Ordinary selection needs both visible and editable, so a locked layer is
  // shown but cannot be picked from.
  struct Case {
    const char* what;
    bool onLayer, live;
    int visible, printable, editable;
    int shownOnScreen, shownPrinting, visibleAnswer, selectable, selectableAny;
  } cases[] = {
      {"ordinary", true, true, 1, 1, 1, 1, 1, 1, 1, 1},
      {"printed only", true, true, 0, 1, 0, 0, 1, 0, 0, 1},
      {"screen only", true, true, 1, 0, 1, 1, 0, 1, 1, 1},
      {"locked", true, true, 1, 1, 0, 1, 1, 1, 0, 1},
      {"hidden", true, true, 0, 0, 0, 0, 0, 0, 0, 1},
      {"deleted", true, false, 1, 1, 1, 0, 0, 0, 0, 0},
      {"on no layer", false, true, 1, 1, 1, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    CVelderLayer layer("L", 0, c.visible, 0, 0, 0, c.printable, c.editable, 0, 0.0f);
    CVelderNull e(nullptr, c.live ? kStateLive : 0, 1);
    // Without this call the entity's layer stays null, which is the case of the last row.
    if (c.onLayer) e.SetLayer(&layer);
    EXPECT_EQ(e.IsShown(0), c.shownOnScreen) << c.what;
    EXPECT_EQ(e.IsShown(1), c.shownPrinting) << c.what;
    EXPECT_EQ(e.IsVisible(), c.visibleAnswer) << c.what;
    EXPECT_EQ(e.IsSelectable(0), c.selectable) << c.what;
    // With argument 1 the layer flags no longer count: even an entity on a hidden layer is
    // selectable, provided it is live and has a layer.
    EXPECT_EQ(e.IsSelectable(1), c.selectableAny) << c.what;
  }
}

TEST(EntityBase, TypeMasks) {
  // A type matches when it shares a bit with the mask. The mask 0x410 joins 0x10 and 0x400, so a
  // note matches it but does not match 0x10 alone. Type 0 has no bits and fails even against
  // 0x7FFFFFFF.
  struct Case {
    int type, mask;
    bool matches;
  } cases[] = {
      {kTypeText, 0x10, true},       {kTypeNote, 0x10, false},    {kTypeAttribute, 0x10, false},
      {kTypeNote, 0x410, true},      {kTypeArc, 0x0E, true},      {kTypePoint, 0x0E, false},
      {0, 0x7FFFFFFF, false},        {kTypeImage, 0xFFFF, false}, {kTypeNull, 0x10000000, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TypedEntity(c.type).MatchesMask(c.mask), c.matches) << std::hex << c.type << " in " << c.mask;
}

TEST(EntityBase, EffectiveColour) {
  CVelderLayer green("G", RGB(0, 255, 0), 1, 0, 0, 0, 1, 1, 0, 0.0f);
  // The first colour that is not -1 wins, in the order argument, own colour, layer colour. With no
  // layer to ask, the result is black. Because -1 means unset, 0 is a real colour and gives black.
  struct Case {
    const char* what;
    CVelderLayer* layer;
    int own, argument;
    COLORREF expected;
  } cases[] = {
      {"by layer", &green, -1, -1, RGB(0, 255, 0)},
      {"own colour", &green, int(RGB(1, 2, 3)), -1, RGB(1, 2, 3)},
      {"forced", &green, int(RGB(1, 2, 3)), int(RGB(9, 8, 7)), RGB(9, 8, 7)},
      {"no layer, own colour", nullptr, int(RGB(1, 2, 3)), -1, RGB(1, 2, 3)},
      {"no layer, by layer", nullptr, -1, -1, RGB(0, 0, 0)},
  };
  for (const Case& c : cases) {
    CVelderNull e(nullptr, kStateLive, 1);
    e.SetLayer(c.layer);
    e.SetColour(c.own);
    EXPECT_EQ(e.GetEffectiveColour(c.argument, 0), c.expected) << c.what;
  }
}

TEST(EntityBase, NewAndCopiedEntities) {
  const CVelderNull fresh;
  EXPECT_EQ(fresh.GetLayer(), nullptr);
  EXPECT_EQ(fresh.GetReplaced(), nullptr);
  EXPECT_EQ(fresh.GetColour(), -1);
  // Step -1 marks an entity that no step has been given to, as distinct from step 0.
  EXPECT_EQ(fresh.GetStep(), -1);

  CVelderLayer layer;
  CVelderNull deleted(nullptr, kStateLive, 2);
  CVelderNull source(&deleted, kStateLive | kStateChained, 8);
  source.SetLayer(&layer);
  source.SetPick(kPickAll);
  source.SetColour(RGB(10, 20, 30));
  const CVelderNull copy(source);
  EXPECT_EQ(copy.GetLayer(), &layer);
  EXPECT_EQ(copy.GetReplaced(), &deleted);
  EXPECT_EQ(copy.GetStep(), 8);
  // The whole state is copied, chained flag included, not just whether the entity is live.
  EXPECT_EQ(copy.GetState(), kStateLive | kStateChained);
  EXPECT_EQ(copy.GetPick(), kPickAll);
  EXPECT_EQ(copy.GetColour(), -1);  // a copy draws by layer
}

TEST(EntityBase, NullEntityAnswers) {
  RegisterCadModelClasses();
  const CRuntimeClass* cls = CRuntimeClass::FromName("CVelderNull");
  ASSERT_NE(cls, nullptr);
  // In MFC archives the schema number is stored with the class, and a mismatch is refused on
  // reading, so a change here would affect saved drawings.
  EXPECT_EQ(cls->m_wSchema, 0u);
  EXPECT_EQ(cls->m_pBaseClass, RUNTIME_CLASS(CObject));
  std::unique_ptr<CObject> created(cls->CreateObject());
  ASSERT_NE(dynamic_cast<CVelderNull*>(created.get()), nullptr);

  CVelderLayer layer;
  CVelderNull deleted(nullptr, kStateLive, 1);
  CVelderNull e(&deleted, 0, 5);
  EXPECT_EQ(e.GetLayer(), nullptr);
  EXPECT_EQ(e.GetReplaced(), &deleted);
  EXPECT_FALSE(e.IsLive());
  EXPECT_EQ(e.Identify(), 0x10000000);
  // An entity without geometry answers the far point for its box, not an empty box at the origin,
  // while its start and end points are at the origin.
  EXPECT_EQ(e.GetExtent().low, FarPoint());
  EXPECT_EQ(e.BoxSpan().high, FarPoint());
  EXPECT_EQ(e.GetStartPoint(), C3dPoint(0, 0, 0));
  EXPECT_EQ(e.GetEndPoint(), C3dPoint(0, 0, 0));
  double width = 5;
  // The address is only a value that is not null and is never followed. It shows that
  // GetAttributes really writes the null expected below.
  CLineType* lineType = reinterpret_cast<CLineType*>(&e);
  CVelderLayer* attrLayer = &layer;
  int colour = 5;
  e.SetLayer(&layer);
  // All four outputs start with other values, so each must be overwritten. The layer comes back
  // null although the entity has just been put on one.
  e.GetAttributes(width, lineType, attrLayer, colour);
  EXPECT_EQ(width, 0.0);
  EXPECT_EQ(lineType, nullptr);
  EXPECT_EQ(attrLayer, nullptr);
  EXPECT_EQ(colour, 0);
  EXPECT_EQ(e.GetWidth(), 0.0);

  // Nothing to find; the pick flags stay.
  e.SetPick(kPickEnd);
  // The distance and the window are so large that an entity with any position would be found. A
  // miss must leave both the distance and the found point as they were, since callers pass them in
  // as the best result so far.
  double distance = 1e64;
  C3dPoint found(7, 7, 7);
  C3dRect window(C3dPoint(-1e40, -1e40, 0), C3dPoint(1e40, 1e40, 0));
  EXPECT_EQ(e.NearPoint(distance, C3dPoint(), found), 0);
  EXPECT_EQ(e.NearEndPoint(distance, C3dPoint(), found), 0);
  EXPECT_EQ(e.PointNear(C3dPoint(), &distance), 0);
  EXPECT_EQ(e.SelectByDistance(C3dPoint(), 1e64), 0);
  EXPECT_EQ(e.SelectByWindow(&window, 1), 0);
  EXPECT_EQ(e.SelectByFence(nullptr, 1), 0);
  EXPECT_EQ(e.GetPick(), kPickEnd);
  EXPECT_EQ(distance, 1e64);
  EXPECT_EQ(found, C3dPoint(7, 7, 7));

  // The base behaviour of the rest.
  EXPECT_EQ(e.PointAt(0.5), FarPoint());
  EXPECT_EQ(e.TangentAt(0.5), 1e32);
  EXPECT_EQ(e.GetStartAngle(), 10000.0);
  EXPECT_EQ(e.GetEndAngle(), 10000.0);
  EXPECT_EQ(e.CreateCopy(), nullptr);
  EXPECT_EQ(e.QuadPoint(0.0, C3dPoint(), found), 0);
  EXPECT_EQ(e.CntrPoint(found), 0);
  EXPECT_EQ(e.MidPoint(found), 0);
  EXPECT_EQ(e.IsEndPoint(C3dPoint()), 0);
  EXPECT_EQ(e.IsClosed(), 0);
  EXPECT_EQ(e.IsDuplicate(&deleted, 1.0), 0);
  EXPECT_EQ(e.SpanLength(), 0.0);
  EXPECT_EQ(e.Is3dHuge(), 0);
  C3dPoint cut, side;
  EXPECT_EQ(e.TrimAt(&cut, &side, 1), 0);
  // The quadrant, centre and middle queries above were given the same point, and none may have
  // written to it while answering 0.
  EXPECT_EQ(found, C3dPoint(7, 7, 7));

  // Its record is the base part alone.
  e.SetLayer(nullptr);
  // The layer is taken off first, because a reference to a real layer would put the layer's own
  // data into the record and the sum below would not hold.
  const Bytes record = Store([&](CArchive& ar) { e.Serialize(ar); });
  EXPECT_EQ(record.size(), 4u + 4u + 2u + 4u + 4u);  // null layer reference: two bytes
}

}  // namespace
