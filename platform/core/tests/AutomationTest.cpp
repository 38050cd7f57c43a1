// Automation objects called through their dispatch interface: dispatch ids
// as table positions, name lookup, methods with by-value and by-reference
// arguments, the three kinds of properties, the errors a refused or failing
// call raises, and reference counting.
#include <gtest/gtest.h>

#include "core/Automation.h"

namespace {

// Counts living CSampleObject instances. The last test expects it to be zero at its start, so
// every test that ran before must have released its objects.
int g_liveObjects = 0;

// The numbers in the comments on its members are row positions in kMap, which the tests pass as
// dispatch ids, so members, comments and rows must be kept in step.
class CSampleObject : public CCmdTarget {
 public:
  CSampleObject() { ++g_liveObjects; }
  ~CSampleObject() override { --g_liveObjects; }

  // 1: plain double, 2: text that counts its writes, 3: short with get/set,
  // 4: a long (a colour)
  double m_x = 0;
  CString m_type;
  int m_typeWrites = 0;
  SHORT m_percent = 100;
  LONG m_color = 0;

  void OnTypeChanged() { ++m_typeWrites; }
  SHORT GetPercent() { return m_percent; }
  void SetPercent(SHORT v) { m_percent = v; }

  // 5
  BOOL Scale(double factor, SHORT times) {
    // A count of zero or less leaves m_x alone. The answer then tells only whether m_x is nonzero.
    for (int i = 0; i < times; ++i) m_x *= factor;
    return m_x != 0;
  }
  // 6: out arguments
  BOOL GetSpan(SHORT* type, double* x, double* y, CString* name) {
    *type = 2;
    *x = 1.5;
    *y = -2.25;
    *name = "Kontur ąę";
    return TRUE;
  }
  // 7
  CString Describe(const char* prefix) { return CString(prefix) + m_type; }
  // 8: raises an error of its own
  void Fail() { AfxThrowOleDispatchException(1401, "No start point"); }
  // 9: an object argument
  double XOf(IDispatch* other) {
    // A null interface, or one with no CSampleObject behind it, ends as a null pointer here and is
    // answered with -1.
    auto* sample = dynamic_cast<CSampleObject*>(CCmdTarget::FromIDispatch(other));
    return sample ? sample->m_x : -1.0;
  }

  DispatchMap GetDispatchMap() const override {
    // The first row has id 1, so new rows belong at the end. Adding one also turns 11, used below
    // as an id past the table, into a valid id.
    static const CDispatchEntry kMap[] = {
        DispProperty<&CSampleObject::m_x>("x", VT_R8),
        DispPropertyNotify<&CSampleObject::m_type, &CSampleObject::OnTypeChanged>("Type", VT_BSTR),
        DispPropertyEx<&CSampleObject::GetPercent, &CSampleObject::SetPercent>("Percent", VT_I2),
        DispProperty<&CSampleObject::m_color>("Color", VT_I4),
        DispMethod<&CSampleObject::Scale>("Scale", VT_BOOL, VTS_R8 VTS_I2),
        DispMethod<&CSampleObject::GetSpan>("GetSpan", VT_BOOL, VTS_PI2 VTS_PR8 VTS_PR8 VTS_PBSTR),
        DispMethod<&CSampleObject::Describe>("Describe", VT_BSTR, VTS_BSTR),
        DispMethod<&CSampleObject::Fail>("Fail", VT_EMPTY, VTS_NONE),
        DispMethod<&CSampleObject::XOf>("XOf", VT_R8, VTS_DISPATCH),
        DispMethod<&CSampleObject::Scale>("Misdeclared", VT_BOOL, VTS_R8),  // 10: one parameter short
    };
    return kMap;
  }
};

// A driver over a new object; the driver owns the object's one reference.
struct Fixture {
  // Must stay declared before driver: members are initialised in order of declaration, and the
  // driver's initialiser uses this pointer.
  CSampleObject* object = new CSampleObject;
  // With false no reference is added; the driver takes over the one the new object starts with, so
  // the count stays at 1.
  COleDispatchDriver driver{object->GetIDispatch(false)};
};

TEST(Automation, DispatchIdsAreTablePositionsAndNamesIgnoreCase) {
  Fixture f;
  const char* names[] = {"x", "Type", "Percent", "Color", "Scale", "GetSpan", "Describe", "Fail", "XOf"};
  for (DISPID expected = 1; const char* name : names) {
    DISPID id = 0;
    EXPECT_EQ(f.object->GetIDOfName(name, id), S_OK) << name;
    // The increment sits in the macro argument, which EXPECT_EQ evaluates once, so expected moves
    // on by one per name.
    EXPECT_EQ(id, expected++) << name;
  }
  DISPID id = 0;
  EXPECT_EQ(f.object->GetIDOfName("GETSPAN", id), S_OK);
  EXPECT_EQ(id, 6);
  EXPECT_EQ(f.object->GetIDOfName("Rotate", id), DISP_E_UNKNOWNNAME);
  // A failed lookup overwrites the 6 left by the lookup before it.
  EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(Automation, MethodsTakeConvertedArgumentsAndAnswerTheDeclaredKind) {
  Fixture f;
  f.driver.SetProperty(1, VT_R8, 2.0);
  BOOL ok = FALSE;
  // An int where a short is declared, an int where a double is.
  f.driver.InvokeHelper(5, DISPATCH_METHOD, VT_BOOL, &ok, VTS_R8 VTS_I2, 3, 2);
  EXPECT_EQ(ok, TRUE);
  // Two rounds by 3 from 2.0: 2 * 3 * 3 = 18.
  EXPECT_EQ(f.object->m_x, 18.0);

  f.driver.SetProperty(2, VT_BSTR, "Drill");
  CString text;
  f.driver.InvokeHelper(7, DISPATCH_METHOD, VT_BSTR, &text, VTS_BSTR, "Cykl: ");
  EXPECT_EQ(text, "Cykl: Drill");
  // An empty text is still an argument.
  f.driver.InvokeHelper(7, DISPATCH_METHOD, VT_BSTR, &text, VTS_BSTR, "");
  EXPECT_EQ(text, "Drill");

  // No result wanted.
  f.driver.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_I2, 0.5, SHORT(1));
  // One round by 0.5 halves the 18 left by the first call.
  EXPECT_EQ(f.object->m_x, 9.0);
}

TEST(Automation, ByReferenceArgumentsReceiveTheMembersOutValues) {
  Fixture f;
  SHORT type = 0;
  double x = 0, y = 0;
  CString name;
  BOOL ok = FALSE;
  // The argument list is variadic, so the compiler does not check it: each pointer must match the
  // kind at its place in the VTS string.
  f.driver.InvokeHelper(6, DISPATCH_METHOD, VT_BOOL, &ok, VTS_PI2 VTS_PR8 VTS_PR8 VTS_PBSTR, &type, &x, &y,
                        &name);
  EXPECT_EQ(ok, TRUE);
  EXPECT_EQ(type, 2);
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, -2.25);
  EXPECT_EQ(name, "Kontur ąę");
}

