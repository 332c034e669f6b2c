// The fixture of the theme tests: a fresh theme folder (QX_SKIN_DIR) per test,
// the colour shift cleared, and small file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SkinTestSupport.h"
#include "forms/uQxSkinRes.h"

namespace qx::test {

class TThemeTest : public TSkinTest {
 protected:
  void SetUp() override {
    TSkinTest::SetUp();
    if (const char* old = std::getenv("QX_SKIN_DIR")) FOldSkinDir = old, FHadSkinDir = true;
    char pattern[] = "/tmp/qx-theme-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FFolder = pattern;
    setenv("QX_SKIN_DIR", FFolder.c_str(), 1);
    gHSB = THSBRec();
  }
  void TearDown() override {
    TSkinTest::TearDown();
    gHSB = THSBRec();
    if (FHadSkinDir)
      setenv("QX_SKIN_DIR", FOldSkinDir.c_str(), 1);
    else
      unsetenv("QX_SKIN_DIR");
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }

  // The theme folder of the test, with a trailing '/'.
  std::string Folder() const { return FFolder + "/"; }
  std::string ConfigFile() const { return Folder() + "Config.xml"; }
  static void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The names in the theme folder (not recursive), sorted.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(FFolder)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  // A theme file whose Form element holds `formBody`.
  static std::string ThemeText(const std::string& formBody) {
    return "<?xml version=\"1.0\"?>\n<QxSkinRes>\n<Config>\n<Custom>\n<Form>\n" + formBody +
           "</Form>\n</Custom>\n</Config>\n</QxSkinRes>\n";
  }

 private:
  std::string FFolder;
  std::string FOldSkinDir;
  bool FHadSkinDir = false;
};

}  // namespace qx::test
