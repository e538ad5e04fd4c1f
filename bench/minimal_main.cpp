// The yardstick for start-up and memory: a minimal Qt program, a separate
// executable that links nothing of the game's, showing a window of the same
// widgets with the same Japanese captions in the face the game would choose.
//   kadrelo_minimal [FACE]   FACE: that face, as bench/run.sh finds it installed
#include "minimal_window.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The face the game chooses, at the layouts' size, named alone: given a
    // list, Qt's DirectWrite font database reads the fonts of every family in
    // it. Without a face named, the game's first choices, first found first.
    QFont font;
    if (argc > 1) {
        font.setFamily(QString::fromLocal8Bit(argv[1]));
    } else {
        font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    }
    font.setPointSizeF(9);
    QApplication::setFont(font);
    const std::unique_ptr<QWidget> window(kadrelo::bench::makeMinimalWindow());
    // A platform may give some kinds of control fonts of their own (Windows
    // gives menus and lists its system faces, which have no Japanese): every
    // control takes the face itself, as the game's do, so that no caption is
    // drawn through a search for a fallback face.
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        control->setFont(font);
    }
    window->show();
    return QApplication::exec();
}
