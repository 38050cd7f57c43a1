// Checks the archive layouts of the motion and program control operations
// byte for byte, reading them back, the packed words (move mode and axis
// order, axis and suppress flag, the arc direction word), reads that run
// out of data and leave the operation as it was, and the classes that a
// document creates by name with their type codes.
#include <memory>

#include "NcOpsTestSupport.h"
#include "ncops/NcMotion.h"
#include "ncops/NcProgramControl.h"

namespace {

// Little-endian doubles.
#define D_0 0, 0, 0, 0, 0, 0, 0, 0
#define D_1_5 0, 0, 0, 0, 0, 0, 0xF8, 0x3F
#define D_2 0, 0, 0, 0, 0, 0, 0x00, 0x40
#define D_MINUS_5 0, 0, 0, 0, 0, 0, 0x14, 0xC0
#define D_90 0, 0, 0, 0, 0, 0x80, 0x56, 0x40

struct Layout {
  const char* what;
  std::unique_ptr<CNC_Data> (*make)();
  Bytes bytes;
};

const Layout kLayouts[] = {
    {"goto",
     [] {
       auto op = std::make_unique<CNC_Goto>(C3dPoint(1.5, 2, -5), 1);
       op->nMoveMode = GOTO_RETRACT;
       op->nAxisOrder = GOTO_X_FIRST;
       return std::unique_ptr<CNC_Data>(std::move(op));
     },
     {
         0x01, 0, 0, 0,                 // rapid
         0x00, 0, 0, 0,                 // incremental
         0x02, 0x00, 0x06, 0x00,        // move mode | axis order << 16
         D_1_5, D_2, D_MINUS_5,         // target point
     }},
    {"goto with expressions",
     [] {
       auto op = std::make_unique<CNC_GotoExpr>(C3dPoint(9, 9, 9), 0);
       op->exprZ = CExprString(1.5, 0);
       op->exprX = CExprString(2.0, 1);
       return std::unique_ptr<CNC_Data>(std::move(op));
     },
     {
         0x00, 0, 0, 0,                                        // rapid
         0x00, 0, 0, 0,                                        // incremental
         0x01, 0x00, 0x00, 0x00,                               // move mode | axis order << 16
         D_1_5, D_2, D_0,                                      // target point from the expressions
         D_2, 8, '2', '.', '0', '0', '0', '0', '0', '0',       // X: value, text
         0, 0, 0, 0, 1, 0, 0, 0,                               //    status, kind
         D_1_5, 8, '1', '.', '5', '0', '0', '0', '0', '0',     // Z: value, text
         0, 0, 0, 0, 0, 0, 0, 0,                               //    status, kind
     }},
    {"arc",
     [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_GoCirc>(2, -5.0, C3dPoint(1.5, 2, 0))); },
     {
         0x00, 0, 0, 0,     // direction word: 0 anticlockwise
         D_MINUS_5,         // radius
         D_1_5, D_2, D_0,   // end point
     }},
    {"retract", [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_Retract>()); }, {}},
    {"rotary axis",
     [] {
       auto op = std::make_unique<CNC_RotaryAxis>();
       op->nAxis = 'B';
       op->dPosition = 1.5;
       op->dRadiusValue = 2;
       return std::unique_ptr<CNC_Data>(std::move(op));
     },
     {
         0x42, 0x00, 0xFF, 0xFF,  // axis 'B' | suppress -1 << 16
         D_1_5,                   // axis position
         D_2,                     // radius value
     }},
    {"delay", [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_Delay>(1.5)); }, {D_1_5}},
    {"stop",
     [] {
       auto op = std::make_unique<CNC_Stop>(1, 0);
       op->nStopKind = 0;
       return std::unique_ptr<CNC_Data>(std::move(op));
     },
     {
         0x00, 0, 0, 0,  // stop kind: optional
         0x01, 0, 0, 0,  // spindle off
         0x00, 0, 0, 0,  // coolant off
     }},
    {"skip", [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_Skip>(1)); }, {0x01, 0, 0, 0}},
    {"remark",
     [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_Remark>(CString("Wiór ł"))); },
     {6, 'W', 'i', 0xF3, 'r', ' ', 0xB3}},  // length, Windows-1250 bytes
    {"post-processor functions",
     [] {
       auto op = std::make_unique<CNC_Ppfun>();
       op->nFunction[0] = 7;
       op->dValue[0] = 1.5;
       op->nFunction[4] = -1;
       op->dValue[4] = 2;
       return std::unique_ptr<CNC_Data>(std::move(op));
     },
     {
         0x07, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // numbers
         D_1_5, D_0, D_0, D_0, D_2,                                                  // values
     }},
    {"index",
     [] { return std::unique_ptr<CNC_Data>(std::make_unique<CNC_Index>('C', 90.0, 1, 2)); },
     {
         0x00, 0, 0, 0,  // reserved
         D_90,           // angle
         0x01, 0, 0, 0,  // coordinates: incremental
         0x02, 0, 0, 0,  // direction
         0x43, 0, 0, 0,  // axis 'C'
     }},
};

