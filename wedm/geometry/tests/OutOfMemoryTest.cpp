// Running out of memory while an arrow or a list node is built: the memory
// message once, nothing half made. This test program replaces the global
// allocation functions so that a chosen allocation fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "core/MessageService.h"
#include "wedm/geometry/Arrow.h"
#include "wedm/geometry/LinkList.h"

namespace {

// Allocations still allowed before one fails; −1 never fails.
thread_local int t_allowed = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (t_allowed == 0) {
    t_allowed = -1;
    throw std::bad_alloc();
  }
  if (t_allowed > 0) --t_allowed;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace wedm {

class WedmOutOfMemory : public ::testing::Test {
 protected:
  CHeadlessMessageService m_ui;
  CScopedMessageService m_scope{m_ui};
};

TEST_F(WedmOutOfMemory, ArrowFailingHalfwayIsEmpty) {
  t_allowed = 1;  // the first line is made, the second is not
  const CArrow arrow(C3dPoint(0, 0, 0), 10.0, 5.0, 0.0, CArrow::kTriangle);
  t_allowed = -1;
  EXPECT_EQ(arrow.GetKind(), 0);
  EXPECT_EQ(arrow.GetLine(1), nullptr);
  EXPECT_EQ(arrow.GetExtent().high.x, 0.0);
  ASSERT_EQ(m_ui.Calls().size(), 1u);
  EXPECT_EQ(m_ui.Calls()[0].text, "Out of memory.");
}

TEST_F(WedmOutOfMemory, ListInsertFailingLinksNothing) {
  CLinkList list;
  list.SetName("m");
  ASSERT_NE(list.AddTail(CSpan(C3dPoint(0, 0, 0), C3dPoint(1, 0, 0))), nullptr);
  // Each allocation the insert makes fails in turn; once none fails the
  // node is linked.
  int failures = 0;
  for (int allowed = 0; allowed < 8; ++allowed) {
    SCOPED_TRACE(allowed);
    m_ui.Clear();
    t_allowed = allowed;
    CLinkNode* made = list.AddTail(CSpan(C3dPoint(1, 0, 0), C3dPoint(2, 0, 0)));
    t_allowed = -1;
    if (made) {
      EXPECT_EQ(list.GetCount(), 2);
      EXPECT_EQ(list.GetTailNode()->pSpan->m_ptEnd.x, 2.0);
      EXPECT_TRUE(m_ui.Calls().empty());
      break;
    }
    ++failures;
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetHead()->pNext, nullptr);
    ASSERT_EQ(m_ui.Calls().size(), 1u);
  }
  EXPECT_GE(failures, 1);
  EXPECT_EQ(list.GetCount(), 2);
}

TEST_F(WedmOutOfMemory, ExpansionFailingAnywhereLeavesTheListAsItWas) {
  const C3dPoint centre(0, 0, 0), s(10, 0, 0), e(0, 10, 0);
  struct Case {
    const char* name;
    bool mirror;
  } cases[] = {{"rotation", false}, {"mirror", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool done = false;
    for (int allowed = 0; allowed < 400 && !done; ++allowed) {
      CLinkList list;
      list.SetName("XYgeometry");
      ASSERT_NE(list.AddTail(CSpan(2, s, centre, e)), nullptr);
      // The refusal texts are loaded before memory is made to run out.
      EXPECT_FALSE(list.ExpandMirror(true, true, C3dPoint(5, 5, 0)));
      m_ui.Clear();
      t_allowed = allowed;
      done = c.mirror ? list.ExpandMirror(true, true, centre) : list.ExpandRotaryRepeat(true, 4, 90.0, centre);
      t_allowed = -1;
      if (done) {
        EXPECT_EQ(list.GetCount(), 4);
        break;
      }
      ASSERT_EQ(list.GetCount(), 1) << allowed;
      EXPECT_EQ(list.GetHead()->pSpan->m_ptEnd, e) << allowed;
      EXPECT_FALSE(m_ui.Calls().empty()) << allowed;
    }
    EXPECT_TRUE(done);
  }
}

}  // namespace wedm
