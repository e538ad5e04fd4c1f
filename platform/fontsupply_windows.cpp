// On Windows the program ships the free faces that stand in for the layouts'
// ones, in the fonts folder beside it, for a Windows without Japanese fonts.
#include "platform/fontsupply.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace kadrelo::platform {

QStringList addShippedFonts()
{
    const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    QStringList families;
    for (const QString& file : files) {
        const int id = QFontDatabase::addApplicationFont(folder.filePath(file));
        if (id >= 0) {
            families += QFontDatabase::applicationFontFamilies(id);
        }
    }
    return families;
}

const char* missingJapaneseFontAdvice()
{
    return "add Windows's Japanese supplemental fonts (Settings, Apps, Optional features), "
           "or install Kadrelo again, whose fonts folder holds two";
}

} // namespace kadrelo::platform
