// Shared helpers of the pass routines: their messages, a progress run that
// ends itself, the stop test of the long loops, and the memory failure.
#pragma once

#include "core/Types.h"
#include "toolpath/LinkListFailures.h"

class COffsetEngine;

enum : UINT {
  IDS_OFFSET_HELIX_TOO_BIG = 33511,
  IDS_OFFSET_HATCH_FAILED = 33663,
  IDS_OFFSET_NOT_CONVEX = 33720,
  IDS_OFFSET_OPTIMISING = 34017,
  IDS_OFFSET_TOOLPATH = 34041,
};

// Adds the texts of the pass routines to the string table (once).
void RegisterClearMessages();

// Shows a progress run while it lives, unless bShow is false.
class CPassProgress {
 public:
  CPassProgress(bool bShow, int count, UINT textId);
  ~CPassProgress();
  CPassProgress(const CPassProgress&) = delete;
  CPassProgress& operator=(const CPassProgress&) = delete;
  // Inline: the walks step once a span, and mostly show nothing.
  void Step() const {
    if (m_bShow) StepShown();
  }

 private:
  void StepShown() const;

  bool m_bShow;
};

// The user stopped the run (the machine says so, or the cancel flag).
bool StopRequested(const COffsetEngine& engine);

// Memory ran out: the engine's error set and its memory message shown.
void FailForWantOfMemory(COffsetEngine& engine);
