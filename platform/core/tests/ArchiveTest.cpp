// The archive's byte forms at every encoding boundary (numbers, strings,
// counts, class and object tags, back references, big tags, wide strings,
// the 8-bit code page) and its answers to damaged input: each altered copy
// of a good buffer raises the archive exception with the right cause.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SerialTestClasses.h"
#include "core/CArchive.h"
#include "core/CFile.h"
#include "core/Exceptions.h"

namespace {

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

class ArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterTestClasses(); }
};

TEST_F(ArchiveTest, NumbersAreLittleEndianWithFixedWidths) {
  const Bytes bytes = Store([](CArchive& ar) {
    ar << BYTE{0xA1} << 'z' << WORD{0x1234} << SHORT{-2} << int32_t{-1} << DWORD{0x89ABCDEF}
       << int64_t{0x0102030405060708} << uint64_t{0xFFFFFFFF00000001} << 1.5f << -2.0
       << CTime(0x11223344) << POINT{7, -7};
  });
  const Bytes expected = {
      0xA1,                                            // BYTE
      'z',                                             // char
      0x34, 0x12,                                      // WORD
      0xFE, 0xFF,                                      // SHORT -2
      0xFF, 0xFF, 0xFF, 0xFF,                          // int -1
      0xEF, 0xCD, 0xAB, 0x89,                          // DWORD
      0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // int64
      0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,  // uint64
      0x00, 0x00, 0xC0, 0x3F,                          // float 1.5
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0,  // double -2.0
      0x44, 0x33, 0x22, 0x11, 0x00, 0x00, 0x00, 0x00,  // CTime, 8 bytes
      0x07, 0x00, 0x00, 0x00, 0xF9, 0xFF, 0xFF, 0xFF,  // POINT
  };
  EXPECT_EQ(bytes, expected);

  Load(bytes, [](CArchive& ar) {
    BYTE b; char c; WORD w; SHORT s; int32_t i; DWORD dw; int64_t l; uint64_t ul; float f; double d;
    CTime t; POINT pt;
    ar >> b >> c >> w >> s >> i >> dw >> l >> ul >> f >> d >> t >> pt;
    EXPECT_EQ(b, 0xA1);
    EXPECT_EQ(c, 'z');
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(i, -1);
    EXPECT_EQ(dw, 0x89ABCDEFu);
    EXPECT_EQ(l, 0x0102030405060708);
    EXPECT_EQ(ul, 0xFFFFFFFF00000001u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.0);
    EXPECT_EQ(t.GetTime(), 0x11223344);
    EXPECT_EQ(pt, (POINT{7, -7}));
  });
}

TEST_F(ArchiveTest, StringLengthPrefixAtEachBoundary) {
  struct Case {
    size_t length;
    Bytes prefix;
  };
  const Case cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      // 0xFFFE and 0xFFFF would read as the wide marker and the long form.
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const CString s(std::string(c.length, 'x'));
    const Bytes bytes = Store([&](CArchive& ar) { ar << s; });
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix);
    Load(bytes, [&](CArchive& ar) {
      CString back;
      ar >> back;
      EXPECT_EQ(back, s);
    });
  }
}

TEST_F(ArchiveTest, StringsGoThroughTheCodePage) {
  // Polish letters are one byte each in Windows-1250; a character it lacks
  // becomes '?'.
  const Bytes bytes = Store([](CArchive& ar) { ar << CString("Łódź żółć") << "日x"; });
  const Bytes expected = {0x09, 0xA3, 0xF3, 0x64, 0x9F, 0x20, 0xBF, 0xF3, 0xB3, 0xE6,  // "Łódź żółć"
                          0x02, '?', 'x'};
  EXPECT_EQ(bytes, expected);
  Load(bytes, [](CArchive& ar) {
    CString a, b;
    ar >> a >> b;
    EXPECT_EQ(a, "Łódź żółć");
    EXPECT_EQ(b, "?x");
  });
}

