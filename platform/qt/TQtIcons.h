// The program's compiled-in icons as Qt icons, for windows and the notification area.
#pragma once

#include <QIcon>

#include <string>

// NAME-16.png up to NAME-48.png from the compiled-in pictures, each at its own size.
QIcon LoadIcon(const std::string& name);
