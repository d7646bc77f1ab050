#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

// A window with the same kinds and numbers of controls as the program, doing nothing.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare widgets"));
    window.setGeometry(197, 115, 688, 446);
    for (int i = 0; i < 15; ++i)
        (new QLabel(QStringLiteral("label"), &window))->move(10, 10 + i * 20);
    for (int i = 0; i < 10; ++i)
        new QLabel(&window);
    for (int i = 0; i < 4; ++i)
        (new QPushButton(QStringLiteral("button"), &window))->move(200, 10 + i * 30);
    for (int i = 0; i < 3; ++i)
        (new QLineEdit(QStringLiteral("1"), &window))->move(320, 10 + i * 30);
    (new QPlainTextEdit(QStringLiteral("text"), &window))->setGeometry(216, 128, 441, 281);
    // The program's timer: 10 ms, kept precisely.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.start(10);
    window.show();
    return app.exec();
}
