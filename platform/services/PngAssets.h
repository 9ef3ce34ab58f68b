// The compiled-in PNG pictures as Qt images, for the picture services and the host's icons.
#pragma once

#include <QImage>

#include <string>

// assets/NAME decoded as it is stored; a null image when there is none.
QImage ReadPngAsset(const std::string& name);
