// The instructions window's layout and event handlers.
#include "instructionswindow.h"

#include "about.h"
#include "accessibility.h"
#include "controls.h"
#include "fonts.h"
#include "program.h"
#include "unmaximised.h"
#include "windowplaces.h"

#include <QLabel>
#include <QPushButton>

namespace kadrelo::ui {

struct Form2::Controls
{
    QLabel* label1 = nullptr;        // the instructions and the credit
    QPushButton* command1 = nullptr; // 閉じる (Close)
};

Form2::Form2(Program& program) : program_(program) {}

Form2::~Form2() = default;

QWidget* Form2::createWindow()
{
    // A dialog to screen readers, which then read the instructions as it opens.
    auto* window =
        new DialogWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setObjectName("Form2");
    window->setWindowTitle(QString::fromUtf8("操作方法"));
    fixClientSize(window, 5535, 3015);
    // The layout's blue on a light background of the window's own, since a dark
    // colour scheme would leave the blue unreadable. The other colours follow
    // the scheme.
    QPalette palette;
    palette.setResolveMask(0);
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    palette.setColor(QPalette::Window, QColor(255, 255, 255));
    window->setPalette(palette);

    c_ = std::make_unique<Controls>();
    c_->label1 =
        makeLabel(window, "Label1", "", {0, 0, 5415, 2535}, Qt::AlignHCenter | Qt::AlignTop);
    c_->label1->setFont(layoutFont(roundedFace, 20.25));
    c_->label1->setWordWrap(true);
    c_->command1 = makeButton(window, "Command1", "閉じる", {2160, 2640, 1215, 375});
    c_->command1->setFocus();

    connect(c_->command1, &QPushButton::clicked, this, &Form2::command1Click);

    keepUnmaximised(window);
    placeOnScreen(window, {pixels(2940), pixels(5625)}, program_.form1().window());
    return window;
}

void Form2::discardControls()
{
    c_.reset();
}

void Form2::onLoad()
{
    c_->label1->setText(instructionsText());
    program_.desktop().beep();
}

void Form2::command1Click()
{
    unload();
}

} // namespace kadrelo::ui
