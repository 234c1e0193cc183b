#pragma once

#include <QIcon>
#include <QString>

// The pictures of the program: each comes from the desktop's icon theme by its freedesktop name
// when the theme has it, else from the program's own scalable set.
QIcon ThemeIcon(const QString& name);
// The program's own icon.
QIcon ProgramIcon();
