#pragma once

#include "app/GenApplication.h"
#include "tests/common/TestEnv.h"

#include <QtTest>

// main() for a Qt Test class that needs the real application object (and so
// the real toolbox, linked against the simulated instrument).
#define AMPLIQ_TEST_MAIN(TestObject)             \
    int main(int argc, char** argv)              \
    {                                            \
        isolateUserFolders();                    \
        GenApplication app(argc, argv);          \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestObject tc;                           \
        QTEST_SET_MAIN_SOURCE_PATH               \
        return QTest::qExec(&tc, argc, argv);    \
    }
