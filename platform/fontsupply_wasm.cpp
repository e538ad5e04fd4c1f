// In a browser the program's Japanese faces come from the page: it fetches
// them beside the program, hands them to the browser for the title bars it
// draws, and puts them into the program's file system under /fonts before the
// program starts.
#include "platform/fontsupply.h"

#include <QString>

namespace kadrelo::platform {

QStringList addShippedFonts()
{
    return addFontsFromFolder(QStringLiteral("/fonts"));
}

const char* missingJapaneseFontAdvice()
{
    return "reload the page";
}

} // namespace kadrelo::platform
