// Recycling of the small fixed-size blocks that contour spans and list nodes
// live in. An offset pass frees whole lists of spans and builds new ones of
// about the same length right after; handing the freed blocks back from a
// per-thread stack spares the allocator's bin bookkeeping and returns
// blocks that are still in the cache.
//
// Every block is an ordinary ::operator new allocation of its own, so a
// block may be freed on another thread than the one that made it: it then
// simply joins that thread's stack. A thread's stack is released when the
// thread ends; blocks freed after that (by objects destroyed at exit) go
// straight back to ::operator delete.
#pragma once

#include <cstddef>
#include <new>

template <std::size_t Size>
class CBlockCache {
 public:
  // A block of Size bytes; throws std::bad_alloc as ::operator new does.
  static void* Take() {
    State& s = t_state;
    if (FreeBlock* block = s.head) {
      s.head = block->next;
      --s.count;
      return block;
    }
    return ::operator new(Size);
  }

  // The class-specific operator new and delete of a type of Size bytes:
  // objects of another size (of a derived type) bypass the cache.
  static void* New(std::size_t size) { return size == Size ? Take() : ::operator new(size); }
  static void Delete(void* p, std::size_t size) noexcept {
    if (size == Size) {
      Give(p);
    } else {
      ::operator delete(p);
    }
  }

  // Takes back a block that Take returned (on any thread).
  static void Give(void* p) noexcept {
    if (!p) return;
    State& s = t_state;
    if (s.closed || s.count >= kMaxBlocks) {
      ::operator delete(p);
      return;
    }
    if (!s.armed) {
      // The first block kept by this thread: from now on its stack is
      // released when the thread ends.
      s.armed = true;
      t_release.armed = true;
    }
    auto* block = static_cast<FreeBlock*>(p);
    block->next = s.head;
    s.head = block;
    ++s.count;
  }

 private:
  static_assert(Size >= sizeof(void*), "a free block holds the link to the next one");
  // Blocks kept per thread at the most; more are freed at once.
  static constexpr std::size_t kMaxBlocks = std::size_t{1} << 18;

  struct FreeBlock {
    FreeBlock* next;
  };
  // Trivially destructible, so it stays readable after the release below
  // has run at thread end.
  struct State {
    FreeBlock* head;
    std::size_t count;
    bool armed;
    bool closed;
  };
  struct Release {
    bool armed = false;
    ~Release() {
      State& s = t_state;
      while (FreeBlock* block = s.head) {
        s.head = block->next;
        ::operator delete(block);
      }
      s.count = 0;
      s.closed = true;
    }
  };

  static inline thread_local State t_state{};
  static inline thread_local Release t_release;
};
