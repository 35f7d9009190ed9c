/*
 * Wraps the registry calls behind the platform's registry services. Each function maps a RegRoot
 * to its predefined handle and opens the sub-key through the scoped Key for that one call, which
 * closes it on return. Failure is reported as false rather than as an error code. An empty sub-key
 * path is refused, so no call acts on a predefined root itself. Values are read and written as
 * RegData, which carries text, a 32-bit number or raw bytes.
 */
#include <windows.h>

#include <vector>

#include "win32/Win32Platform.h"
#include "win32/Win32Services.h"

namespace kv {
namespace {

// An unlisted root gives nullptr, so the open or create that follows fails.
HKEY RootKey(RegRoot root) {
  switch (root) {
    case RegRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
    case RegRoot::CurrentUser: return HKEY_CURRENT_USER;
    case RegRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
    case RegRoot::Users: return HKEY_USERS;
    case RegRoot::CurrentConfig: return HKEY_CURRENT_CONFIG;
    case RegRoot::PerformanceData: return HKEY_PERFORMANCE_DATA;
    case RegRoot::DynData: return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x80000006));
  }
  return nullptr;
}

// An open key that closes itself.
class Key {
 public:
  // h_ stays null when the open fails, so get() serves as the success test in every caller.
  Key(RegRoot root, StringView sub, REGSAM access) {
    if (sub.empty()) return;  // never the root itself
    if (RegOpenKeyExW(RootKey(root), W(sub).c_str(), 0, access, &h_) != ERROR_SUCCESS) h_ = nullptr;
  }
  ~Key() {
    if (h_) RegCloseKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  HKEY get() const { return h_; }

 private:
  HKEY h_ = nullptr;
};

}  // namespace

bool Win32CreateKey(RegRoot root, StringView sub) {
  if (sub.empty()) return false;
  HKEY h = nullptr;
  if (RegCreateKeyExW(RootKey(root), W(sub).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr) != ERROR_SUCCESS)
    return false;
  RegCloseKey(h);
  return true;
}

bool Win32DeleteKey(RegRoot root, StringView sub) {
  if (sub.empty()) return false;
  std::wstring key = W(sub);
  RegDeleteTreeW(RootKey(root), key.c_str());  // the sub-keys and values (and, by most systems, the key)
  // Deletes the key itself in case the tree deletion left it behind. Success is judged by the key
  // being gone, not by the result of either call.
  RegDeleteKeyW(RootKey(root), key.c_str());
  return !Win32KeyExists(root, sub);
}

bool Win32KeyExists(RegRoot root, StringView sub) { return Key(root, sub, KEY_READ).get() != nullptr; }

bool Win32ValueExists(RegRoot root, StringView sub, StringView name) {
  Key k(root, sub, KEY_READ);
  return k.get() && RegQueryValueExW(k.get(), W(name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool Win32ReadData(RegRoot root, StringView sub, StringView name, RegData& data) {
  Key k(root, sub, KEY_READ);
  if (!k.get()) return false;
  std::wstring n = W(name);
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(k.get(), n.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  // Values larger than 16 MiB are refused before anything is allocated.
  if (size > 16 * 1024 * 1024) return false;
  // One extra zeroed wide character past the data, so text stored without a terminator still ends
  // in a null.
  std::vector<BYTE> bytes(size + sizeof(wchar_t), 0);
  // The second query updates size to the bytes actually returned, and that size governs every
  // conversion below.
  if (RegQueryValueExW(k.get(), n.c_str(), nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) return false;
  switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
      data.kind = RegData::Text;
      // Trailing nulls are trimmed so FromW sees only the text. For example, size 6 gives 3 wide
      // characters, and "ab\0" becomes "ab".
      std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()), size / sizeof(wchar_t));
      while (!text.empty() && text.back() == L'\0') text.pop_back();
      data.text = FromW(text.c_str());
      return true;
    }
    case REG_DWORD:
      // A DWORD value of any other length is treated as unreadable.
      if (size != 4) return false;
      data.kind = RegData::DWord;
      data.dword = *reinterpret_cast<const DWORD*>(bytes.data());
      return true;
    case REG_BINARY:
      data.kind = RegData::Binary;
      data.bytes.assign(bytes.begin(), bytes.begin() + size);
      return true;
    // Every other type, such as multi-strings or 64-bit numbers, is left unread.
    default:
      return false;
  }
}

bool Win32WriteData(RegRoot root, StringView sub, StringView name, const RegData& data) {
  Key k(root, sub, KEY_WRITE);
  if (!k.get()) return false;
  std::wstring n = W(name);
  switch (data.kind) {
    case RegData::Text: {
      std::wstring v = W(data.text);
      // Text is always written as REG_SZ, with its terminator counted in the byte size: 3
      // characters write (3 + 1) * 2 = 8 bytes.
      return RegSetValueExW(k.get(), n.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                            static_cast<DWORD>((v.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }
    case RegData::DWord: {
      DWORD v = data.dword;
      return RegSetValueExW(k.get(), n.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4) == ERROR_SUCCESS;
    }
    case RegData::Binary:
      return RegSetValueExW(k.get(), n.c_str(), 0, REG_BINARY, data.bytes.data(),
                            static_cast<DWORD>(data.bytes.size())) == ERROR_SUCCESS;
    default:
      return false;
  }
}

bool Win32DeleteKeyValue(RegRoot root, StringView sub, StringView name) {
  Key k(root, sub, KEY_WRITE);
  return k.get() && RegDeleteValueW(k.get(), W(name).c_str()) == ERROR_SUCCESS;
}

}  // namespace kv
