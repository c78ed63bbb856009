// The Qt tests' entry: one application object for every test, offscreen
// unless the environment says otherwise (test discovery runs without ctest's
// environment).

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "ui/HouseStyle.hpp"

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  // The views are tested in the look they have in the application.
  QApplication::setStyle(new tavelin::app::HouseStyle);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
