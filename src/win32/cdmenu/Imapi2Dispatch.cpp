/*
 * Wraps VARIANT values and IDispatch calls by name. Var owns its VARIANT and clears it on
 * destruction or move-assignment, and moving leaves the source empty. Invoke looks up a name's
 * DISPID and calls it, and Get and Put build on it. Conversions to int, bool and text return zero
 * or empty values rather than failing.
 */
#include "win32/cdmenu/Imapi2Dispatch.h"

#include <oleauto.h>

#include <iterator>

#include "win32/Win32Platform.h"

namespace kv::cdmenu::win {

// The old value is released first; the source is then reset so that its destructor releases
// nothing.
Var& Var::operator=(Var&& other) noexcept {
  if (this != &other) {
    VariantClear(&v);
    v = other.v;
    VariantInit(&other.v);
  }
  return *this;
}

Var Var::Text(StringView text) {
  Var out;
  out.v.vt = VT_BSTR;
  out.v.bstrVal = SysAllocString(W(text).c_str());
  return out;
}

Var Var::Long(int32_t value) {
  Var out;
  out.v.vt = VT_I4;
  out.v.lVal = value;
  return out;
}

Var Var::Bool(bool value) {
  Var out;
  out.v.vt = VT_BOOL;
  out.v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return out;
}

Var Var::Object(IUnknown* object) {
  Var out;
  if (!object) return out;
  IDispatch* dispatch = nullptr;
  // A successful QueryInterface adds a reference itself, so the AddRef below is needed only for
  // the plain IUnknown case; either way the Var holds one reference.
  if (SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)))) {
    out.v.vt = VT_DISPATCH;
    out.v.pdispVal = dispatch;
  } else {
    object->AddRef();
    out.v.vt = VT_UNKNOWN;
    out.v.punkVal = object;
  }
  return out;
}

int64_t Var::AsInt() const {
  VARIANT copy;
  VariantInit(&copy);
  int64_t value = 0;
  // Converting into a separate VARIANT leaves v untouched; strings and other types that convert
  // become 64-bit integers, and failure gives 0.
  if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_I8))) value = copy.llVal;
  VariantClear(&copy);
  return value;
}

bool Var::AsBool() const { return AsInt() != 0; }

String Var::AsText() const {
  VARIANT copy;
  VariantInit(&copy);
  String text;
  if (SUCCEEDED(VariantChangeType(&copy, const_cast<VARIANT*>(&v), 0, VT_BSTR)) && copy.bstrVal) text = FromW(copy.bstrVal);
  VariantClear(&copy);
  return text;
}

std::vector<Var> Var::AsArray() const {
  std::vector<Var> items;
  // Only a one-dimensional array is read; anything else gives an empty list. If the bounds cannot
  // be read, low 0 and high -1 make the loop run zero times.
  if (!(v.vt & VT_ARRAY) || !v.parray || SafeArrayGetDim(v.parray) != 1) return items;
  LONG low = 0, high = -1;
  SafeArrayGetLBound(v.parray, 1, &low);
  SafeArrayGetUBound(v.parray, 1, &high);
  // Element types other than variant, 32-bit integers and strings still add an empty Var, so the
  // list keeps one entry per element at the same positions.
  const VARTYPE type = static_cast<VARTYPE>(v.vt & VT_TYPEMASK);
  for (LONG i = low; i <= high; ++i) {
    Var item;
    if (type == VT_VARIANT) {
      SafeArrayGetElement(v.parray, &i, &item.v);
    } else if (type == VT_I4 || type == VT_UI4 || type == VT_INT || type == VT_UINT) {
      item.v.vt = VT_I4;
      SafeArrayGetElement(v.parray, &i, &item.v.lVal);
    } else if (type == VT_BSTR) {
      item.v.vt = VT_BSTR;
      SafeArrayGetElement(v.parray, &i, &item.v.bstrVal);
    }
    items.push_back(std::move(item));
  }
  return items;
}

Var CreateByProgId(const wchar_t* progId) {
  Var out;
  CLSID clsid;
  if (FAILED(CLSIDFromProgID(progId, &clsid))) return out;
  IDispatch* object = nullptr;
  // On failure out is still VT_EMPTY, so Dispatch() answers null.
  if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IDispatch, reinterpret_cast<void**>(&object))))
    return out;
  out.v.vt = VT_DISPATCH;
  out.v.pdispVal = object;
  return out;
}

HRESULT Invoke(IDispatch* object, const wchar_t* name, WORD flags, std::initializer_list<const Var*> args,
               Var* result) {
  if (!object) return E_POINTER;
  DISPID id = 0;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
  if (FAILED(hr)) return hr;
  // Invoke takes the arguments last to first.
  std::vector<VARIANT> reversed;
  // The copies are shallow: the VARIANTs stay owned by the caller's Vars, which outlive the call.
  for (auto it = std::rbegin(args); it != std::rend(args); ++it) reversed.push_back((*it)->v);
  // A property put needs its value as the single named argument DISPID_PROPERTYPUT, or the call is
  // rejected.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  if (flags & DISPATCH_PROPERTYPUT) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  // Without a result, the returned value lands in ignored and is released when it goes out of
  // scope.
  Var ignored;
  return object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result ? &result->v : &ignored.v, nullptr,
                        nullptr);
}

}  // namespace kv::cdmenu::win
