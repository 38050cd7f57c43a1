// The fixtures of the exchange tests: a settings store and message boxes of
// the test's own; for the writers also a new drawing, entities added on its
// current layer and line type, and the live entities counted by kind.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "cadentities/CadEntityClasses.h"
#include "caddocument/VelderDoc.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderData.h"
#include "core/MessageService.h"
#include "core/Settings.h"

namespace exchangetest {

// A settings store and message boxes of the test's own.
class SettingsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCadModelClasses();
    RegisterCadEntityClasses();
    m_folder = testing::TempDir() + "cad_exchange_" + testing::UnitTest::GetInstance()->current_test_info()->name();
    SetSettingsFolder(m_folder.c_str());
    CSettingsStore().DeleteKey("Software");
  }
  void TearDown() override {
    CSettingsStore().DeleteKey("Software");
    SetSettingsFolder(nullptr);
  }

  CHeadlessMessageService m_boxes;
  CScopedMessageService m_scope{m_boxes};
  std::string m_folder;
};

// And a new drawing.
class DrawingTest : public SettingsTest {
 protected:
  void SetUp() override {
    SettingsTest::SetUp();
    m_doc.OnNewDocument();
    m_doc.ClearPendingMessage();
  }

  std::string PathOf(const char* name) const { return testing::TempDir() + name; }
  // A new entity that the drawing then owns.
  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto* e = new T(std::forward<Args>(args)...);
    e->SetAttributes(0.0, m_doc.GetCurrentLineType(), m_doc.GetCurrentLayer(), -1);
    m_doc.AddEntity(e);
    return e;
  }
  static std::map<int, int> Kinds(const CVelderDoc& doc) {
    std::map<int, int> kinds;
    for (const CVelderData* e : doc.m_Entities)
      if (e->IsLive()) ++kinds[e->Identify()];
    return kinds;
  }

  CVelderDoc m_doc;
};

}  // namespace exchangetest
