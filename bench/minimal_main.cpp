// The yardstick for start-up and memory: a minimal Qt program, a separate
// executable that links nothing of the game's, showing a window of the same
// widgets with the same Japanese captions in the face the game would choose.
#include "minimal_window.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The game's Japanese faces, first found first, at the layouts' size.
    QFont font;
    font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")});
    font.setPointSizeF(9);
    QApplication::setFont(font);
    const std::unique_ptr<QWidget> window(kadrelo::bench::makeMinimalWindow());
    window->show();
    return QApplication::exec();
}
