#pragma once

#include <string>

// Today's local date written in the user's short date format (the locale of LC_ALL, LC_TIME or
// LANG), as the desktop's other programs write it.
std::string ShortDateToday();
