// Lists and arrays: POSITION iteration and its stability while other
// elements come and go, typed lists, array editing, and the archive forms of
// object lists and arrays (including a false count in a damaged file).
#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

#include "SerialTestClasses.h"
#include "core/CFile.h"
#include "core/Collections.h"
#include "core/Exceptions.h"

namespace {

template <class T>
std::vector<T> Forward(const CList<T>& list) {
  std::vector<T> out;
  for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos));
  return out;
}

template <class T>
std::vector<T> Backward(const CList<T>& list) {
  std::vector<T> out;
  for (POSITION pos = list.GetTailPosition(); pos;) out.push_back(list.GetPrev(pos));
  return out;
}

// Lists whose nodes come from the block cache behave as any other.
class ListKinds : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam()) list.UseBlockCache();
  }
  CList<int> list;
};

TEST_P(ListKinds, PositionsStayValidWhileOthersChange) {
  for (int i = 1; i <= 5; ++i) list.AddTail(i);
  const POSITION three = list.Find(3);
  ASSERT_NE(three, nullptr);

  list.InsertBefore(three, 20);
  list.InsertAfter(three, 40);
  list.RemoveAt(list.Find(2));
  list.RemoveAt(list.Find(4));
  list.RemoveHead();
  list.RemoveTail();
  list.AddHead(0);
  list.InsertBefore(nullptr, -1);  // at the head
  list.InsertAfter(nullptr, 9);    // at the tail

  EXPECT_EQ(list.GetAt(three), 3);
  list.SetAt(three, 33);
  EXPECT_EQ(Forward(list), (std::vector<int>{-1, 0, 20, 33, 40, 9}));
  EXPECT_EQ(Backward(list), (std::vector<int>{9, 40, 33, 20, 0, -1}));
  EXPECT_EQ(list.GetCount(), 6);
  EXPECT_EQ(list.GetHead(), -1);
  EXPECT_EQ(list.GetTail(), 9);
}

// The nodes travel with their list: a moved list frees them where they came
// from, and a list that already holds elements keeps its kind of node.
TEST_P(ListKinds, NodesTravelWithTheirList) {
  for (int i = 1; i <= 3; ++i) list.AddTail(i);
  CList<int> other;
  other.AddTail(7);
  other.UseBlockCache();  // too late: it holds an element
  other.AddTail(8);
  CList<int> moved(std::move(list));
  moved.RemoveAt(moved.Find(2));
  list = std::move(other);
  list.RemoveHead();
  moved.AddTail(4);
  list.AddHead(6);
  EXPECT_EQ(Forward(moved), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(Forward(list), (std::vector<int>{6, 8}));
  other.AddTail(5);  // the moved-from list is empty and usable
  EXPECT_EQ(Forward(other), std::vector<int>{5});
}

INSTANTIATE_TEST_SUITE_P(PlainAndCached, ListKinds, ::testing::Bool());

TEST(ListTest, FindAndFindIndex) {
  CList<int> list;
  for (int v : {7, 8, 7, 9}) list.AddTail(v);
  const POSITION first = list.Find(7);
  const POSITION second = list.Find(7, first);
  EXPECT_NE(first, second);
  EXPECT_EQ(list.Find(7, second), nullptr);
  EXPECT_EQ(list.Find(5), nullptr);
  EXPECT_EQ(list.FindIndex(0), first);
  EXPECT_EQ(list.FindIndex(2), second);
  EXPECT_EQ(list.FindIndex(4), nullptr);
  EXPECT_EQ(list.FindIndex(-1), nullptr);

  // Removing the last element by position leaves an empty, usable list.
  CList<int> one;
  one.RemoveAt(one.AddTail(1));
  EXPECT_TRUE(one.IsEmpty());
  EXPECT_EQ(one.GetHeadPosition(), nullptr);
  EXPECT_EQ(one.GetTailPosition(), nullptr);
  one.AddHead(2);
  EXPECT_EQ(Forward(one), std::vector<int>{2});
}

TEST(ListTest, AddingAListToItself) {
  CList<int> list;
  list.AddTail(1);
  list.AddTail(2);
  list.AddTail(&list);
  list.AddHead(&list);
  EXPECT_EQ(Forward(list), (std::vector<int>{1, 2, 1, 2, 1, 2, 1, 2}));
  EXPECT_EQ(Backward(list).size(), 8u);
}

class ObListTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
  void TearDown() override {
    for (CObject* p : m_owned) delete p;
  }
  CObject* Own(CObject* p) {
    m_owned.push_back(p);
    return p;
  }
  std::vector<CObject*> m_owned;
};