TEST(Automation, PropertiesPlainNotifyAndGetSet) {
  Fixture f;
  f.driver.SetProperty(1, VT_R8, 12.5);
  double x = 0;
  f.driver.GetProperty(1, VT_R8, &x);
  EXPECT_EQ(x, 12.5);

  // A CString object and a plain literal are both accepted for VT_BSTR, and each put calls
  // OnTypeChanged once, which makes two writes.
  f.driver.SetProperty(2, VT_BSTR, CString("Tap"));
  f.driver.SetProperty(2, VT_BSTR, "Ream");
  EXPECT_EQ(f.object->m_type, "Ream");
  EXPECT_EQ(f.object->m_typeWrites, 2);

  f.driver.SetProperty(3, VT_I2, SHORT(-7));
  SHORT percent = 0;
  f.driver.GetProperty(3, VT_I2, &percent);
  EXPECT_EQ(percent, -7);

  // A colour put as an unsigned long reaches a long property unchanged.
  f.driver.SetProperty(4, VT_UI4, 0xFF8080u);
  // 0xFF8080 is 255 * 65536 + 128 * 256 + 128 = 16744576, which fits a signed long without
  // changing sign.
  EXPECT_EQ(f.object->m_color, 16744576);
}

TEST(Automation, ObjectArgumentsReachTheObjectBehindTheInterface) {
  Fixture f;
  // The test keeps this object's first reference and only lends the interface to the call, so the
  // Release at the end is what deletes it.
  CSampleObject* other = new CSampleObject;
  other->m_x = 4.0;
  double x = 0;
  f.driver.InvokeHelper(9, DISPATCH_METHOD, VT_R8, &x, VTS_DISPATCH, other->GetIDispatch(false));
  EXPECT_EQ(x, 4.0);
  f.driver.InvokeHelper(9, DISPATCH_METHOD, VT_R8, &x, VTS_DISPATCH, nullptr);
  EXPECT_EQ(x, -1.0);
  other->Release();
}

