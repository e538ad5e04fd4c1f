// Fonts shipped in a folder of the program's, added to its font database.
#include "platform/fontsupply.h"

#include <QDir>
#include <QFontDatabase>

namespace kadrelo::platform {

QStringList addFontsFromFolder(const QString& path)
{
    const QDir folder(path);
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

} // namespace kadrelo::platform
