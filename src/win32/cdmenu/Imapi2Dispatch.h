// Late-bound calls into the system's disc burning service: its objects are
// made by ProgID and reached through IDispatch by name (the compiler's
// headers do not declare its interfaces). One owning VARIANT type holds
// every value, objects included.
#pragma once
#include <windows.h>
#include <oaidl.h>

#include <initializer_list>
#include <vector>

#include "base/Strings.h"

namespace kv::cdmenu::win {

class Var {
 public:
  Var() { VariantInit(&v); }
  Var(const Var&) = delete;
  Var& operator=(const Var&) = delete;
  Var(Var&& other) noexcept : v(other.v) { VariantInit(&other.v); }
  Var& operator=(Var&& other) noexcept;
  ~Var() { VariantClear(&v); }

  static Var Text(StringView text);
  static Var Long(int32_t value);
  static Var Bool(bool value);
  static Var Object(IUnknown* object);  // held (AddRef); VT_UNKNOWN unless it is a dispatch

  IDispatch* Dispatch() const { return v.vt == VT_DISPATCH ? v.pdispVal : nullptr; }
  bool Empty() const { return v.vt == VT_EMPTY; }
  // The value converted: 0 / false / "" when it does not convert.
  int64_t AsInt() const;
  bool AsBool() const;
  String AsText() const;
  // A one-dimensional array of variants (or of integers) as its elements.
  std::vector<Var> AsArray() const;

  VARIANT v;
};

// A new object of the given ProgID; an empty Var when there is none.
Var CreateByProgId(const wchar_t* progId);

// IDispatch::Invoke by name with the arguments in their written order.
// flags: DISPATCH_METHOD, DISPATCH_PROPERTYGET or DISPATCH_PROPERTYPUT.
HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::initializer_list<const Var*> args,
               Var* result);

inline Var Get(IDispatch* object, const wchar_t* name) {
  Var out;
  Invoke(object, name, DISPATCH_PROPERTYGET, {}, &out);
  return out;
}
inline bool Put(IDispatch* object, const wchar_t* name, const Var& value) {
  return SUCCEEDED(Invoke(object, name, DISPATCH_PROPERTYPUT, {&value}, nullptr));
}

}  // namespace kv::cdmenu::win