TEST_F(ObListTest, ObjectListArchiveForm) {
  CObList list;
  CTestPoint a(1, 2);
  list.AddTail(&a);
  list.AddTail(&a);
  const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  Bytes expected = {0x02, 0x00, 0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00};  // count, new class
  for (char c : std::string("CTestPoint")) expected.push_back(static_cast<BYTE>(c));
  for (BYTE b : {1, 0, 0, 0, 2, 0, 0, 0, 2, 0}) expected.push_back(b);  // object 2, then back to it
  EXPECT_EQ(bytes, expected);

  // A loaded list owns its elements: the repeat is refused, and what was
  // read before it stays for the list's owner to free.
  CTypedPtrList<CObList, CTestPoint*> typed;
  EXPECT_EQ(LoadCause(bytes, [&](CArchive& ar) { typed.Serialize(ar); }), CArchiveException::badIndex);
  ASSERT_EQ(typed.GetCount(), 1);
  Own(typed.GetHead());
  EXPECT_EQ(typed.GetHead()->m_y, 2);

  CTestPoint b(3, 4);
  list.SetAt(list.GetTailPosition(), &b);
  const Bytes two = Store([&](CArchive& ar) { list.Serialize(ar); });
  CTypedPtrList<CObList, CTestPoint*> read;
  Load(two, [&](CArchive& ar) { read.Serialize(ar); });
  ASSERT_EQ(read.GetCount(), 2);
  int n = 0;
  for (CTestPoint* p : read) {
    Own(p);
    n += p->m_x;
  }
  EXPECT_EQ(n, 4);
}

