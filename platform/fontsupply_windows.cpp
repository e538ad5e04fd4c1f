// On Windows the program ships the free faces that stand in for the layouts'
// ones, in the fonts folder beside it, for a Windows without Japanese fonts.
#include "platform/fontsupply.h"

#include <QCoreApplication>
#include <QString>

namespace kadrelo::platform {

QStringList addShippedFonts()
{
    return addFontsFromFolder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
}

const char* missingJapaneseFontAdvice()
{
    return "add Windows's Japanese supplemental fonts (Settings, Apps, Optional features), "
           "or install Kadrelo again, whose fonts folder holds two";
}

} // namespace kadrelo::platform
