// The seam through which engine code reaches the user with a message box
// without depending on a GUI library. The GUI layer installs its own
// service; tests install a CHeadlessMessageService, script its answers and
// assert the message ids it recorded.
#pragma once

#include <cstdio>
#include <deque>
#include <vector>

#include "core/CString.h"
#include "core/Types.h"

struct MessageBoxRequest {
  UINT id = 0;           // string-table id of the message; 0 for a literal text
  CString text;          // the text as shown
  UINT style = MB_OK;    // MB_* buttons, icon and default button
  UINT helpContext = 0;  // help topic; the id-only forms pass the id
  CString caption;       // the box's title; empty: the program's name
};

class CMessageService {
 public:
  virtual ~CMessageService() = default;
  // Shows the box and returns the pressed button (IDOK ... IDNO).
  virtual int ShowMessageBox(const MessageBoxRequest& request) = 0;
};

// The process's current service. Before any is installed a headless service
// answers, echoing each text to stderr.
CMessageService& GetMessageService();
// Installs a service (nullptr restores the built-in one) and returns the
// one it replaces. The caller keeps ownership.
CMessageService* SetMessageService(CMessageService* service);

// Shows a request through the current service.
int ShowMessageBox(const MessageBoxRequest& request);

// The framework's message boxes: a literal text, or a string-table message
// by id. helpContext of the id form: (UINT)-1 means the id itself.
int AfxMessageBox(const char* text, UINT style = MB_OK, UINT helpContext = 0);
int AfxMessageBox(UINT id, UINT style = MB_OK, UINT helpContext = static_cast<UINT>(-1));

// The button that Enter presses in a box of this style.
int DefaultButton(UINT style);

// Answers without a user: first from the queued script, then the fixed
// default answer when one is set, else the style's default button.
class CHeadlessMessageService : public CMessageService {
 public:
  int ShowMessageBox(const MessageBoxRequest& request) override;

  void QueueAnswer(int answer) { m_script.push_back(answer); }
  // 0 restores the style's default button.
  void SetDefaultAnswer(int answer) { m_defaultAnswer = answer; }
  // Recording is on unless switched off (the built-in service keeps none).
  void SetRecording(bool on) { m_recording = on; }
  // Writes each text to the stream as well (nullptr: silent).
  void SetEcho(std::FILE* stream) { m_echo = stream; }

  const std::vector<MessageBoxRequest>& Calls() const { return m_calls; }
  std::vector<UINT> Ids() const;
  void Clear() {
    m_calls.clear();
    m_script.clear();
  }

 private:
  std::vector<MessageBoxRequest> m_calls;
  std::deque<int> m_script;
  int m_defaultAnswer = 0;
  bool m_recording = true;
  std::FILE* m_echo = nullptr;
};

// Installs a service for the lifetime of the object and then restores the
// previous one.
class CScopedMessageService {
 public:
  explicit CScopedMessageService(CMessageService& service) : m_previous(SetMessageService(&service)) {}
  ~CScopedMessageService() { SetMessageService(m_previous); }
  CScopedMessageService(const CScopedMessageService&) = delete;
  CScopedMessageService& operator=(const CScopedMessageService&) = delete;

 private:
  CMessageService* m_previous;
};