TEST_F(ArchiveTest, WideStringsAreRead) {
  struct Case {
    Bytes bytes;
    const char* text;
  };
  const Case cases[] = {
      // 0xFF 0xFFFE, one-byte unit count, UTF-16 units.
      {{0xFF, 0xFE, 0xFF, 0x03, 0x41, 0x01, 0xF3, 0x00, 0x64, 0x00}, "Łód"},
      // The same with the three-byte count.
      {{0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},
      {{0xFF, 0xFE, 0xFF, 0x00}, ""},
  };
  for (const Case& c : cases) {
    Load(c.bytes, [&](CArchive& ar) {
      CString s;
      ar >> s;
      EXPECT_EQ(s, c.text);
      EXPECT_EQ(ar.GetBytesRemaining(), 0u);
    });
  }
}

TEST_F(ArchiveTest, CountsUseTheLongFormFrom0xFFFF) {
  struct Case {
    DWORD count;
    Bytes bytes;
  };
  const Case cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Store([&](CArchive& ar) { ar.WriteCount(c.count); }), c.bytes);
    Load(c.bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadCount(0), c.count); });
  }
}

TEST_F(ArchiveTest, ObjectsClassesAndBackReferences) {
  auto* a = new CTestPoint(1, 2);
  auto* b = new CTestPoint(3, 4);
  CTestNode node;
  node.m_name = "n";
  node.m_pChild = a;
  const Bytes bytes = Store([&](CArchive& ar) { ar << a << b << a << static_cast<CObject*>(nullptr) << &node; });
  const Bytes expected = Concat({
      {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"),  // new class, number 1
      {0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00},          // object 2
      {0x01, 0x80},                                              // known class 1
      {0x03, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00},          // object 3
      {0x02, 0x00},                                              // back to object 2
      {0x00, 0x00},                                              // null
      {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00}, Text("CTestNode"),   // new class 4, object 5
      {0x01, 'n'},                                               // its name
      {0x02, 0x00},                                              // its child: object 2
  });
  EXPECT_EQ(bytes, expected);
  delete a;
  delete b;

  Load(bytes, [](CArchive& ar) {
    CTestPoint *a1, *b1, *a2;
    CObject* none;
    CTestNode* n;
    ar >> a1 >> b1 >> a2 >> none >> n;
    EXPECT_EQ(a1, a2);
    EXPECT_NE(a1, b1);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(n->m_pChild, a1);
    EXPECT_EQ(b1->m_y, 4);
    EXPECT_EQ(ar.GetObjectSchema(), 0xFFFFFFFFu);
    delete a1;
    delete b1;
    delete n;
  });
}

TEST_F(ArchiveTest, BigTagsFromCounter0x7FFF) {
  // Class CTestPoint is number 1; point k is number k + 2, so point 0x7FFD
  // is the first object numbered 0x7FFF.
  std::vector<CTestPoint> points(0x7FFE);
  CTestNode n1, n2;
  const Bytes bytes = Store([&](CArchive& ar) {
    for (CTestPoint& p : points) ar << &p;
    ar << &n1 << &n2 << &points[0x7FFD] << &points[0x7FFC];
  });
  const Bytes tail = Concat({
      {0xFF, 0xFF, 0x00, 0x00, 0x09, 0x00}, Text("CTestNode"), {0x00, 0x00, 0x00},  // class 0x8000, object 0x8001
      {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}, {0x00, 0x00, 0x00},                     // big class tag; object 0x8002
      {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},                                         // big object tag 0x7FFF
      {0xFE, 0x7F},                                                                 // object 0x7FFE
  });
  ASSERT_GT(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - static_cast<long>(tail.size()), bytes.end()), tail);

  Load(bytes, [&](CArchive& ar) {
    std::vector<CObject*> read(points.size());
    for (CObject*& p : read) ar >> p;
    CTestNode *m1, *m2;
    CTestPoint *last, *beforeLast;
    ar >> m1 >> m2 >> last >> beforeLast;
    EXPECT_NE(m1, m2);
    EXPECT_EQ(last, read[0x7FFD]);
    EXPECT_EQ(beforeLast, read[0x7FFC]);
    for (CObject* p : read) delete p;
    delete m1;
    delete m2;
  });
}

