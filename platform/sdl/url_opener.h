#pragma once
// Opens a web address in the user's browser with xdg-open, started directly with an
// argument vector (never through a shell, so nothing in the address is run as a command).
// Only http and https addresses are opened; anything else is refused with a reason.
#include <string>

namespace platform {

bool isOpenableUrl(const std::string& url, std::string& why);
bool openUrlInBrowser(const std::string& url, std::string& error);

}  // namespace platform
