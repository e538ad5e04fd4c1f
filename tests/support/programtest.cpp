// The window tests' shared fixture (programtest.h).
#include "tests/support/programtest.h"

namespace kadrelo::test {

void ProgramTest::initTestCase()
{
    quietOffscreenPlatform();
}

void ProgramTest::init()
{
    QVERIFY(run.start());
}

void ProgramTest::cleanup()
{
    // This is set only once moveToTheRealDesktop() has called real.start().
    if (real.program != nullptr) {
        real.finish();
    }
    // After such a move run is already empty, and this call just flushes deletes and looks again
    // for leftover windows.
    run.finish();
}

bool ProgramTest::moveToTheRealDesktop()
{
    run.finish();
    return !QTest::currentTestFailed() && real.start();
}

ui::Program& ProgramTest::program() const
{
    return real.program != nullptr ? *real.program : *run.program;
}

} // namespace kadrelo::test
