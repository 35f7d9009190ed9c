// Kestrova.exe names in its import table only the DLLs its first window
// needs; data access, sockets, COM, picture codecs, alpha blending, media,
// printing and the common dialogs load on their first use, and work then
// (this test program links the Windows layer the same way).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#define KV_WIDE2(s) L##s
#define KV_WIDE(s) KV_WIDE2(s)

namespace kv::test {
namespace {

std::string Lower(const char* text) {
  std::string s(text);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The DLL names of the import table of the image mapped at base.
std::vector<std::string> ImportedDlls(const BYTE* base) {
  auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  std::vector<std::string> names;
  if (dir.VirtualAddress == 0) return names;
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d)
    names.push_back(Lower(reinterpret_cast<const char*>(base + d->Name)));
  return names;
}

bool Has(const std::vector<std::string>& names, const char* name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(StartupImportsTest, FeatureDllsAreDelayLoadedAndWorkOnFirstUse) {
  std::wstring exe = L"Z:" KV_WIDE(KV_BINARY_DIR) L"/Kestrova.exe";
  std::replace(exe.begin(), exe.end(), L'/', L'\\');
  if (GetFileAttributesW(exe.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "Kestrova.exe not built";
  // Mapped as an image (sections at their addresses), nothing run; the
  // low bits of the handle mark such a mapping.
  HMODULE image = LoadLibraryExW(exe.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(image, nullptr);
  auto* base = reinterpret_cast<const BYTE*>(reinterpret_cast<ULONG_PTR>(image) & ~static_cast<ULONG_PTR>(3));
  const std::vector<std::string> now = ImportedDlls(base);
  for (const char* dll : {"odbc32.dll", "ws2_32.dll", "ole32.dll", "oleaut32.dll", "windowscodecs.dll",
                          "msimg32.dll", "winmm.dll", "winspool.drv", "comdlg32.dll"})
    EXPECT_FALSE(Has(now, dll)) << dll << " is loaded at start";
  // What the first window needs stays an ordinary import.
  for (const char* dll : {"user32.dll", "gdi32.dll", "comctl32.dll"}) EXPECT_TRUE(Has(now, dll)) << dll;
  FreeLibrary(image);

  // The first call loads the DLL and runs: half-transparent white blended
  // over black gives grey.
  HDC screen = GetDC(nullptr);
  HDC src = CreateCompatibleDC(screen), dst = CreateCompatibleDC(screen);
  HBITMAP a = CreateCompatibleBitmap(screen, 4, 4), b = CreateCompatibleBitmap(screen, 4, 4);
  ReleaseDC(nullptr, screen);
  HGDIOBJ oldA = SelectObject(src, a), oldB = SelectObject(dst, b);
  RECT all{0, 0, 4, 4};
  FillRect(src, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FillRect(dst, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
  EXPECT_TRUE(AlphaBlend(dst, 0, 0, 4, 4, src, 0, 0, 4, 4, half));
  COLORREF c = GetPixel(dst, 1, 1);
  EXPECT_NEAR(GetRValue(c), 128, 2);
  EXPECT_NE(GetModuleHandleW(L"msimg32.dll"), nullptr);
  SelectObject(src, oldA);
  SelectObject(dst, oldB);
  DeleteObject(a);
  DeleteObject(b);
  DeleteDC(src);
  DeleteDC(dst);
}

}  // namespace
}  // namespace kv::test