class NcArchiveTest : public NcOpsTest {};

TEST_F(NcArchiveTest, LayoutsByteForByteAndBack) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(layout.what);
    const auto op = layout.make();
    EXPECT_EQ(Store(*op), layout.bytes);

    // A fresh object of the class reads the bytes whole and stores them again.
    std::unique_ptr<CObject> read(op->GetRuntimeClass()->CreateObject());
    auto* loaded = dynamic_cast<CNC_Data*>(read.get());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(Load(*loaded, layout.bytes));
    EXPECT_EQ(Store(*loaded), layout.bytes);
  }
}

TEST_F(NcArchiveTest, CutReadLeavesTheOperationAsItWas) {
  for (const Layout& layout : kLayouts) {
    if (layout.bytes.empty()) continue;
    SCOPED_TRACE(layout.what);
    const auto op = layout.make();
    const Bytes before = Store(*op);
    Bytes cut = before;
    cut.pop_back();
    cut[0] ^= 0x01;  // a changed first field must not be taken either
    EXPECT_FALSE(Load(*op, cut));
    EXPECT_EQ(Store(*op), before);
  }
}

TEST_F(NcArchiveTest, ArcDirectionWordReadsOddAsClockwise) {
  struct Case {
    BYTE word;
    int direction;
  };
  for (const Case c : {Case{1, 1}, Case{3, 1}, Case{0, 2}, Case{2, 2}}) {
    CNC_GoCirc arc;
    ASSERT_TRUE(Load(arc, Bytes{c.word, 0, 0, 0, D_2, D_0, D_0, D_0}));
    EXPECT_EQ(arc.nDirection, c.direction) << int(c.word);
  }
}

TEST_F(NcArchiveTest, ExpressionMoveTakesItsPointFromTheExpressions) {
  const Bytes bytes = {
      0, 0, 0, 0, 0, 0, 0, 0, 0x01, 0, 0, 0,           // rapid, incremental, mode | order
      D_90, D_90, D_90,                                // a stale point
      D_2, 1, 'x', 2, 0, 0, 0, 1, 0, 0, 0,             // X: 2, "x", an expression, X value
      D_1_5, 1, 'z', 2, 0, 0, 0, 0, 0, 0, 0,           // Z: 1.5, "z", an expression
  };
  CNC_GotoExpr go;
  ASSERT_TRUE(Load(go, bytes));
  EXPECT_EQ(go.ptTarget, C3dPoint(1.5, 2, 0));
  EXPECT_EQ(go.exprX.m_strText, "x");
  EXPECT_EQ(go.exprX.m_nKind, 1);
}

TEST_F(NcArchiveTest, ClassesCreatedByNameWithTheirTypeCodes) {
  struct Case {
    const char* name;
    int type;
  };
  const Case cases[] = {
      {"CNC_Goto", 15},   {"CNC_GotoExpr", 15}, {"CNC_GoCirc", 11}, {"CNC_Retract", 23},
      {"CNC_RotaryAxis", 24}, {"CNC_Delay", 32}, {"CNC_Stop", 28},   {"CNC_Skip", 26},
      {"CNC_Remark", 21}, {"CNC_Ppfun", 20},    {"CNC_Index", 47},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(c.name));
    auto* op = dynamic_cast<CNC_Data*>(object.get());
    ASSERT_NE(op, nullptr) << c.name;
    EXPECT_EQ(op->GetType(), c.type) << c.name;
    EXPECT_STREQ(op->GetRuntimeClass()->m_lpszClassName, c.name);
    EXPECT_TRUE(op->IsKindOf(RUNTIME_CLASS(CNC_Data)));
    std::unique_ptr<CNC_Data> clone(op->Clone());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetRuntimeClass(), op->GetRuntimeClass());
  }
}

}  // namespace
