// Recycling of the small fixed-size blocks that contour spans, their list
// nodes and drawing entities live in. An offset pass frees whole lists of
// spans and builds new ones of about the same length right after, and a
// drawing holds hundreds of thousands of entities of a few sizes; handing
// freed blocks back from a per-thread stack spares the allocator's
// bookkeeping (and its per-block header) and returns blocks that are still
// in the cache. New blocks are cut from chunks of growing size, a few
// allocations for thousands of blocks.
//
// A block may be freed on another thread than the one that made it: it then
// joins that thread's stack. When a thread ends its stack (and the uncut
// part of its chunk) go to a shared stack that threads draw on before they
// cut a new chunk, and blocks freed after that (by objects destroyed at
// exit) go there directly. Chunks are
// kept for the life of the program: the memory of the most spans alive at
// one time stays with the cache.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <mutex>
#include <new>
#include <utility>

// The bytes that sit free in the block caches, for memory checks: the
// calling thread's stacks and uncut chunk rest, the shared stacks and the
// rest left by ended threads, over every block size some thread has used.
// Blocks free in other running threads' stacks are not seen. It walks the
// free lists: for untimed code only.
std::size_t BlockCacheFreeBytes();
// A block size's own count in those BlockCacheFreeBytes sums, added by
// each cache once, when a thread first uses it; linked in place, so that
// adding it takes no memory.
struct BlockCacheCount {
  std::size_t (*freeBytes)();
  BlockCacheCount* next;
};
void AddBlockCacheCount(BlockCacheCount& count) noexcept;

template <std::size_t Size>
class CBlockCache {
 public:
  // A block of Size bytes; throws std::bad_alloc as ::operator new does.
  static void* Take() {
    State& s = t_state;
    // A thread past its hand-over (in its last destructors) takes plain
    // memory; the block joins a stack when it is freed like any other.
    if (s.closed) return ::operator new(Size);
    if (FreeBlock* block = s.head) {
      s.head = block->next;
      return block;
    }
    if (s.rest == s.restEnd) Refill(s);
    if (FreeBlock* block = s.head) {
      s.head = block->next;
      return block;
    }
    void* block = s.rest;
    s.rest += Size;
    return block;
  }

  // Takes back a block that Take returned (on any thread).
  static void Give(void* p) noexcept {
    if (!p) return;
    auto* block = static_cast<FreeBlock*>(p);
    State& s = t_state;
    if (s.closed) {
      Shared& shared = Common();
      const std::lock_guard<std::mutex> lock(shared.mutex);
      Push(shared.head, shared.tail, block);
      return;
    }
    if (!s.armed) Arm(s);
    Push(s.head, s.tail, block);
  }

