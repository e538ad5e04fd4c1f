// A plain window: menu bar, buttons, labels, a line edit and a list.
#include "minimal_window.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>

namespace kadrelo::bench {

QWidget* makeMinimalWindow()
{
    auto* window = new QMainWindow;
    auto* client = new QWidget(window);
    client->setFixedSize(340, 178);
    window->setCentralWidget(client);
    // The same Japanese captions, so that both programs need the same glyphs.
    QMenu* menu = window->menuBar()->addMenu(QString::fromUtf8("メニュー"));
    for (const char* item :
         {"スタート", "ストップ", "もう一度", "リストクリア", "トレーニング", "終了"}) {
        menu->addAction(QString::fromUtf8(item));
    }
    window->menuBar()
        ->addMenu(QString::fromUtf8("ヘルプ"))
        ->addAction(QString::fromUtf8("操作方法"));
    int top = 8;
    for (const char* caption : {"スタート", "ストップ", "もう一度", "トレーニング"}) {
        auto* button = new QPushButton(QString::fromUtf8(caption), client);
        button->setGeometry(24, top, 105, 25);
        top += 40;
    }
    (new QPushButton(QString::fromUtf8("リストクリア"), client))->setGeometry(192, 128, 97, 25);
    (new QLabel(QString::fromUtf8("ただいまのタイム"), client))->setGeometry(160, 16, 105, 17);
    // The time box in the same face at twice the size, as the game's layout
    // has it: a font engine of its own.
    auto* shownTime = new QLineEdit(client);
    shownTime->setGeometry(152, 32, 137, 33);
    QFont large = shownTime->font();
    large.setPointSizeF(18);
    shownTime->setFont(large);
    (new QLabel(QString::fromUtf8("今回の今までのタイム"), client))->setGeometry(160, 72, 121, 17);
    (new QListWidget(client))->setGeometry(152, 88, 137, 40);
    return window;
}

} // namespace kadrelo::bench