// Each element of an owning list must be an object no owner holds yet and
// not the list's owner or an ancestor of it; null is refused too. Anything
// else would be freed twice or own itself.
TEST_F(ObListTest, OwningListsRefuseNullsRepeatsAndAncestors) {
  // The group's list is written by hand: count, then the element tags.
  // Numbers: class CTestGroup 1, the group 2; its link comes first.
  auto group = [](std::initializer_list<Bytes> tail) {
    Bytes out = {0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00};
    for (char c : std::string("CTestGroup")) out.push_back(static_cast<BYTE>(c));
    for (const Bytes& t : tail) out.insert(out.end(), t.begin(), t.end());
    return out;
  };
  const Bytes point = {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00, 'C', 'T', 'e', 's', 't', 'P', 'o', 'i', 'n', 't',
                       1, 0, 0, 0, 2, 0, 0, 0};  // class 3, object 4
  const Bytes innerGroup = {0x01, 0x80};       // known class 1, the next object
  struct Case {
    const char* what;
    Bytes bytes;
    int cause;
  };
  const Case cases[] = {
      {"null element", group({{0x00, 0x00}, {0x01, 0x00, 0x00, 0x00}}), CArchiveException::badClass},
      {"element twice", group({{0x00, 0x00}, {0x02, 0x00}, point, {0x04, 0x00}}), CArchiveException::badIndex},
      {"group owning itself", group({{0x00, 0x00}, {0x01, 0x00, 0x02, 0x00}}), CArchiveException::badIndex},
      // Object 3, a group inside the group, lists the outer group (2).
      {"group owning its ancestor",
       group({{0x00, 0x00}, {0x01, 0x00}, innerGroup, {0x00, 0x00}, {0x01, 0x00, 0x02, 0x00}}),
       CArchiveException::badIndex},
      // A link (not owning) may name an object an owner holds, before or after.
      {"link then owner", group({point, {0x01, 0x00, 0x04, 0x00}}), 0},
      {"owner then link", group({{0x00, 0x00}, {0x02, 0x00}, point, innerGroup, {0x04, 0x00}, {0x00, 0x00}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadCause(c.bytes,
                        [](CArchive& ar) {
                          CTestGroup* g = nullptr;
                          ar >> g;
                          delete g;
                        }),
              c.cause);
  }
}

TEST_F(ObListTest, TypedListRefusesOtherClassesAndKeepsWhatItRead) {
  CObList list;
  CTestPoint a;
  CTestNode b;
  list.AddTail(&a);
  list.AddTail(&b);
  const Bytes bytes = Store([&](CArchive& ar) { list.Serialize(ar); });
  CTypedPtrList<CObList, CTestPoint*> typed;
  try {
    Load(bytes, [&](CArchive& ar) { typed.Serialize(ar); });
    ADD_FAILURE();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badClass);
  }
  // The point read before the failure is in the list, for its owner to free.
  ASSERT_EQ(typed.GetCount(), 1);
  Own(typed.GetHead());

  // A count larger than the file can hold fails before anything is read.
  const Bytes falseCount = {0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
  CObList empty;
  try {
    Load(falseCount, [&](CArchive& ar) { empty.Serialize(ar); });
    ADD_FAILURE();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
  EXPECT_TRUE(empty.IsEmpty());
}

TEST(ArrayTest, Editing) {
  CArray<int, int> a;
  for (int i = 0; i < 5; ++i) a.Add(i * 10);  // 0 10 20 30 40
  a.InsertAt(1, 5, 2);                         // 0 5 5 10 20 30 40
  a.RemoveAt(4, 2);                            // 0 5 5 10 40
  a.SetAtGrow(6, 60);                          // 0 5 5 10 40 0 60
  CArray<int, int> b;
  b.Add(-1);
  EXPECT_EQ(a.Append(b), 7);
  EXPECT_EQ(a.vec(), (std::vector<int>{0, 5, 5, 10, 40, 0, 60, -1}));
  EXPECT_EQ(a.GetUpperBound(), 7);
  EXPECT_THROW(a.GetAt(8), std::out_of_range);
  EXPECT_THROW(a[-1], std::out_of_range);
  EXPECT_THROW(a.RemoveAt(7, 2), std::out_of_range);
  a.SetSize(2);
  EXPECT_EQ(a.vec(), (std::vector<int>{0, 5}));
}

struct CTestSample {
  double value = 0;
  CString label;
  void Serialize(CArchive& ar) {
    if (ar.IsStoring()) ar << value << label;
    else ar >> value >> label;
  }
};

TEST(ArrayTest, ArchiveForms) {
  CDWordArray dw;
  dw.Add(0x01020304);
  dw.Add(5);
  EXPECT_EQ(Store([&](CArchive& ar) { dw.Serialize(ar); }),
            (Bytes{0x02, 0x00, 0x04, 0x03, 0x02, 0x01, 0x05, 0x00, 0x00, 0x00}));

  CStringArray strings;
  strings.Add("ą");
  strings.Add("");
  const Bytes sb = Store([&](CArchive& ar) { strings.Serialize(ar); });
  EXPECT_EQ(sb, (Bytes{0x02, 0x00, 0x01, 0xB9, 0x00}));
  CStringArray back;
  Load(sb, [&](CArchive& ar) { back.Serialize(ar); });
  EXPECT_EQ(back.vec(), strings.vec());

  // 0xFFFF elements take the long count.
  CByteArray bytes;
  bytes.SetSize(0xFFFF);
  const Bytes bb = Store([&](CArchive& ar) { bytes.Serialize(ar); });
  EXPECT_EQ(Bytes(bb.begin(), bb.begin() + 6), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
  EXPECT_EQ(bb.size(), 6u + 0xFFFF);

  CArray<CTestSample, const CTestSample&> samples;
  samples.Add({2.5, "x"});
  CArray<CTestSample, const CTestSample&> samplesBack;
  Load(Store([&](CArchive& ar) { samples.Serialize(ar); }), [&](CArchive& ar) { samplesBack.Serialize(ar); });
  ASSERT_EQ(samplesBack.GetSize(), 1);
  EXPECT_EQ(samplesBack[0].value, 2.5);
  EXPECT_EQ(samplesBack[0].label, "x");
}

TEST(ArrayTest, FalseCountLeavesTheArrayAsItWas) {
  CDWordArray dw;
  dw.Add(7);
  // Three elements announced, two present.
  const Bytes bad = {0x03, 0x00, 1, 0, 0, 0, 2, 0, 0, 0};
  try {
    Load(bad, [&](CArchive& ar) { dw.Serialize(ar); });
    ADD_FAILURE();
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
  }
  EXPECT_EQ(dw.vec(), std::vector<DWORD>{7});

  CStringArray strings;
  const Bytes badStrings = {0x02, 0x00, 0x01, 'a', 0x05, 'b'};
  EXPECT_THROW(Load(badStrings, [&](CArchive& ar) { strings.Serialize(ar); }), CArchiveException);
  EXPECT_TRUE(strings.IsEmpty());
}

}  // namespace
