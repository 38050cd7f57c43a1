// The operations' archive records: a whole operation list read back and
// written again byte for byte, the record layouts, and damaged records.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "wedm/operations/MoveOperations.h"
#include "wedm/operations/RepeatOperations.h"
#include "wedm/operations/TextOperations.h"

namespace wedm {

namespace {

// Sends operations through archives on memory files and compares the resulting bytes. Store and
// Load are the two halves of a round trip, and FillProgram supplies the operations with values
// that a lost field would betray. The tests use these three to compare a list with its reloaded
// self, clones with their sources, and single records with their expected sizes. The last test
// loads shortened records into targets that hold other values, to see that a failed load leaves
// them as they were.
template <class T>
std::vector<BYTE> Store(T& object) {
  CMemFile file;
  {
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    // Close flushes the archive's buffer into the file; Detach would otherwise hand out an
    // incomplete record.
    ar.Close();
  }
  return file.Detach();
}

// Takes the bytes by value, so the caller's vector stays usable for a later comparison. When the
// record is too short, the exception from Serialize passes through to the caller.
template <class T>
void Load(T& object, std::vector<BYTE> bytes) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  object.Serialize(ar);
  ar.Close();
}

// The list holds plain pointers and the tests fill it with new, or by loading, so the operations
// are deleted here.
struct OwnedList : CWireOperationList {
  ~OwnedList() {
    while (!IsEmpty()) delete RemoveHead();
  }
};

// One operation of every class, none with its defaults.
void FillProgram(CWireOperationList& list) {
  auto* go = new CNC_Goto(C3dPoint(1, 2, 0), 1);
  go->m_uv = C3dPoint(3, 4, 0);
  go->m_nIncremental = 1;
  // Disabled on purpose: the flag must come back as 1 without changing a byte of the record.
  go->m_nEnabled = 0;
  list.AddTail(go);
  list.AddTail(new CNC_Gohome);
  list.AddTail(new CNC_Origin(C3dPoint(-1, 5, 0), 55));
  list.AddTail(new CNC_Guides(-20, 1.5, 2.5));
  auto* fn = new CNC_Ppfun;
  // Fills slot 3 of the five and leaves the others, so that a value read into the wrong slot would
  // show.
  fn->m_nFunction[3] = 17;
  fn->m_dValue[3] = 0.25;
  list.AddTail(fn);
  auto* remark = new CNC_Remark;
  // The line break and the non-ASCII letter check that text passes through the archive unaltered.
  remark->m_strText = "N10\r\nłuk";
  list.AddTail(remark);
  auto* repeat = new CNC_RepeatOp(true);
  repeat->m_nFirstCount = 4;
  repeat->m_dArcStep = -15;
  repeat->m_dSpare = 9;
  repeat->m_nSpareCount = 6;
  repeat->m_mirrorPoint = C3dPoint(7, 8, 0);
  repeat->m_shift = C3dPoint(1, 1, 0);
  list.AddTail(repeat);
  auto* destruction = new CNC_Destruction;
  destruction->m_strText = "kept as it is";
  list.AddTail(destruction);
  list.AddTail(new CNC_RepeatOp(false));
  auto* sub = new CNC_Subroutine;
  sub->m_strName = "Pin";
  sub->m_nKind = CNC_Subroutine::kCall;
  sub->m_position = C3dPoint(1, 2, 3);
  sub->m_dArguments[5] = 6;
  list.AddTail(sub);
}

}  // namespace

TEST(WireOperationArchive, AProgramReadsBackAndWritesAgainByteForByte) {
  RegisterWireOperationClasses();
  OwnedList program;
  FillProgram(program);
  const std::vector<BYTE> bytes = Store(program);

  OwnedList back;
  Load(back, bytes);
  ASSERT_EQ(back.GetCount(), program.GetCount());
  // The first operation was stored disabled and is enabled after the load, yet the bytes agree.
  // The enabled flag is therefore not part of the record.
  EXPECT_EQ(Store(back), bytes);

  std::vector<int> types;
  for (CNC_Data* op : back) {
    types.push_back(op->GetType());
    EXPECT_EQ(op->m_nEnabled, 1);
  }
  // The types follow the order of FillProgram. Both ends of a repeat share type 7, and the
  // destruction record answers -1, as the operation base does.
  EXPECT_EQ(types, (std::vector<int>{2, 0, 4, 3, 5, 6, 7, -1, 7, 10}));
  // FindIndex counts from 0: the destruction record is at 7 and the repeat start just before it at
  // 6.
  POSITION pos = back.FindIndex(7);
  auto* destruction = dynamic_cast<CNC_Destruction*>(back.GetAt(pos));
  ASSERT_NE(destruction, nullptr);
  EXPECT_EQ(destruction->m_strText, "kept as it is");
  auto* repeat = dynamic_cast<CNC_RepeatOp*>(back.GetAt(back.FindIndex(6)));
  ASSERT_NE(repeat, nullptr);
  EXPECT_EQ(repeat->m_nSpareCount, 6);
  EXPECT_EQ(repeat->m_mirrorPoint.y, 8.0);
}

