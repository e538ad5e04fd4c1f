// Japanese fonts on Linux come from the distribution's packages; the program
// ships none.
#include "platform/fontsupply.h"

namespace kadrelo::platform {

bool addShippedFonts()
{
    return false;
}

const char* missingJapaneseFontAdvice()
{
    return "kadrelo: no installed font has Japanese, so the captions show as boxes; "
           "install the packages fonts-ipafont-gothic and fonts-motoya-l-maruberi\n";
}

} // namespace kadrelo::platform
