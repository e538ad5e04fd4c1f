// What the window tests share from one test function to the next: the
// offscreen platform's noise dropped, a fresh program for each test function
// on the desktop that records, and the program gone with every window it
// opened when the test function ends. A test class derives from ProgramTest;
// one that needs more at a step writes that slot and calls this one first.
#pragma once

#include "tests/support/testsupport.h"

#include <QObject>

namespace kadrelo::test {

class ProgramTest : public QObject
{
    Q_OBJECT

protected Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

protected:
    // Ends the program on the recording desktop and starts it anew on the
    // real one, whose notices are real message boxes. False, with the current
    // test failed, when the main window never came up.
    [[nodiscard]] bool moveToTheRealDesktop();

    // The program running now, on either desktop.
    [[nodiscard]] ui::Program& program() const;

    RunningProgram run;
    RunningProgramOn<ui::QtDesktop> real;
};

} // namespace kadrelo::test
