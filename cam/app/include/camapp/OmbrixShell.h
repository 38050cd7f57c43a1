// What the CAM program asks of the desktop while it reads its settings or
// starts other programs: the screen's work area, the system colours and
// the wait cursor. The program installs its window layer's shell; without
// one the headless shell answers with fixed values and records the calls.
#pragma once

#include <vector>

#include "core/CString.h"
#include "core/Types.h"

class COmbrixShell {
 public:
  // The system colour indexes the settings ask for.
  static constexpr int kButtonFace = 15;
  static constexpr int kButtonText = 18;
  static constexpr int kLightEdge = 20;

  virtual ~COmbrixShell() = default;
  // The bottom pixel row of the primary screen's work area.
  virtual int GetWorkAreaBottom() = 0;
  virtual COLORREF GetSysColor(int index) = 0;
  virtual void BeginWaitCursor() = 0;
  virtual void EndWaitCursor() = 0;
};

// Installs a shell (nullptr: the headless one) and returns the one before.
COmbrixShell* SetOmbrixShell(COmbrixShell* shell);
COmbrixShell& GetOmbrixShell();

// A 1024 x 768 screen, the usual light-grey button colours; every call is
// kept in Calls() as its name.
class CHeadlessOmbrixShell : public COmbrixShell {
 public:
  int GetWorkAreaBottom() override;
  COLORREF GetSysColor(int index) override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;

  int m_workAreaBottom = 768;
  COLORREF m_buttonFace = 0xF0F0F0;
  COLORREF m_buttonText = 0x000000;
  COLORREF m_lightEdge = 0xFFFFFF;
  std::vector<CString> m_calls;
};

// Shows the wait cursor for the lifetime of the object.
class CWaitCursorScope {
 public:
  CWaitCursorScope() { GetOmbrixShell().BeginWaitCursor(); }
  ~CWaitCursorScope() { GetOmbrixShell().EndWaitCursor(); }
  CWaitCursorScope(const CWaitCursorScope&) = delete;
  CWaitCursorScope& operator=(const CWaitCursorScope&) = delete;
};
