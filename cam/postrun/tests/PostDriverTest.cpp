// Checks the in-process driver: a failing rule stops the records that
// follow and fails the run, keeping no half program, the compiled
// definition is found beside its source, and an empty or missing definition
// file gives no definition.
#include "postrun/PostDriver.h"

#include "PostTestSupport.h"
#include "model/ClModal.h"
#include "model/ClMotion.h"
#include "quadrel/C3dPoint.h"

class PostDriverTest : public PostRunTest {
 protected:
  void TearDown() override {
    DeleteClList(m_list);
    PostRunTest::TearDown();
  }
  CCLdataList m_list;
};

TEST_F(PostDriverTest, AFailingRuleStopsTheRecordsThatFollow) {
  m_list.AddTail(new CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), 0));
  m_list.AddTail(new CCL_Clearp(5.0));
  m_list.AddTail(new CCL_Goto(C3dPoint(1, 0, 0), C3dPoint(2, 0, 0), 0));
  PostRunSettings settings;
  settings.outputFile = Path("prog.pun");
  auto definition = [](const char* clearp) {
    auto d = MakeDefinition({{"GOTO", "$X :X EOB"}, {"CLEARP", clearp}});
    d->m_Words.push_back(std::make_unique<CPPRword>("X", "\"X\"DDD.ddd", "\"X\"DDD.ddd"));
    return d;
  };
  EXPECT_FALSE(PostClList(pp, definition("SET $NOPE = 1"), m_list, settings));
  EXPECT_TRUE(g_AbortFlag);
  // The half program of a failed run is not kept.
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "<missing>");
  EXPECT_EQ(MessageCount(), 1u);  // the rule's own message
  EXPECT_EQ(GetCurrentPostDefinition(), nullptr);

  // The next run starts with the abort flag cleared.
  EXPECT_TRUE(PostClList(pp, definition("NULL"), m_list, settings));
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), "X1.0\nX2.0\n");
}

TEST_F(PostDriverTest, DefinitionFiles) {
  EXPECT_EQ(PostDefinitionPathFor("/p/m_mill.ppr"), "/p/m_mill.ppx");
  EXPECT_EQ(PostDefinitionPathFor("/p/m_mill"), "/p/m_mill.ppx");

  RegisterPostDefinitionClasses();
  ASSERT_TRUE(MakeDefinition({{"GOTO", "EOB"}})->Save(Path("good.ppx")));
  auto loaded = LoadPostDefinition(Path("good.ppx"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_NE(loaded->FindRule("GOTO"), nullptr);

  WriteWholeFile(Path("empty.ppx"), "");
  EXPECT_EQ(LoadPostDefinition(Path("empty.ppx")), nullptr);
  EXPECT_EQ(LoadPostDefinition(Path("missing.ppx")), nullptr);
  EXPECT_EQ(MessageCount(), 2u);
}

TEST_F(PostDriverTest, EachRecordKnowsTheMachineAndTheDirectionAfterIt) {
  // An L: along X, then along Y, then back along X; the last has no next.
  m_list.AddTail(new CCL_Goto(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0), 0));
  m_list.AddTail(new CCL_Goto(C3dPoint(1, 0, 0), C3dPoint(1, 1, 0), 0));
  m_list.AddTail(new CCL_Goto(C3dPoint(1, 1, 0), C3dPoint(0, 1, 0), 0));
  PostRunSettings settings;
  settings.outputFile = Path("prog.pun");
  settings.machineKind = 2;
  auto definition = MakeDefinition({{"GOTO", "[MACHINETYPE] :A $NXTANG :A EOB"}});
  definition->m_Words.push_back(std::make_unique<CPPRword>("A", "\" \"DDD", "\" \"DDD"));
  EXPECT_TRUE(PostClList(pp, std::move(definition), m_list, settings));
  EXPECT_EQ(ReadWholeFile(Path("prog.pun")), " 2 90\n 2 180\n 2 180\n");
}
