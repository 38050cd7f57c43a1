/*
 * Routes message boxes to one replaceable service and supplies a service that answers without a
 * screen. The AfxMessageBox forms build a request and pass it to the current service, or to a
 * built-in one that prints to stderr when none is set.
 */
#include "core/MessageService.h"

#include <atomic>

#include "core/StringTable.h"

namespace {

// Never deleted, so messages can still be shown while static objects are destroyed. Recording is
// off to keep the list of calls from growing.
CHeadlessMessageService& BuiltInService() {
  static CHeadlessMessageService* service = [] {
    auto* s = new CHeadlessMessageService;
    s->SetRecording(false);
    s->SetEcho(stderr);
    return s;
  }();
  return *service;
}

std::atomic<CMessageService*> g_current{nullptr};

}  // namespace

CMessageService& GetMessageService() {
  CMessageService* s = g_current.load();
  return s ? *s : BuiltInService();
}

// Returns the previous service so the caller can put it back; null selects the built-in one.
// Neither is deleted here.
CMessageService* SetMessageService(CMessageService* service) { return g_current.exchange(service); }

int ShowMessageBox(const MessageBoxRequest& request) { return GetMessageService().ShowMessageBox(request); }

int AfxMessageBox(const char* text, UINT style, UINT helpContext) {
  return ShowMessageBox({0, CString(text), style, helpContext, {}});
}

// A helpContext of -1 means that the message id serves as help context.
int AfxMessageBox(UINT id, UINT style, UINT helpContext) {
  // A missing id shows an empty box, as the framework does.
  return ShowMessageBox({id, LoadResString(id), style, helpContext == static_cast<UINT>(-1) ? id : helpContext, {}});
}

int DefaultButton(UINT style) {
  // By button set, the answer of the first, second and third button; a
  // default past the last button falls back to the first.
  static const int kButtons[][3] = {
      {IDOK, IDOK, IDOK},                   // MB_OK
      {IDOK, IDCANCEL, IDOK},               // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},         // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},              // MB_YESNOCANCEL
      {IDYES, IDNO, IDYES},                 // MB_YESNO
      {IDRETRY, IDCANCEL, IDRETRY},         // MB_RETRYCANCEL
  };
  const UINT type = style & MB_TYPEMASK;
  if (type >= sizeof kButtons / sizeof kButtons[0]) return IDOK;
  // The default button's number lies above the low eight bits: MB_YESNO with the second button as
  // default gives index 1, so IDNO.
  UINT index = (style & MB_DEFMASK) >> 8;
  if (index > 2) index = 0;
  return kButtons[type][index];
}

int CHeadlessMessageService::ShowMessageBox(const MessageBoxRequest& request) {
  if (m_recording) m_calls.push_back(request);
  if (m_echo) std::fprintf(m_echo, "%s\n", request.text.c_str());
  // Scripted answers are used up in order, one per box, before the default answer applies; a
  // default of 0 means the style decides.
  if (!m_script.empty()) {
    const int answer = m_script.front();
    m_script.pop_front();
    return answer;
  }
  return m_defaultAnswer != 0 ? m_defaultAnswer : DefaultButton(request.style);
}

std::vector<UINT> CHeadlessMessageService::Ids() const {
  std::vector<UINT> ids;
  ids.reserve(m_calls.size());
  for (const auto& c : m_calls) ids.push_back(c.id);
  return ids;
}
