// SPDX-License-Identifier: MIT
#include "qt_support/QtTestApp.h"

#include <gtest/gtest.h>

#include <QApplication>

QApplication& EnsureTestApp() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "vexlor-test";
    static char* argv[] = {name, nullptr};
    // Lives until the program ends: widgets of static fixtures may outlive
    // the tests.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { EnsureTestApp(); }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