// A document-like buffer: a version, a string, a list of objects with a
// back reference and a nested object.
Bytes GoodBuffer() {
  auto* p = new CTestPoint(5, 6);
  CTestOwner owner;
  owner.m_pChild = new CTestPoint(7, 8);
  Bytes bytes = Store([&](CArchive& ar) {
    ar << int32_t{12} << CString("ab");
    ar.WriteCount(3);
    ar << p << &owner << p;
  });
  delete p;
  return bytes;
}

// Reads a version, a string and a counted run of objects; returns the
// distinct objects read (a back reference repeats a pointer) and frees them
// when the read fails.
std::vector<CObject*> ReadObjects(CArchive& ar, std::vector<CObject*>* pInOrder = nullptr) {
  int32_t version;
  CString s;
  ar >> version >> s;
  const DWORD n = ar.ReadCount(2);
  std::vector<CObject*> distinct;
  try {
    for (DWORD i = 0; i < n; ++i) {
      CObject* pOb;
      ar >> pOb;
      if (pInOrder) pInOrder->push_back(pOb);
      if (std::find(distinct.begin(), distinct.end(), pOb) == distinct.end()) distinct.push_back(pOb);
    }
  } catch (...) {
    for (CObject* pOb : distinct) delete pOb;
    throw;
  }
  return distinct;
}

// Reads GoodBuffer's layout and checks its shape.
void ReadGood(CArchive& ar) {
  std::vector<CObject*> inOrder;
  const std::vector<CObject*> distinct = ReadObjects(ar, &inOrder);
  EXPECT_EQ(distinct.size(), 2u);
  EXPECT_EQ(inOrder.size(), 3u);
  if (inOrder.size() == 3) {
    EXPECT_EQ(inOrder[0], inOrder[2]);
  }
  for (CObject* pOb : distinct) delete pOb;
}

