// Japanese fonts on Linux come from the distribution's packages; the program
// ships none.
#include "platform/fontsupply.h"

namespace kadrelo::platform {

QStringList addShippedFonts()
{
    return {};
}

const char* missingJapaneseFontAdvice()
{
    return "install fonts-ipafont-gothic and fonts-motoya-l-maruberi";
}

} // namespace kadrelo::platform
