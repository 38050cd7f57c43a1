// The exported calls of the services library. Texts cross this interface in
// buffers the caller supplies with their sizes; a buffer of size n holds n
// characters and a terminating zero, and nothing is written past it.
#pragma once

#include "core/CString.h"
#include "core/Types.h"

#define CV32_EXPORT extern "C" __attribute__((visibility("default")))

// Language (the library's own texts follow the program's language).
// The chosen language id, 65535 when the choice is cancelled.
CV32_EXPORT WORD Cv32_GetLanguageID(void* parent);
CV32_EXPORT BOOL Cv32_SetLanguageID(WORD langId, const char* folder);

// Distributor information; distributor 1 is the only one.
CV32_EXPORT int Cv32_GetOemID();
// For each (size, buffer) pair, in the order product name, contact record,
// support record, product title: as much of the text as fits in size bytes,
// cut between characters, and a zero (size + 1 bytes in all); a pair with
// size 0 or no buffer is skipped. FALSE (nothing written) for
// another distributor.
CV32_EXPORT BOOL Cv32_GetOemStrings(int distributor, int nameSize, char* name, int contactSize, char* contact,
                                    int supportSize, char* support, int titleSize, char* title);
// The post-processor / simulator machine file patterns record and its
// length; 0 for another distributor or no out text.
CV32_EXPORT int Cv32_GetOemPosts(int distributor, CString* out);
CV32_EXPORT int Cv32_GetOemSimulator(int distributor, CString* out);
// As much of the product code as fits in size bytes and a zero; the length
// copied.
CV32_EXPORT int Cv32_GetProductCode(int size, char* buffer);

// Compatibility marks of the suite's programs.
CV32_EXPORT BOOL Cv32_Compatibility_Win10(int unused, BOOL set);
CV32_EXPORT void DeleteRegistryAppCompatFlags(BOOL doIt);
CV32_EXPORT BOOL Cv32_IsWow64(int unused);

// The product code of the suite.
constexpr const char* kCv32ProductCode = "TR-ZE47";
