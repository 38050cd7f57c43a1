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
  t_allowed = 1;  // the node is made, its span is not
  CLinkNode* made = list.AddTail(CSpan(C3dPoint(1, 0, 0), C3dPoint(2, 0, 0)));
  t_allowed = -1;
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetHead()->pNext, nullptr);
  ASSERT_EQ(m_ui.Calls().size(), 1u);
}

}  // namespace wedm
