// Calling the program's automation objects by dispatch id only, as plug-ins
// do, and comparing the variants they answer.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "core/Automation.h"
#include "core/MessageService.h"

namespace oletest {

inline COleVariant Get(CCmdTarget& object, DISPID id) {
  COleVariant result;
  EXPECT_EQ(object.Invoke(id, DISPATCH_PROPERTYGET, {}, &result, nullptr), S_OK) << "get " << id;
  return result;
}

inline void Put(CCmdTarget& object, DISPID id, const COleVariant& value) {
  std::vector<COleVariant> args{value};
  EXPECT_EQ(object.Invoke(id, DISPATCH_PROPERTYPUT, args, nullptr, nullptr), S_OK) << "put " << id;
}

inline COleVariant Call(CCmdTarget& object, DISPID id, std::vector<COleVariant> args = {}) {
  COleVariant result;
  EXPECT_EQ(object.Invoke(id, DISPATCH_METHOD, args, &result, nullptr), S_OK) << "call " << id;
  return result;
}

// The kind and value as text: "R8 0.75", "BOOL 1", "BSTR clw".
inline std::string Describe(const COleVariant& v) {
  switch (v.GetType()) {
    case VT_R8:
      return "R8 " + std::to_string(v.GetDouble());
    case VT_I2:
      return "I2 " + std::to_string(v.GetShort());
    case VT_I4:
      return "I4 " + std::to_string(v.GetLong());
    case VT_BOOL:
      return std::string("BOOL ") + (v.GetBool() ? "1" : "0");
    case VT_BSTR:
      return "BSTR " + std::string(v.GetStringRef().GetString());
    default:
      return "type " + std::to_string(v.GetType());
  }
}

inline COleVariant Bool(bool b) { return COleVariant(static_cast<LONG>(b ? 1 : 0), VT_BOOL); }
inline COleVariant Short(int v) { return COleVariant(static_cast<SHORT>(v)); }

// Message boxes answered without a user and recorded.
class MessageFixture : public ::testing::Test {
 protected:
  MessageFixture() : scope(messages) {}
  std::vector<CString> Texts() const {
    std::vector<CString> out;
    for (const MessageBoxRequest& r : messages.Calls()) out.push_back(r.text);
    return out;
  }
  CHeadlessMessageService messages;
  CScopedMessageService scope;
};

}  // namespace oletest
