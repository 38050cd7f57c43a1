// Checks the one handling of running out of memory: both kinds of the
// failure end the work quietly or with the one memory message, and every
// other exception passes through untouched.
#include "core/OutOfMemory.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "core/Exceptions.h"
#include "core/MessageService.h"

namespace {

class OutOfMemoryTest : public testing::Test {
 protected:
  CHeadlessMessageService m_ui;
  CScopedMessageService m_scope{m_ui};
};

TEST_F(OutOfMemoryTest, BothKindsEndTheWork) {
  const auto throwing = [](auto thrown) { return [thrown] { throw thrown; }; };
  EXPECT_FALSE(CatchOutOfMemory(throwing(std::bad_alloc())));
  EXPECT_FALSE(CatchOutOfMemory(throwing(CMemoryException())));
  EXPECT_TRUE(m_ui.Calls().empty());
  EXPECT_FALSE(ReportOutOfMemory(throwing(std::bad_alloc())));
  EXPECT_FALSE(ReportOutOfMemory(throwing(CMemoryException())));
  ASSERT_EQ(m_ui.Calls().size(), 2u);
  for (const MessageBoxRequest& r : m_ui.Calls()) {
    EXPECT_EQ(r.text, "Out of memory.");
    EXPECT_EQ(r.style, static_cast<UINT>(MB_ICONERROR));
  }
}

TEST_F(OutOfMemoryTest, WorkThatRunsThroughShowsNothing) {
  int runs = 0;
  EXPECT_TRUE(ReportOutOfMemory([&] { ++runs; }));
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(m_ui.Calls().empty());
}

TEST_F(OutOfMemoryTest, OtherExceptionsPassThrough) {
  EXPECT_THROW(ReportOutOfMemory([] { throw std::runtime_error("disk"); }), std::runtime_error);
  EXPECT_THROW(CatchOutOfMemory([] { throw CFileException(CFileException::diskFull); }), CFileException);
  // The form for catch blocks that cannot wrap their work.
  const auto handled = [](auto thrown) {
    try {
      throw thrown;
    } catch (...) {
      RethrowUnlessOutOfMemory();
      return true;
    }
  };
  EXPECT_TRUE(handled(std::bad_alloc()));
  EXPECT_TRUE(handled(CMemoryException()));
  EXPECT_THROW(handled(CUserException()), CUserException);
  EXPECT_TRUE(m_ui.Calls().empty());
}

}  // namespace