TEST(WireOperationArchive, CopiesCarryEveryParameterAndAreEnabled) {
  OwnedList program;
  FillProgram(program);
  for (CNC_Data* op : program) {
    SCOPED_TRACE(op->GetRuntimeClass()->m_lpszClassName);
    // Disabling the source first proves that the copy's flag of 1 is set by Clone.
    op->m_nEnabled = 0;
    std::unique_ptr<CNC_Data> copy(op->Clone(nullptr));
    if (dynamic_cast<CNC_Destruction*>(op)) {
      EXPECT_EQ(copy, nullptr);  // a destruction record is never copied
      continue;
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetRuntimeClass(), op->GetRuntimeClass());
    EXPECT_EQ(copy->m_nEnabled, 1);
    // Comparing stored bytes covers each archived field without naming it, so a new field is
    // covered as soon as Serialize writes it.
    EXPECT_EQ(Store(*copy), Store(*op));
  }
}

TEST(WireOperationArchive, RecordLayouts) {
  // The leading words: 0 for Goto, Gohome, Origin and the destruction
  // record, 1 for Guides; none for the others.
  CNC_Gohome home;
  EXPECT_EQ(Store(home), (std::vector<BYTE>{0, 0, 0, 0}));
  CNC_Guides guides(1, 2, 3);
  const std::vector<BYTE> g = Store(guides);
  // The leading word and three doubles make 4 + 24 = 28 bytes.
  ASSERT_EQ(g.size(), 4u + 3 * 8);
  EXPECT_EQ(std::vector<BYTE>(g.begin(), g.begin() + 4), (std::vector<BYTE>{1, 0, 0, 0}));
  CNC_Ppfun fn;
  fn.m_nFunction[0] = 3;
  const std::vector<BYTE> f = Store(fn);
  // Five function numbers and five values, 20 + 40 = 60 bytes. With no leading word, the first
  // byte already belongs to the first function number.
  ASSERT_EQ(f.size(), 5u * 4 + 5 * 8);
  EXPECT_EQ(f[0], 3);
  CNC_Subroutine sub;
  EXPECT_EQ(Store(sub).size(), 1u + 5 * 4 + 3 * 8 + 6 * 8);  // an empty name takes one byte
  // Whatever the word says, readers skip it.
  std::vector<BYTE> seven = g;
  // Changes the leading word from 1 to 7; the guides behind it must still read as 1, 2 and 3.
  seven[0] = 7;
  CNC_Guides read;
  Load(read, seven);
  EXPECT_EQ(read.m_dUVGuide, 3.0);
}

TEST(WireOperationArchive, DamagedRecordsThrowAndChangeNothing) {
  OwnedList source, targets;
  FillProgram(source);
  FillProgram(targets);
  // Every target differs from its source before the load.
  for (CNC_Data* op : targets) {
    if (auto* p = dynamic_cast<CNC_Goto*>(op)) p->m_xy.x = 99;
    if (auto* p = dynamic_cast<CNC_Origin*>(op)) p->m_nRegister = 99;
    if (auto* p = dynamic_cast<CNC_Guides*>(op)) p->m_dThickness = 99;
    if (auto* p = dynamic_cast<CNC_Ppfun*>(op)) p->m_nFunction[0] = 99;
    if (auto* p = dynamic_cast<CNC_Remark*>(op)) p->m_strText = "99";
    if (auto* p = dynamic_cast<CNC_RepeatOp*>(op)) p->m_nFirstCount = 99;
    if (auto* p = dynamic_cast<CNC_Destruction*>(op)) p->m_strText = "99";
    if (auto* p = dynamic_cast<CNC_Subroutine*>(op)) p->m_nNumber = 99;
  }
  POSITION s = source.GetHeadPosition(), t = targets.GetHeadPosition();
  // Both lists come from FillProgram, so they have the same length and classes and can be walked
  // in step.
  while (s) {
    CNC_Data* from = source.GetNext(s);
    CNC_Data* into = targets.GetNext(t);
    const std::vector<BYTE> bytes = Store(*from);
    const std::vector<BYTE> before = Store(*into);
    if (bytes.size() <= 4 && before == bytes) continue;  // Gohome has no fields to lose
    SCOPED_TRACE(from->GetRuntimeClass()->m_lpszClassName);
    // Cutting the last byte makes the final field fail after those before it were read. A
    // Serialize that assigned while reading would have changed the target by then, so the values
    // must be read completely before they are stored.
    EXPECT_THROW(Load(*into, std::vector<BYTE>(bytes.begin(), bytes.end() - 1)), CException);
    EXPECT_EQ(Store(*into), before);
  }
}

}  // namespace wedm