TEST(Automation, RefusedCallsRaiseTheAutomationErrorAndChangeNothing) {
  // The calls are plain function pointers, so the lambdas in the table cannot capture anything and
  // get the driver as a parameter.
  struct Case {
    const char* what;
    void (*call)(COleDispatchDriver&);
    SCODE expected;
  };
  const Case cases[] = {
      {"id 0", [](COleDispatchDriver& d) { d.InvokeHelper(0, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); },
       DISP_E_MEMBERNOTFOUND},
      {"id past the table",
       [](COleDispatchDriver& d) { d.InvokeHelper(11, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE); },
       DISP_E_MEMBERNOTFOUND},
      {"put on a method", [](COleDispatchDriver& d) { d.SetProperty(5, VT_R8, 1.0); }, DISP_E_MEMBERNOTFOUND},
      {"too few arguments",
       [](COleDispatchDriver& d) { d.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8, 2.0); },
       DISP_E_BADPARAMCOUNT},
      {"arguments disagree with the description",
       [](COleDispatchDriver& d) { d.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_I2, 2.0); },
       DISP_E_BADPARAMCOUNT},
      {"text that is no number",
       [](COleDispatchDriver& d) {
         // The number must span the whole text; 12 is not taken from the front of "12mm".
         d.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_BSTR VTS_I2, "12mm", SHORT(1));
       },
       DISP_E_TYPEMISMATCH},
      {"object for a double",
       [](COleDispatchDriver& d) { d.SetProperty(1, VT_DISPATCH, d.m_lpDispatch); }, DISP_E_TYPEMISMATCH},
      {"short out of range",
       [](COleDispatchDriver& d) { d.InvokeHelper(5, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8 VTS_I4, 1.0, 70000); },
       DISP_E_OVERFLOW},
      {"value where a reference is declared",
       [](COleDispatchDriver& d) {
         // The other three arguments are valid references, so the refusal can come only from the
         // short passed by value.
         double x = 0, y = 0;
         CString n;
         d.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_I2 VTS_PR8 VTS_PR8 VTS_PBSTR, SHORT(1), &x, &y, &n);
       },
       DISP_E_TYPEMISMATCH},
      {"reference of another kind",
       [](COleDispatchDriver& d) {
         // t is a double where the row declares a reference to a short. References are not
         // converted as values are.
         double t = 0, x = 0, y = 0;
         CString n;
         d.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PR8 VTS_PR8 VTS_PR8 VTS_PBSTR, &t, &x, &y, &n);
       },
       DISP_E_TYPEMISMATCH},
      {"null reference",
       [](COleDispatchDriver& d) {
         // The cast gives the null pointer its SHORT* type in the variadic list. The other
         // references are valid, so E_POINTER is due to this one alone.
         double x = 0, y = 0;
         CString n;
         d.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_PI2 VTS_PR8 VTS_PR8 VTS_PBSTR,
                        static_cast<SHORT*>(nullptr), &x, &y, &n);
       },
       E_POINTER},
      {"a row that declares fewer parameters than its member takes",
       [](COleDispatchDriver& d) { d.InvokeHelper(10, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_R8, 2.0); },
       DISP_E_BADPARAMCOUNT},
      {"text result read as a number",
       [](COleDispatchDriver& d) {
         // The member answers "x", since m_type is still empty, and that text cannot be turned
         // into the double asked for.
         double r = 0;
         d.InvokeHelper(7, DISPATCH_METHOD, VT_R8, &r, VTS_BSTR, "x");
       },
       DISP_E_TYPEMISMATCH},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps one case from affecting the next.
    Fixture f;
    // A nonzero start makes an unwanted Scale visible: a factor of 2.0 applied once would leave 6.
    f.object->m_x = 3.0;
    try {
      c.call(f.driver);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const COleException& e) {
      EXPECT_EQ(e.m_sc, c.expected) << c.what;
      EXPECT_FALSE(e.GetErrorMessage().IsEmpty()) << c.what;
    }
    EXPECT_EQ(f.object->m_x, 3.0) << c.what;
  }
}

TEST(Automation, AnErrorRaisedByAMemberReachesTheCallerWithItsCodeAndText) {
  Fixture f;
  try {
    f.driver.InvokeHelper(8, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    ADD_FAILURE() << "no error";
  } catch (const COleDispatchException& e) {
    // The code and text given to AfxThrowOleDispatchException come through unchanged, in the
    // derived exception type that carries the code.
    EXPECT_EQ(e.m_wCode, 1401);
    EXPECT_EQ(e.GetErrorMessage(), "No start point");
  }
  // A driver without an object refuses instead of calling through null.
  COleDispatchDriver empty;
  EXPECT_THROW(empty.InvokeHelper(1, DISPATCH_PROPERTYGET, VT_EMPTY, nullptr, VTS_NONE), COleException);
}

TEST(Automation, TheLastReleaseDeletesTheObject) {
  ASSERT_EQ(g_liveObjects, 0);
  {
    Fixture f;
    EXPECT_EQ(f.object->GetRefCount(), 1u);
    {
      COleVariant held(f.object->GetIDispatch(false));
      COleVariant copy = held;
      // The driver's reference plus one for each variant makes three; copying a variant adds a
      // reference to the same object and does not clone it.
      EXPECT_EQ(f.object->GetRefCount(), 3u);
    }
    EXPECT_EQ(f.object->GetRefCount(), 1u);
    // Detaching hands the driver's reference to kept without releasing it, so the object stays
    // alive with a count of 1.
    IDispatch* kept = f.driver.DetachDispatch();
    f.driver.AttachDispatch(kept, false);  // borrowed: the driver will not release it
    f.driver.ReleaseDispatch();
    // Releasing a borrowed interface only lets go of it, so the object is still there.
    EXPECT_EQ(g_liveObjects, 1);
    // Gives up the last reference and deletes the object, so f.object must not be used after this.
    // The driver is already empty and will not release it a second time when f ends.
    kept->Release();
  }
  EXPECT_EQ(g_liveObjects, 0);
}

}  // namespace
