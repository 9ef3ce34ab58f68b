/*
 * Passes web addresses to the host of the running application.
 */
#include "platform/TShell.h"

#include "platform/TApplication.h"
#include "platform/THost.h"

void ShellOpenUrl(const std::string& url) { Application->Host().OpenUrl(url); }
