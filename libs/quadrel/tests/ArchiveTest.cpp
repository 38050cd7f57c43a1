// The archive form of the geometry values: the exact bytes of the fixed
// layout, a round trip of every class stored as an object, and damaged
// records that raise the archive exception and leave the value unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"
#include "quadrel/Quadrel.h"

namespace {

using namespace quadrel;

using Bytes = std::vector<BYTE>;

// Runs write against a storing archive over a memory file and returns what was stored. Close has
// to come before Detach: a CArchive buffers its output, so bytes still in the buffer would be
// missing from the result.
Bytes Store(const std::function<void(CArchive&)>& write) {
  CMemFile file;
  CArchive ar(&file, CArchive::store);
  write(ar);
  ar.Close();
  return file.Detach();
}

// Catches nothing, so an exception thrown while reading reaches the caller; DamagedArcLeavesValue
// depends on that. Bytes come in by value because the memory file takes them over.
void Load(Bytes bytes, const std::function<void(CArchive&)>& read) {
  CMemFile file(std::move(bytes));
  CArchive ar(&file, CArchive::load);
  read(ar);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Each constant is an IEEE 754 double with its lowest byte first, so sign and exponent sit in the
// last two bytes: 1.0 is 0x3FF0000000000000, and -1.0 differs from it only in the top bit, 0x3F
// against 0xBF.
const Bytes kZero = {0, 0, 0, 0, 0, 0, 0, 0};           // 0.0
const Bytes kOne = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};      // 1.0
const Bytes kTwo = {0, 0, 0, 0, 0, 0, 0x00, 0x40};      // 2.0
const Bytes kMinusOne = {0, 0, 0, 0, 0, 0, 0xF0, 0xBF};  // -1.0

TEST(GeometryArchive, ArcBytes) {
  // No radius is passed in; the 1.0 expected in the record is the distance from the centre to the
  // start. The record is 84 bytes: 4 for the direction, 8 for the radius and 72 for three points.
  const C3dArc arc(kArcCW, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -1, 2));
  const Bytes expected = Cat({
      {0x01, 0x00, 0x00, 0x00},  // direction: clockwise
      kOne,                      // radius
      kOne, kZero, kZero,        // start
      kZero, kZero, kZero,       // centre
      kZero, kMinusOne, kTwo,    // end
  });
  // The same Serialize both stores and loads, so it is not const and a const arc needs the cast.
  EXPECT_EQ(Store([&](CArchive& ar) { const_cast<C3dArc&>(arc).Serialize(ar); }), expected);
}

TEST(GeometryArchive, NoteAndLineBytes) {
  C3dNote note(C3dPoint(1, 2, 0), "$S1");
  // After the position the text is one length byte, 3, and its characters, with no terminator.
  const Bytes expectedNote = Cat({kOne, kTwo, kZero, {0x03, '$', 'S', '1'}});
  EXPECT_EQ(Store([&](CArchive& ar) { note.Serialize(ar); }), expectedNote);
  C3dLine line(C3dPoint(0, 0, 0), C3dPoint(1, 2, 0));
  // A line stores six coordinates and nothing else; its angle is not in the record.
  EXPECT_EQ(Store([&](CArchive& ar) { line.Serialize(ar); }), Cat({kZero, kZero, kZero, kOne, kTwo, kZero}));
}

