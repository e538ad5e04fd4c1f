// In a browser the program's Japanese faces come from the page: it fetches
// them beside the program, hands them to the browser for the title bars it
// draws, and puts them into the program's file system under /fonts before the
// program starts.
#include "platform/fontsupply.h"

#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace kadrelo::platform {

bool addShippedFonts()
{
    const QDir folder(QStringLiteral("/fonts"));
    const QStringList files =
        folder.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    bool added = false;
    for (const QString& file : files) {
        added = QFontDatabase::addApplicationFont(folder.filePath(file)) >= 0 || added;
    }
    return added;
}

const char* missingJapaneseFontAdvice()
{
    return "kadrelo: the page's Japanese fonts did not load, so the captions show as boxes; "
           "reload the page\n";
}

} // namespace kadrelo::platform
