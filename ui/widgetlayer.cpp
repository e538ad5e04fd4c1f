// Installs the fonts, the appearance and the accessibility of the windows.
#include "widgetlayer.h"

#include "accessibility.h"
#include "appearance.h"
#include "fonts.h"

namespace kadrelo::ui {

void installWidgetLayer()
{
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    installJapaneseFonts();
    installAppearance();
    installAccessibility();
}

} // namespace kadrelo::ui
