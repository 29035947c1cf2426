#pragma once
// QTEST_MAIN with the programs' own application object, so that the windows
// under test keep the desktop conventions they keep in the programs.

#include "Application.h"

#include <QTest>

#define PLATFORM_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(platform::TApplication))
