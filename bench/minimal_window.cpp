// A plain window: menu bar, buttons, labels, a line edit and a list.
#include "minimal_window.h"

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
    QMenu* menu = window->menuBar()->addMenu(QStringLiteral("Menu"));
    for (const char* item : {"Start", "Stop", "Again", "Clear", "Training", "Exit"}) {
        menu->addAction(QString::fromLatin1(item));
    }
    window->menuBar()->addMenu(QStringLiteral("Help"))->addAction(QStringLiteral("About"));
    int top = 8;
    for (const char* caption : {"Start", "Stop", "Again", "Training"}) {
        auto* button = new QPushButton(QString::fromLatin1(caption), client);
        button->setGeometry(24, top, 105, 25);
        top += 40;
    }
    (new QPushButton(QStringLiteral("Clear"), client))->setGeometry(192, 128, 97, 25);
    (new QLabel(QStringLiteral("Time"), client))->setGeometry(160, 16, 105, 17);
    (new QLineEdit(client))->setGeometry(152, 32, 137, 33);
    (new QLabel(QStringLiteral("Times"), client))->setGeometry(160, 72, 121, 17);
    (new QListWidget(client))->setGeometry(152, 88, 137, 40);
    return window;
}

} // namespace kadrelo::bench