TEST_F(ArchiveTest, GoodBufferLayout) {
  const Bytes good = GoodBuffer();
  const Bytes expected = Concat({
      {0x0C, 0x00, 0x00, 0x00}, {0x02, 'a', 'b'}, {0x03, 0x00},  // 0: version, string, count
      {0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"),  // 9: class 1
      {0x05, 0, 0, 0, 0x06, 0, 0, 0},                            // 25: object 2
      {0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00}, Text("CTestOwner"),  // 33: class 3, object 4
      {0x01, 0x80}, {0x07, 0, 0, 0, 0x08, 0, 0, 0},              // 49: child, object 5
      {0x02, 0x00},                                              // 59: back to object 2
  });
  ASSERT_EQ(good, expected);
  Load(good, ReadGood);
}

TEST_F(ArchiveTest, DamagedCopiesRaiseTheRightCause) {
  const Bytes good = GoodBuffer();
  // Every truncation ends the file early.
  for (size_t cut = 0; cut < good.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(LoadCause(Bytes(good.begin(), good.begin() + static_cast<long>(cut)), ReadGood),
              CArchiveException::endOfFile);
  }

  struct Alteration {
    size_t offset;
    Bytes bytes;
    int cause;
  };
  const Alteration table[] = {
      {4, {0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x0F}, CArchiveException::endOfFile},  // string longer than the file
      {4, {0xFF, 0xFE, 0xFF, 0x40}, CArchiveException::endOfFile},                    // wide string longer than the file
      {7, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::endOfFile},       // count beyond the file
      {11, {0x00, 0x00}, CArchiveException::badSchema},                              // schema 0 for CTestPoint
      {13, {0x00, 0x00}, CArchiveException::badClass},                               // empty class name
      {13, {0xFF, 0x00}, CArchiveException::endOfFile},                              // name longer than the file
      {24, {'X'}, CArchiveException::badClass},                                      // unknown class name
      {15, {0x00}, CArchiveException::badClass},                                     // zero inside the name
      {33, {0x05, 0x80}, CArchiveException::badIndex},  // class number not yet given
      {33, {0x02, 0x80}, CArchiveException::badIndex},  // class tag naming an object
      {33, {0x01, 0x00}, CArchiveException::badIndex},  // object tag naming a class
      {33, {0x09, 0x00}, CArchiveException::badIndex},  // object number not yet given
      {33, {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x80}, CArchiveException::badIndex},  // big class tag out of range
  };
  for (const Alteration& a : table) {
    SCOPED_TRACE(a.offset);
    Bytes bad = good;
    std::copy(a.bytes.begin(), a.bytes.end(), bad.begin() + static_cast<long>(a.offset));
    EXPECT_EQ(LoadCause(bad, ReadGood), a.cause);
  }
}

TEST_F(ArchiveTest, AnyByteChangedNeverCrashes) {
  // Every byte set to each of a few values: the read either succeeds or
  // throws an exception of the framework (run under a sanitizer, no leak).
  const Bytes good = GoodBuffer();
  for (size_t i = 0; i < good.size(); ++i) {
    for (BYTE v : {BYTE{0x00}, BYTE{0x01}, BYTE{0x7F}, BYTE{0x80}, BYTE{0xFE}, BYTE{0xFF}}) {
      Bytes bad = good;
      bad[i] = v;
      try {
        Load(bad, [](CArchive& ar) {
          for (CObject* pOb : ReadObjects(ar)) delete pOb;
        });
      } catch (const CException&) {
      }
    }
  }
}

TEST_F(ArchiveTest, ClassChecks) {
  CTestPoint point;
  const Bytes pointBytes = Store([&](CArchive& ar) { ar << &point; });
  // A point where a node is expected.
  EXPECT_EQ(LoadCause(pointBytes, [](CArchive& ar) { CTestNode* n; ar >> n; }), CArchiveException::badClass);
  // A back reference of the wrong kind.
  const Bytes twice = Store([&](CArchive& ar) { ar << &point << &point; });
  EXPECT_EQ(LoadCause(twice,
                      [](CArchive& ar) {
                        CTestPoint* p;
                        ar >> p;
                        std::unique_ptr<CTestPoint> owned(p);
                        CTestNode* n;
                        ar >> n;
                      }),
            CArchiveException::badClass);
  // A class the program knows but that cannot be read from a file.
  const Bytes transient = Concat({{0xFF, 0xFF, 0xFF, 0xFF, 0x0E, 0x00}, Text("CTestTransient")});
  EXPECT_EQ(LoadCause(transient, [](CArchive& ar) { CObject* p; ar >> p; }), CArchiveException::badClass);
  // ReadClass on an object tag.
  EXPECT_EQ(LoadCause(Bytes{0x00, 0x00}, [](CArchive& ar) { ar.ReadClass(); }), CArchiveException::badIndex);
  // WriteClass / ReadClass round trip, the second time as a known class.
  const Bytes classes = Store([](CArchive& ar) {
    ar.WriteClass(RUNTIME_CLASS(CTestPoint));
    ar.WriteClass(RUNTIME_CLASS(CTestPoint));
  });
  EXPECT_EQ(classes, Concat({{0xFF, 0xFF, 0x01, 0x00, 0x0A, 0x00}, Text("CTestPoint"), {0x01, 0x80}}));
  Load(classes, [](CArchive& ar) {
    UINT schema = 0;
    EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(CObject), &schema), RUNTIME_CLASS(CTestPoint));
    EXPECT_EQ(schema, 1u);
    EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(CTestPoint));
  });
}

TEST_F(ArchiveTest, NestingDepthIsBounded) {
  auto chain = [](int depth) {
    CTestOwner root;
    CTestOwner* at = &root;
    for (int i = 1; i < depth; ++i) {
      auto* next = new CTestOwner;
      at->m_pChild = next;
      at = next;
    }
    return Store([&](CArchive& ar) { ar << &root; });
  };
  auto read = [](CArchive& ar) {
    CTestOwner* p;
    ar >> p;
    delete p;
  };
  EXPECT_EQ(LoadCause(chain(CArchive::kMaxObjectDepth), read), 0);
  EXPECT_EQ(LoadCause(chain(CArchive::kMaxObjectDepth + 1), read), CArchiveException::badIndex);
}

