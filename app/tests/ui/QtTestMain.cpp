// The Qt tests' entry: one application object for every test, offscreen
// unless the environment says otherwise (test discovery runs without ctest's
// environment).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "ui/HouseStyle.hpp"

namespace {

// The house family is always the copy built into the program: with the
// desktop's own JetBrains Mono hidden from fontconfig, what the views measure
// and draw does not depend on whether this machine has the font installed.
class WithoutTheDesktopsHouseFamily {
 public:
  WithoutTheDesktopsHouseFamily() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavelin-fonts-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    folder_ = pattern;
    const std::filesystem::path config = folder_ / "fonts.conf";
    std::ofstream(config) << R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <selectfont><rejectfont><pattern>
    <patelt name="family"><string>JetBrains Mono</string></patelt>
  </pattern></rejectfont></selectfont>
</fontconfig>
)";
    ::setenv("FONTCONFIG_FILE", config.c_str(), 1);
  }
  ~WithoutTheDesktopsHouseFamily() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const WithoutTheDesktopsHouseFamily fonts;
  QApplication application(argc, argv);
  // The views are tested in the look they have in the application.
  QApplication::setStyle(new tavelin::app::HouseStyle);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
