// The Japanese faces the layouts name, the installed fonts that stand in for
// them, and captions kept whole in whichever font that turns out to be.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kadrelo::ui {

// The faces the layouts name, with the character set they ask for left to the
// substitutes: both carry Japanese.
inline constexpr const char* gothicFace = "ＭＳ Ｐゴシック";
inline constexpr const char* roundedFace = "HG丸ｺﾞｼｯｸM-PRO";

// The installed families that stand in for the two faces.
struct JapaneseFaces
{
    QString gothic;
    QString rounded;
};

// The faces from a short list of families known to have Japanese, each by every
// name a system may list it under (Latin, and Japanese as a Japanese Windows
// lists it), asked of installed one by one: the layouts' own faces first, then
// IPA P Gothic, Noto Sans CJK JP and other gothic faces of Linux and Windows;
// Motoya L Maru, then other rounded faces, or else the gothic one. Both are
// empty when none of the gothic faces is installed.
[[nodiscard]] JapaneseFaces
chooseKnownJapaneseFaces(const std::function<bool(const QString&)>& installed);

// The faces chosen from every family that has Japanese, best first: IPA P
// Gothic, then Noto Sans CJK JP, then a gothic face, then any; Motoya L Maru,
// then a rounded face, then the gothic stand-in. Both are empty when no family
// has Japanese. Only a system with none of the known faces needs it.
[[nodiscard]] JapaneseFaces chooseJapaneseFaces(const QStringList& japaneseFamilies);

// Chooses the stand-ins once per program, without going through every
// installed family where a known one is there, and keeps every window in the
// layouts' fonts: a window without a font of its own gets the default face
// when it is first shown, whatever application font a platform theme sets
// before or after, and a fixed-size caption that the stand-in's metrics would
// cut is set a little smaller. Where no known face is installed, the fonts
// shipped with the program are taken if this system has them (Windows); where
// no font has Japanese at all, standard error says what to install.
void installJapaneseFonts();

// Whether a face with Japanese stands in for the layouts' ones (after
// installJapaneseFonts).
[[nodiscard]] bool japaneseFontFound();

// Where no font has Japanese, tells the player so over the window, in words
// every font draws, with what to install, in a box modal to that window; it
// returns at once. Elsewhere it does nothing.
void tellWhenNoJapaneseFont(QWidget* window);

// A layout's font, every property of it fixed on the control that it is set on,
// so that an application font cannot change any of them.
[[nodiscard]] QFont layoutFont(const char* family, qreal pointSize);

} // namespace kadrelo::ui