TEST_F(ArchiveTest, ADamagedObjectIsFreedAndNotReferencedLater) {
  // An owner whose child tag is bad: the owner is freed, and a later back
  // reference to it is a bad index, not a dangling pointer.
  const Bytes bytes = Concat({{0xFF, 0xFF, 0x00, 0x00, 0x0A, 0x00}, Text("CTestOwner"), {0x05, 0x00}, {0x02, 0x00}});
  Load(bytes, [](CArchive& ar) {
    for (int i = 0; i < 2; ++i) {
      CObject* p = nullptr;
      try {
        ar >> p;
        ADD_FAILURE();
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
      }
    }
  });
}

// Counts its own deletions; owns one child.
class CDroppedRecord : public CObject {
  DECLARE_SERIAL(CDroppedRecord)

 public:
  ~CDroppedRecord() override {
    ++s_nDeleted;
    delete m_pChild;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_nValue << m_pChild;
    else ar >> m_nValue >> m_pChild;
  }
  int32_t m_nValue = 0;
  CObject* m_pChild = nullptr;
  static inline int s_nDeleted = 0;
};
IMPLEMENT_SERIAL(CDroppedRecord, CObject, 0)
[[maybe_unused]] CArchive& (*const kDroppedRead)(CArchive&, CDroppedRecord*&) = &operator>>;

TEST_F(ArchiveTest, ADroppedObjectIsDeletedOnlyWhenTheReadMadeIt) {
  CRuntimeClass::Register({RUNTIME_CLASS(CDroppedRecord)});
  CDroppedRecord kept, made;
  kept.m_nValue = 7;
  made.m_pChild = new CTestPoint(1, 2);
  // kept, then a reference to kept, then a new object with its child, then
  // references to that object and to its child.
  const Bytes bytes = Store([&](CArchive& ar) { ar << &kept << &kept << &made << &made << made.m_pChild; });
  Load(bytes, [](CArchive& ar) {
    CDroppedRecord::s_nDeleted = 0;
    CObject* first = ar.ReadObject(RUNTIME_CLASS(CDroppedRecord));
    std::unique_ptr<CObject> owner(first);
    ar.ReadObjectAndDrop(RUNTIME_CLASS(CDroppedRecord));  // a reference: left alone
    EXPECT_EQ(CDroppedRecord::s_nDeleted, 0);
    EXPECT_EQ(static_cast<CDroppedRecord*>(first)->m_nValue, 7);
    ar.ReadObjectAndDrop(RUNTIME_CLASS(CDroppedRecord));  // made by the read: deleted
    EXPECT_EQ(CDroppedRecord::s_nDeleted, 1);
    for (int i = 0; i < 2; ++i) {
      try {
        ar.ReadObject(nullptr);
        ADD_FAILURE() << "a reference to a dropped object was handed out";
      } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
      }
    }
  });
  // Null reads as nothing; the requested class is still checked.
  Load(Bytes{0x00, 0x00}, [](CArchive& ar) { ar.ReadObjectAndDrop(RUNTIME_CLASS(CDroppedRecord)); });
  const Bytes point = Store([](CArchive& ar) {
    CTestPoint p(1, 1);
    ar << &p;
  });
  EXPECT_EQ(LoadCause(point, [](CArchive& ar) { ar.ReadObjectAndDrop(RUNTIME_CLASS(CDroppedRecord)); }),
            CArchiveException::badClass);
}

TEST_F(ArchiveTest, DirectionAndRawBytes) {
  Bytes sink = Store([](CArchive& ar) {
    BYTE b;
    try {
      ar >> b;
      ADD_FAILURE();
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::writeOnly);
    }
    ar.Write("xyz", 3);
  });
  EXPECT_EQ(sink, Text("xyz"));
  EXPECT_EQ(LoadCause(sink, [](CArchive& ar) { ar << BYTE{1}; }), CArchiveException::readOnly);
  Load(sink, [](CArchive& ar) {
    char buf[8] = {};
    EXPECT_EQ(ar.Read(buf, 8), 3u);  // short at the end, no exception
  });
  EXPECT_EQ(LoadCause(sink, [](CArchive& ar) { char buf[8]; ar.ReadExact(buf, 4); }), CArchiveException::endOfFile);
}

