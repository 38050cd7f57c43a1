// The suite services library Corvane32: its application object and its own
// message texts.
#pragma once

#include "core/StringTable.h"
#include "core/Types.h"

// Message ids of the library's own string table.
enum : UINT {
  IDS_CV32_CLIPBOARD_BUSY = 33200,
};

class CCorvane32App {
 public:
  // The library's one application object.
  static CCorvane32App& Get();

  // Registers the library's automation classes with this process, so that
  // clients can create them by ProgID or class id. A program calls it once
  // at start-up, after loading the library.
  BOOL InitInstance();

  // Writes the library's classes into the current user's settings store,
  // served in-process by the library file at modulePath (empty: the path
  // this library was loaded from). The self-registration of the library.
  BOOL RegisterServer(const char* modulePath = nullptr);

  // The library's string table.
  CStringTable& Strings();

 private:
  CCorvane32App();
  CStringTable m_strings;
};
