// Handles for blocks of memory handed across an automation call as a 32-bit
// number (a plug-in's record put into an object's `long` property). The
// sender registers the block and passes the handle; the receiver resolves
// it and gets the block only when the handle is live, was made for the same
// kind of block and the block is at least as large as the receiver reads.
// A stale or invented number resolves to nothing, never to memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/Types.h"

class CHandleTable {
 public:
  // A new handle (never 0, positive) for size bytes at data, tagged with the
  // kind of block; 0 when data is null or the table is full.
  static LONG Add(void* data, size_t size, uint32_t kind = 0);
  // Forgets a handle; false when it was not live.
  static bool Remove(LONG handle);
  // The block of a live handle of that kind holding at least minSize bytes,
  // else null. size (when given) receives the registered size.
  static void* Resolve(LONG handle, uint32_t kind, size_t minSize, size_t* size = nullptr);
  static size_t Count();
};

// Holds a handle for a scope: the record stays reachable while a call runs
// and is forgotten when it returns.
class CScopedHandle {
 public:
  CScopedHandle(void* data, size_t size, uint32_t kind = 0) : m_handle(CHandleTable::Add(data, size, kind)) {}
  ~CScopedHandle() { CHandleTable::Remove(m_handle); }
  CScopedHandle(const CScopedHandle&) = delete;
  CScopedHandle& operator=(const CScopedHandle&) = delete;
  LONG Get() const { return m_handle; }

 private:
  LONG m_handle;
};