  // Takes back a block that Take returned (on any thread) as the last one
  // to be handed out again: the blocks of a list laid out anew go below the
  // free ones, so that the lists made next take those first.
  static void GiveLast(void* p) noexcept {
    if (!p) return;
    State& s = t_state;
    if (s.closed || !s.armed) return Give(p);
    auto* block = static_cast<FreeBlock*>(p);
    block->next = nullptr;
    if (s.head) {
      s.tail->next = block;
    } else {
      s.head = block;
    }
    s.tail = block;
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

 private:
  static_assert(Size >= sizeof(void*) && Size % alignof(void*) == 0,
                "blocks hold the link to the next one and stay aligned for it");
  // Blocks in the first chunk a thread cuts, and in its largest.
  static constexpr std::size_t kFirstChunk = 64;
  static constexpr std::size_t kLargestChunk = 4096;

  struct FreeBlock {
    FreeBlock* next;
  };
  // A stack of free blocks: its top and, while it is not empty, its bottom
  // (so that whole stacks join in one step).
  static void Push(FreeBlock*& head, FreeBlock*& tail, FreeBlock* block) {
    if (!head) tail = block;
    block->next = head;
    head = block;
  }

  // Trivially destructible, so it stays readable after the hand-over below
  // has run at thread end.
  struct State {
    FreeBlock* head;
    FreeBlock* tail;
    // The part of the newest chunk not handed out yet; blocks are cut from
    // it one at a time, so that memory is first touched by its span.
    char* rest;
    char* restEnd;
    std::size_t cut;  // blocks in the chunks cut so far
    bool armed;
    bool closed;
  };
  struct Shared {
    std::mutex mutex;
    FreeBlock* head = nullptr;
    FreeBlock* tail = nullptr;
    // The uncut part of a chunk left by an ended thread.
    char* rest = nullptr;
    char* restEnd = nullptr;
  };
  // Hands the thread's stack to the shared one when the thread ends.
  struct HandOver {
    bool armed = false;
    ~HandOver() {
      if (!armed) return;
      State& s = t_state;
      s.closed = true;
      Shared& shared = Common();
      const std::lock_guard<std::mutex> lock(shared.mutex);
      if (s.rest != s.restEnd) {
        // The uncut part goes over whole when the shared one is used up;
        // else it is cut into the stack here.
        if (shared.rest == shared.restEnd) {
          shared.rest = s.rest;
          shared.restEnd = s.restEnd;
        } else {
          for (; s.rest != s.restEnd; s.rest += Size) {
            Push(s.head, s.tail, reinterpret_cast<FreeBlock*>(s.rest));
          }
        }
        s.rest = s.restEnd = nullptr;
      }
      if (!s.head) return;
      if (!shared.head) shared.tail = s.tail;
      s.tail->next = shared.head;
      shared.head = s.head;
      s.head = s.tail = nullptr;
    }
  };

  // Never destroyed: blocks may come back during the program's exit.
  static Shared& Common() {
    static Shared* const shared = new Shared;
    return *shared;
  }

  // The first block a thread takes or keeps: from then on its stack is
  // handed over when the thread ends.
  static void Arm(State& s) {
    s.armed = true;
    t_handOver.armed = true;
    static BlockCacheCount count{&FreeBytes, nullptr};
    static const bool counted = (AddBlockCacheCount(count), true);
    (void)counted;
  }

  // This size's part of BlockCacheFreeBytes.
  static std::size_t FreeBytes() {
    const State& s = t_state;
    const std::size_t bytes = StackBytes(s.head) + static_cast<std::size_t>(s.restEnd - s.rest);
    Shared& shared = Common();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    return bytes + StackBytes(shared.head) + static_cast<std::size_t>(shared.restEnd - shared.rest);
  }
  static std::size_t StackBytes(const FreeBlock* head) {
    std::size_t bytes = 0;
    for (; head; head = head->next) bytes += Size;
    return bytes;
  }

  static void Refill(State& s) {
    if (!s.armed) Arm(s);
    {
      Shared& shared = Common();
      const std::lock_guard<std::mutex> lock(shared.mutex);
      if (shared.head) {
        s.head = shared.head;
        s.tail = shared.tail;
        shared.head = shared.tail = nullptr;
        return;
      }
      if (shared.rest != shared.restEnd) {
        s.rest = shared.rest;
        s.restEnd = shared.restEnd;
        shared.rest = shared.restEnd = nullptr;
        return;
      }
    }
    // Each chunk an eighth of what the thread has cut, from 64 blocks up
    // to 4096: at most a ninth of its blocks (and a few hundred kilobytes)
    // wait uncut, where doubling would leave up to half.
    const std::size_t count = std::clamp(s.cut / 8, kFirstChunk, kLargestChunk);
    s.rest = static_cast<char*>(::operator new(count * Size));
    s.restEnd = s.rest + count * Size;
    s.cut += count;
  }

  static inline thread_local State t_state{};
  static inline thread_local HandOver t_handOver;
};

// Blocks for a family of classes of differing sizes (the class-specific
// operator new and delete of its base): each size, rounded up to 8 bytes,
// has its cache; larger objects take plain memory.
class CSizedBlockCache {
 public:
  static constexpr std::size_t kGrain = 8;
  static constexpr std::size_t kLargest = 512;

  // The size of the blocks an object of that size takes.
  static constexpr std::size_t Rounded(std::size_t size) {
    return size == 0 || size > kLargest ? size : (size + kGrain - 1) / kGrain * kGrain;
  }

  static void* New(std::size_t size) {
    return size == 0 || size > kLargest ? ::operator new(size) : Takers()[(size - 1) / kGrain]();
  }
  static void Delete(void* p, std::size_t size) noexcept {
    if (size == 0 || size > kLargest) {
      ::operator delete(p);
    } else {
      Givers()[(size - 1) / kGrain](p);
    }
  }

 private:
  static constexpr std::size_t kSizes = kLargest / kGrain;
  template <std::size_t... I>
  static constexpr std::array<void* (*)(), kSizes> MakeTakers(std::index_sequence<I...>) {
    return {&CBlockCache<(I + 1) * kGrain>::Take...};
  }
  template <std::size_t... I>
  static constexpr std::array<void (*)(void*) noexcept, kSizes> MakeGivers(std::index_sequence<I...>) {
    return {&CBlockCache<(I + 1) * kGrain>::Give...};
  }
  static const std::array<void* (*)(), kSizes>& Takers() {
    static constexpr auto takers = MakeTakers(std::make_index_sequence<kSizes>());
    return takers;
  }
  static const std::array<void (*)(void*) noexcept, kSizes>& Givers() {
    static constexpr auto givers = MakeGivers(std::make_index_sequence<kSizes>());
    return givers;
  }
};
