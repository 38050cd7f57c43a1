// Dispatch rows that keep a fixed id, and variables of any kind passed by
// reference for a member's out arguments.
#include <gtest/gtest.h>

#include "core/Automation.h"

namespace {

class CFixedIdObject : public CCmdTarget {
 public:
  LONG Count() { return 7; }
  CString Item(LONG index) { return CString::Formatted("item %d", static_cast<int>(index)); }
  double Twice(double x) { return 2 * x; }
  BOOL Next(LONG* kind, double* x, CString* name) {
    *kind += 1;
    *x = 2.5;
    *name = "Kontur ą";
    return TRUE;
  }
  void Broken(double* x) { *x = 1; AfxThrowOleDispatchException(1, "broken"); }
  DispatchMap GetDispatchMap() const override {
    static const CDispatchEntry kMap[] = {
        DispId(0, DispMethod<&CFixedIdObject::Item>("Item", VT_BSTR, VTS_I4)),            // id 0
        DispMethod<&CFixedIdObject::Twice>("Twice", VT_R8, VTS_R8),                      // position 2
        DispId(-517, DispMethod<&CFixedIdObject::Count>("Count", VT_I4, VTS_NONE)),      // id -517
        DispMethod<&CFixedIdObject::Next>("Next", VT_BOOL, VTS_PI4 VTS_PR8 VTS_PBSTR),   // position 4
        DispMethod<&CFixedIdObject::Broken>("Broken", VT_EMPTY, VTS_PR8),                // position 5
    };
    return kMap;
  }
};

TEST(AutomationFixedIds, FixedRowsAnswerTheirIdAndOthersTheirPosition) {
  CFixedIdObject object;
  DISPID id = 99;
  ASSERT_EQ(object.GetIDOfName("item", id), S_OK);
  EXPECT_EQ(id, 0);
  ASSERT_EQ(object.GetIDOfName("COUNT", id), S_OK);
  EXPECT_EQ(id, -517);
  ASSERT_EQ(object.GetIDOfName("Twice", id), S_OK);
  EXPECT_EQ(id, 2);

  COleDispatchDriver d(&object, false);
  CString text;
  d.InvokeHelper(0, DISPATCH_PROPERTYGET, VT_BSTR, &text, VTS_I4, 3);
  EXPECT_EQ(text, "item 3");
  LONG count = 0;
  d.GetProperty(-517, VT_I4, &count);
  EXPECT_EQ(count, 7);
  double r = 0;
  d.InvokeHelper(2, DISPATCH_METHOD, VT_R8, &r, VTS_R8, 1.25);
  EXPECT_EQ(r, 2.5);
  // The positions of fixed rows are not ids.
  std::vector<COleVariant> none;
  COleVariant result;
  EXPECT_EQ(object.Invoke(1, DISPATCH_METHOD, none, &result, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(object.Invoke(3, DISPATCH_METHOD, none, &result, nullptr), DISP_E_MEMBERNOTFOUND);
}

TEST(AutomationFixedIds, VariantReferencesTakeOutValuesBack) {
  CFixedIdObject object;
  COleVariant kind(LONG(4)), x, name(12.0);
  std::vector<COleVariant> args = {COleVariant::ByRef(&kind), COleVariant::ByRef(&x), COleVariant::ByRef(&name)};
  COleVariant result;
  ASSERT_EQ(object.Invoke(4, DISPATCH_METHOD, args, &result, nullptr), S_OK);
  EXPECT_EQ(kind.GetType(), VT_I4);
  EXPECT_EQ(kind.GetLong(), 5);  // read the caller's value first
  EXPECT_EQ(x.GetType(), VT_R8);
  EXPECT_EQ(x.GetDouble(), 2.5);
  EXPECT_EQ(name.GetStringRef(), "Kontur ą");
  // The arguments refer to the caller's variables again, not to the room
  // their values were converted in.
  EXPECT_EQ(args[0].GetVariantRef(), &kind);
  EXPECT_EQ(args[1].GetVariantRef(), &x);
  EXPECT_EQ(args[2].GetVariantRef(), &name);

  // By value, a variant reference reads the variable.
  COleVariant half("0.5");
  std::vector<COleVariant> one = {COleVariant::ByRef(&half)};
  ASSERT_EQ(object.Invoke(2, DISPATCH_METHOD, one, &result, nullptr), S_OK);
  EXPECT_EQ(result.GetDouble(), 1.0);

  // A variable that does not convert is refused, and a failed member writes nothing back.
  COleVariant word("abc");
  std::vector<COleVariant> bad = {COleVariant::ByRef(&kind), COleVariant::ByRef(&word), COleVariant::ByRef(&name)};
  EXPECT_EQ(object.Invoke(4, DISPATCH_METHOD, bad, &result, nullptr), DISP_E_TYPEMISMATCH);
  COleVariant keep(LONG(9));
  std::vector<COleVariant> failing = {COleVariant::ByRef(&keep)};
  EXPECT_EQ(object.Invoke(5, DISPATCH_METHOD, failing, &result, nullptr), DISP_E_EXCEPTION);
  EXPECT_EQ(keep.GetType(), VT_I4);
  EXPECT_EQ(keep.GetLong(), 9);
  EXPECT_EQ(failing[0].GetVariantRef(), &keep);
}

}  // namespace
