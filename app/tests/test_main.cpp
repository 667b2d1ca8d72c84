#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <cstdlib>

// Every test run gets a data folder of its own: the program's data folder follows the XDG data
// home, which is set before anything asks for it.
int main(int argc, char** argv) {
  QTemporaryDir dataHome;
  if (!dataHome.isValid()) return 2;
  setenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit().constData(), 1);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
