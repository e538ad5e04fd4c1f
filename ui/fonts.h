// The Japanese faces the layouts name, the installed fonts that stand in for
// them, and captions kept whole in whichever font that turns out to be.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace kadrelo::ui {

// The faces the layouts name, with the character set they ask for left to the
// substitutes: both carry Japanese.
inline constexpr const char* gothicFace = "ＭＳ Ｐゴシック";
inline constexpr const char* roundedFace = "HG丸ｺﾞｼｯｸM-PRO";

// The installed families that stand in for the two faces, chosen from the
// families that have Japanese, best first: IPA P Gothic, then Noto Sans CJK JP,
// then a gothic face, then any; Motoya L Maru, then a rounded face, then the
// gothic stand-in. Both are empty when no family has Japanese.
struct JapaneseFaces
{
    QString gothic;
    QString rounded;
};
[[nodiscard]] JapaneseFaces chooseJapaneseFaces(const QStringList& japaneseFamilies);

// Maps the two faces onto the installed fonts, once per program, and keeps every
// window in the layouts' fonts: a window without a font of its own gets the
// default face when it is first shown, whatever application font a platform
// theme sets before or after, and a fixed-size caption that the stand-in's
// metrics would cut is set a little smaller. Where no installed font has
// Japanese, the fonts shipped with the program are taken if this system has
// them (Windows); failing that, standard error says what to install.
void installJapaneseFonts();

// A layout's font, every property of it fixed on the control that it is set on,
// so that an application font cannot change any of them.
[[nodiscard]] QFont layoutFont(const char* family, qreal pointSize);

} // namespace kadrelo::ui
