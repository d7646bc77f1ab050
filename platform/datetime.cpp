#include "datetime.h"

#include <QDate>
#include <QLocale>

std::string ShortDateToday() {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}
