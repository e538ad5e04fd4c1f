// The yardstick for start-up and memory: a minimal Qt program, a separate
// executable that links nothing of the game's, showing a window of the same
// widgets with the same Japanese captions in the face the game would choose.
//   kadrelo_minimal [FACE]   FACE: that face, as bench/run.sh finds it installed
#include "minimal_window.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The face the game chooses, at the layouts' size, by its one name: a font
    // of two families would have the toolkit sort every installed font for
    // fallbacks before the first frame (and Qt's DirectWrite font database
    // read the fonts of every family named). Without a face given, the first
    // installed of the game's first choices.
    QFont font;
    if (argc > 1) {
        font.setFamily(QString::fromLocal8Bit(argv[1]));
    } else {
        const QStringList installed = QFontDatabase::families();
        for (const QString& family :
             {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}) {
            if (installed.contains(family, Qt::CaseInsensitive)) {
                font.setFamily(family);
                break;
            }
        }
    }
    font.setPointSizeF(9);
    QApplication::setFont(font);
    const std::unique_ptr<QWidget> window(kadrelo::bench::makeMinimalWindow());
    // A platform may give some kinds of control fonts of their own (Windows
    // gives menus and lists its system faces, which have no Japanese): every
    // control takes the face itself, as the game's do, so that no caption is
    // drawn through a search for a fallback face. Each keeps its own size
    // (the time box is larger).
    const auto controls = window->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        QFont own = control->font();
        own.setFamily(font.family());
        control->setFont(own);
    }
    window->show();
    return QApplication::exec();
}