TEST_F(ArchiveTest, FixedTextFields) {
  const Bytes bytes = Store([](CArchive& ar) {
    ar.WriteFixedString("Łódź", 6);
    ar.WriteFixedString("abcdef", 4);  // cut so that a zero ends it
  });
  EXPECT_EQ(bytes, (Bytes{0xA3, 0xF3, 0x64, 0x9F, 0x00, 0x00, 'a', 'b', 'c', 0x00}));
  Load(bytes, [](CArchive& ar) {
    EXPECT_EQ(ar.ReadFixedString(6), "Łódź");
    EXPECT_EQ(ar.ReadFixedString(4), "abc");
  });
  // A field filled to the end without a zero.
  Load(Text("abcd"), [](CArchive& ar) { EXPECT_EQ(ar.ReadFixedString(4), "abcd"); });
}

TEST_F(ArchiveTest, LargeFileAcrossBufferRefills) {
  // Values straddle the buffer edges of a small buffer on a real file; the
  // loading archive hands back the position it has really consumed.
  char path[] = "/tmp/archiveXXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  {
    CFile file(fd);
    CArchive ar(&file, CArchive::store, 512);
    for (int i = 0; i < 5000; ++i) ar << static_cast<double>(i) << CString(std::string(i % 300, 'a')) << BYTE(i);
    ar << int32_t{-7};
    ar.Close();
  }
  {
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load, 512);
    EXPECT_EQ(ar.GetFileName(), path);
    for (int i = 0; i < 5000; ++i) {
      double d;
      CString s;
      BYTE b;
      ar >> d >> s >> b;
      ASSERT_EQ(d, i);
      ASSERT_EQ(s.GetLength(), i % 300);
      ASSERT_EQ(b, BYTE(i));
    }
    ar.Close();
    EXPECT_EQ(file.GetPosition() + 4, file.GetLength());
  }
  CFile::Remove(path);
}

TEST_F(ArchiveTest, AFileThatCannotTellItsLength) {
  // Over a pipe: values read normally; an absurd count or string length is
  // refused instead of being believed.
  struct Case {
    bool count;  // then a count, else a string
    Bytes bytes;
    int cause;
  };
  const Case cases[] = {
      {true, {0x01, 'a', 0x00, 0x00}, 0},
      {true, {0x01, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, CArchiveException::genericException},
      {false, {0x01, 'a', 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0x7F}, CArchiveException::genericException},
      {false, {0x01, 'a', 0x05}, CArchiveException::endOfFile},
  };
  for (const Case& c : cases) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ASSERT_EQ(::write(fds[1], c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
    ::close(fds[1]);
    CFile pipeEnd(fds[0]);
    int cause = 0;
    try {
      CArchive ar(&pipeEnd, CArchive::load);
      CString s;
      ar >> s;
      EXPECT_EQ(s, "a");
      if (c.count) ar.ReadCount();
      else ar >> s;
    } catch (const CArchiveException& e) {
      cause = e.m_cause;
    }
    EXPECT_EQ(cause, c.cause);
  }
}

TEST_F(ArchiveTest, AnArchiveCarriesItsDocument) {
  CTestPoint doc;
  CMemFile file;
  file.SetFilePath("Unicode_data");
  CArchive ar(&file, CArchive::store);
  ar.m_pDocument = &doc;
  EXPECT_EQ(ar.GetFileName(), "Unicode_data");
  EXPECT_EQ(ar.m_pDocument, &doc);
  EXPECT_EQ(ar.GetFile(), &file);
  EXPECT_TRUE(ar.IsStoring());
  EXPECT_FALSE(ar.IsLoading());
}

}  // namespace
