// The message boxes of the suite on Qt: the MB_ style's buttons, icon and
// default button, the answer as IDOK … IDNO. Installed by each program at
// start-up in place of the headless service.
#pragma once

#include <vector>

#include "core/MessageService.h"

class QWidget;

// The buttons of a style, as IDOK … IDNO, in the order they are shown.
std::vector<int> MessageBoxButtons(UINT style);

class CQtMessageService : public CMessageService {
 public:
  // Boxes are centred over parent's window (the active window when null).
  explicit CQtMessageService(QWidget* parent = nullptr) : m_parent(parent) {}
  int ShowMessageBox(const MessageBoxRequest& request) override;

 private:
  QWidget* m_parent;
};
