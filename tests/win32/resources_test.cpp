// What Windows reads from noughtcross.exe (beside this test program) before
// running any of it: the manifest and the version information. Wine treats
// every program as aware of each monitor's DPI whatever its manifest says,
// so the manifest itself is checked here.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

class ExeResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    std::wstring exe(path, length);
    exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"noughtcross.exe";
    module_ = LoadLibraryExW(exe.c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "noughtcross.exe not found beside the test program";
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The bytes of resource 1 of `type`.
  std::string Resource(LPCWSTR type) {
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(1), type);
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module_, found);
    return std::string(static_cast<const char*>(LockResource(loaded)),
                       SizeofResource(module_, found));
  }

  HMODULE module_ = nullptr;
};

TEST_F(ExeResourcesTest, ManifestAsksForPerMonitorAwarenessAndNoElevation) {
  const std::string manifest = Resource(MAKEINTRESOURCEW(24));  // RT_MANIFEST
  ASSERT_FALSE(manifest.empty()) << "no manifest";
  for (const char* wanted : {
           ">PerMonitorV2, PerMonitor</dpiAwareness>", ">true/pm</dpiAware>", "level=\"asInvoker\"",
           "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // Windows 10 and 11
           "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
           "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
           "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
       }) {
    EXPECT_NE(manifest.find(wanted), std::string::npos) << wanted;
  }
}

// The version information's texts are UTF-16: a name, then its value. The
// version is the project's.
TEST_F(ExeResourcesTest, VersionInformationNamesTheCompany) {
  const std::string version = Resource(MAKEINTRESOURCEW(16));  // RT_VERSION
  ASSERT_FALSE(version.empty()) << "no version information";
  const auto utf16 = [](const std::string& text) {
    std::string wide;
    for (const char c : text) wide += {c, '\0'};
    return wide;
  };
  for (const char* name : {"CompanyName", "ProductName", "FileVersion"}) {
    EXPECT_NE(version.find(utf16(name)), std::string::npos) << name;
  }
  EXPECT_NE(version.find(utf16(NC_PROJECT_VERSION)), std::string::npos);
}

}  // namespace
