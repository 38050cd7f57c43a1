// Fixtures of the drawing dialogs' tests: a new drawing with message boxes
// of the test's own, and a headless dialog made from its template.
#pragma once

#include <gtest/gtest.h>

#include "cadforms/VelderDialogs.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/UnitState.h"
#include "core/MessageService.h"

namespace formstest {

class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() {
    m_messages.SetEcho(nullptr);
    m_doc.OnNewDocument();
    SetUnitSettings(1.0, 0, 3, "mm", 2, "Deg", 0, "");
  }
  // A headless dialog of the template.
  static CFormState Form(UINT id) { return CFormState(velder::VelderDialogTemplate(id)); }
  std::vector<UINT> Ids() const { return m_messages.Ids(); }

  CHeadlessMessageService m_messages;
  CScopedMessageService m_scope{m_messages};
  CVelderDoc m_doc;
};

}  // namespace formstest
