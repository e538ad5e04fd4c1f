// The yardstick for start-up and memory: a minimal Qt program, a separate
// executable that links nothing of the game's, showing a window of the same
// widgets with the same Japanese captions in the face the game would choose.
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
    // The first installed of the game's Japanese faces, at the layouts' size,
    // by its one name as the game names it: a font of two families would have
    // the toolkit sort every installed font for fallbacks before the first
    // frame, which a font of one family leaves until a glyph is missing.
    const QStringList installed = QFontDatabase::families();
    QFont font;
    for (const QString& family :
         {QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")}) {
        if (installed.contains(family, Qt::CaseInsensitive)) {
            font.setFamily(family);
            break;
        }
    }
    font.setPointSizeF(9);
    QApplication::setFont(font);
    const std::unique_ptr<QWidget> window(kadrelo::bench::makeMinimalWindow());
    window->show();
    return QApplication::exec();
}