TEST(GeometryArchive, EveryClassRoundTripsAsObject) {
  RegisterQuadrelClasses();
  // The order matters: the second half of the test picks line, arc, Bézier and note by the indexes
  // 1, 2, 3 and 5.
  std::vector<std::unique_ptr<C3dBase>> values;
  values.emplace_back(new C3dPoint(1.5, -2.25, 3));
  values.emplace_back(new C3dLine(C3dPoint(0, 0, 1), C3dPoint(3, 4, 1)));
  values.emplace_back(new C3dArc(kArcCCW, C3dPoint(2, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, 2, 0)));
  values.emplace_back(new C3dBezier(C3dPoint(0, 0, 0), C3dPoint(1, 2, 0), C3dPoint(3, 2, 0), C3dPoint(4, 0, 0)));
  values.emplace_back(new C3dRect(C3dPoint(-1, -2, 0), C3dPoint(3, 4, 5)));
  values.emplace_back(new C3dNote(C3dPoint(5, 6, 7), "Zażółć gęślą jaźń"));
  const Bytes bytes = Store([&](CArchive& ar) {
    for (const auto& v : values) ar.WriteObject(v.get());
  });
  Load(bytes, [&](CArchive& ar) {
    for (const auto& v : values) {
      std::unique_ptr<CObject> read(ar.ReadObject(RUNTIME_CLASS(C3dBase)));
      // A failed ASSERT leaves only this lambda; the field checks further down still run.
      ASSERT_NE(read, nullptr);
      ASSERT_EQ(read->GetRuntimeClass(), v->GetRuntimeClass());
      const auto* span = static_cast<const C3dBase*>(read.get());
      EXPECT_EQ(span->Identify(), v->Identify());
      EXPECT_EQ(span->GetStartPoint(), v->GetStartPoint());
      EXPECT_EQ(span->GetEndPoint(), v->GetEndPoint());
      EXPECT_EQ(span->GetCenterPoint(), v->GetCenterPoint());
    }
  });
  // Fields that the common span view does not show.
  C3dLine line;
  C3dArc arc;
  C3dBezier bez;
  C3dNote note;
  // Serialize writes bare fields with nothing to tell the classes apart, so the load below must
  // call the objects in exactly this order.
  Load(Store([&](CArchive& ar) {
         static_cast<C3dLine*>(values[1].get())->Serialize(ar);
         static_cast<C3dArc*>(values[2].get())->Serialize(ar);
         static_cast<C3dBezier*>(values[3].get())->Serialize(ar);
         static_cast<C3dNote*>(values[5].get())->Serialize(ar);
       }),
       [&](CArchive& ar) {
         line.Serialize(ar);
         arc.Serialize(ar);
         bez.Serialize(ar);
         note.Serialize(ar);
       });
  EXPECT_NEAR(line.angle, std::atan2(4.0, 3.0), 1e-12);  // direction data rebuilt
  EXPECT_EQ(arc.dir, kArcCCW);
  EXPECT_EQ(arc.radius, 2.0);
  EXPECT_EQ(bez.ctrl1, C3dPoint(1, 2, 0));
  EXPECT_EQ(bez.ctrl2, C3dPoint(3, 2, 0));
  EXPECT_EQ(note.text, CString("Zażółć gęślą jaźń"));
}

TEST(GeometryArchive, DamagedArcLeavesValue) {
  const C3dArc good(kArcCW, C3dPoint(1, 0, 0), C3dPoint(0, 0, 0), C3dPoint(0, -1, 0));
  const Bytes bytes = Store([&](CArchive& ar) { const_cast<C3dArc&>(good).Serialize(ar); });
  // Each damaged record comes from the good 84 bytes. Dropping three bytes cuts into the last
  // double, the end's z, so everything before it still reads well. The other two replace the four
  // direction bytes with 0 and 3, the values next to the valid 1 and 2.
  struct Case {
    const char* what;
    Bytes data;
    int cause;
  } cases[] = {
      {"truncated", Bytes(bytes.begin(), bytes.end() - 3), CArchiveException::endOfFile},
      {"direction 0", Cat({{0, 0, 0, 0}, Bytes(bytes.begin() + 4, bytes.end())}),
       CArchiveException::genericException},
      {"direction 3", Cat({{3, 0, 0, 0}, Bytes(bytes.begin() + 4, bytes.end())}),
       CArchiveException::genericException},
  };
  for (const Case& c : cases) {
    // Direction, radius and centre all differ from the stored arc, so a Serialize that assigned
    // fields while reading would show up in the comparisons below.
    C3dArc arc(kArcCCW, 7.0, C3dPoint(1, 2, 3));
    const C3dArc before = arc;
    try {
      Load(c.data, [&](CArchive& ar) { arc.Serialize(ar); });
      // Reached only when Load returns normally; the comparisons after the catch run either way.
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << c.what;
    }
    EXPECT_EQ(arc.dir, before.dir) << c.what;
    EXPECT_EQ(arc.radius, before.radius) << c.what;
    EXPECT_EQ(arc.start, before.start) << c.what;
    EXPECT_EQ(arc.centre, before.centre) << c.what;
  }
}

}  // namespace
