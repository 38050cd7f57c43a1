// Fixtures of the document tests: a settings store and message boxes of
// the test's own, a stand-in entity of any type code, and an observer that
// records what the document tells its views.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "caddocument/VelderDoc.h"
#include "cadmodel/CadModelClasses.h"
#include "cadmodel/VelderData.h"
#include "core/MessageService.h"
#include "core/Settings.h"

namespace doctest {

// An entity with a type code, a span length and an extent of its own.
class FakeEntity : public CVelderData {
 public:
  explicit FakeEntity(int type, double length = 10.0)
      : CVelderData(nullptr, nullptr, -1, velder::kStateLive), m_type(type), m_length(length) {}

  int Identify() const override { return m_type; }
  double SpanLength() const override { return m_length; }
  C3dRect GetExtent() const override { return C3dRect(C3dPoint(0, 0, 0), C3dPoint(m_length, 1, 0)); }
  void SetAttributes(double, CLineType*, CVelderLayer* layer, int colour) override {
    SetLayer(layer);
    SetColour(colour);
  }
  void Draw(C3dView*, const CAffine*, int, int, int) const override {}
  C3dRect BoxSpan() const override { return GetExtent(); }
  void GetAttributes(double& width, CLineType*& lineType, CVelderLayer*& layer, int& colour) const override {
    width = 0.0;
    lineType = nullptr;
    layer = GetLayer();
    colour = GetColour();
  }
  double GetWidth() const override { return 0.0; }
  int NearPoint(double&, const C3dPoint&, C3dPoint&) const override { return 0; }
  int PointNear(const C3dPoint&, double*) const override { return 0; }
  int SelectByDistance(const C3dPoint&, double) override { return 0; }
  C3dPoint GetEndPoint() const override { return C3dPoint(m_length, 0, 0); }
  C3dPoint GetStartPoint() const override { return C3dPoint(0, 0, 0); }
  int SelectByFence(CClipPolygon*, int) override { return 0; }
  int SelectByWindow(C3dRect*, int) override { return 0; }
  void Stretch(const C3dPoint&, int) override {}
  void Transform(const CAffine*) override {}
  void SetZLevel(double) override {}
  void ExportAscii(CStdioFile&, int) const override {}
  void ExportXML(XML*, XMLElement*, const C3dPoint&, int) const override {}

 private:
  int m_type;
  double m_length;
};

struct Told {
  int hint;
  const CObject* object;
  bool operator==(const Told&) const = default;
};

struct Message {
  UINT message;
  uintptr_t wParam;
  intptr_t lParam;
};

class RecordingObserver : public IVelderDocObserver {
 public:
  void OnDocumentUpdate(CVelderDoc*, int hint, CObject* object) override { updates.push_back({hint, object}); }
  void OnDocumentMessage(CVelderDoc*, UINT message, uintptr_t wParam, intptr_t lParam) override {
    messages.push_back({message, wParam, lParam});
  }
  std::vector<Told> updates;
  std::vector<Message> messages;
};

// A settings folder of the test's own and recorded message boxes.
class DocTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterCadModelClasses();
    m_folder = testing::TempDir() + "cad_document_" +
               testing::UnitTest::GetInstance()->current_test_info()->name();
    SetSettingsFolder(m_folder.c_str());
    CSettingsStore().DeleteKey("Software");
  }
  void TearDown() override {
    CSettingsStore().DeleteKey("Software");
    SetSettingsFolder(nullptr);
  }

  // Adds an entity the document then owns.
  FakeEntity* Add(CVelderDoc& doc, int type, double length = 10.0) {
    auto* e = new FakeEntity(type, length);
    doc.AddEntity(e);
    return e;
  }

  CHeadlessMessageService m_boxes;
  CScopedMessageService m_scope{m_boxes};
  std::string m_folder;
};

}  // namespace doctest
