// The instructions window's layout and event handlers.
#include "ui/instructionswindow.h"

#include "platform/places/windowplaces.h"
#include "platform/unmaximised.h"
#include "ui/about.h"
#include "ui/accessibility.h"
#include "ui/controlnames.h"
#include "ui/controls.h"
#include "ui/fonts.h"
#include "ui/program.h"

#include <QLabel>
#include <QPushButton>

namespace kadrelo::ui {

namespace name = names::instructionsWindow;

struct InstructionsWindow::Controls
{
    QLabel* instructionsLabel = nullptr; // the instructions and the credit
    QPushButton* closeButton = nullptr;
};

InstructionsWindow::InstructionsWindow(Program& program) : program_(program) {}

InstructionsWindow::~InstructionsWindow() = default;

QWidget* InstructionsWindow::createWindow()
{
    // A dialog to screen readers, which then read the instructions as it opens.
    // Its frame has no sizing border on Windows either, where a fixed size
    // alone still gets one.
    auto* window =
        new DialogWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                      Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                      Qt::MSWindowsFixedSizeDialogHint);
    window->setObjectName(name::window);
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
    c_->instructionsLabel = makeLabel(window, name::instructions, "", {0, 0, 5415, 2535},
                                      Qt::AlignHCenter | Qt::AlignTop);
    c_->instructionsLabel->setFont(layoutFont(roundedFace, 20.25));
    c_->instructionsLabel->setWordWrap(true);
    c_->closeButton = makeButton(window, name::close, "閉じる", {2160, 2640, 1215, 375});
    c_->closeButton->setFocus();

    connect(c_->closeButton, &QPushButton::clicked, this, &InstructionsWindow::closeButtonClicked);

    platform::keepUnmaximised(window);
    platform::placeOnScreen(window, {pixels(2940), pixels(5625)}, program_.mainWindow().window());
    return window;
}

void InstructionsWindow::discardControls()
{
    c_.reset();
}

void InstructionsWindow::onLoad()
{
    c_->instructionsLabel->setText(instructionsText());
    program_.desktop().beep();
}

void InstructionsWindow::closeButtonClicked()
{
    unload();
}

} // namespace kadrelo::ui
