// The yardstick for start-up, memory and idle costs: plain Qt widgets of the same kinds and
// numbers as the program's controls, with the program's own texts (Cyrillic) in the faces and
// sizes the program shows them in, so that both load the same fonts and glyphs, doing nothing.
//
// Usage: bare_widgets [still]
//   with no argument it runs a bare 10 ms timer, as the program's tick; "still" runs none.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <cstring>

#include "window/article.h"

int main(int argc, char* argv[]) {
    const bool still = argc > 1 && std::strcmp(argv[1], "still") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare widgets (справочник по математике для иженеров)"));
    window.setGeometry(197, 115, 688, 446);
    const auto face = [](const char* family, int pixels) {
        QFont font(QString::fromLatin1(family));
        font.setPixelSize(pixels);
        return font;
    };
    window.setFont(face("Liberation Sans", 11));
    const char* labels[] = {"Размещения. Сочетания.",
                            "k=",
                            "r=",
                            "_______",
                            "r!(k-r)!",
                            "(k+r-1)!",
                            "результат",
                            "=",
                            "k",
                            "r",
                            "",
                            "программист.",
                            "Волнов",
                            "Станислав",
                            "Ильич"};
    int row = 0;
    for (const char* text : labels) {
        auto* label = new QLabel(QString::fromUtf8(text), &window);
        label->move(10, 10 + 20 * row++);
        // The heading and the formula panel's larger faces.
        if (row == 1) label->setFont(face("Liberation Sans", 21));
        if (row >= 2 && row <= 10) label->setFont(face("Liberation Sans", 16));
    }
    for (int i = 0; i < 10; ++i)
        new QLabel(&window);
    const char* buttons[] = {"Размещения", "Размещения с повторениями", "Сочетания",
                             "Сочетания с повторениями"};
    row = 0;
    for (const char* text : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(text), &window);
        button->move(200, 10 + 30 * row++);
        if (row == 1) button->setFont(face("DejaVu Sans", 11));
    }
    for (int i = 0; i < 3; ++i)
        (new QLineEdit(QStringLiteral("1"), &window))->move(420, 10 + i * 30);
    QStringList article;
    for (const char* line : kArticle)
        article << QString::fromUtf8(line);
    (new QPlainTextEdit(article.join(QLatin1Char('\n')), &window))->setGeometry(216, 128, 441, 281);
    // The program's timer: 10 ms, kept precisely.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    if (!still) timer.start(10);
    window.show();
    return app.exec();
}
