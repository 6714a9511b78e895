/*
 * Checks an address, then starts xdg-open in a detached process. Success means the first fork
 * worked, not that a browser opened, since a failed launch ends unseen in the grandchild.
 */
#include "platform/sdl/url_opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

// The scheme test is case-sensitive. Bytes are read unsigned, so UTF-8 bytes above 0x7F pass
// instead of looking negative.
bool isOpenableUrl(const std::string& url, std::string& why) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) {
        why = "only http and https addresses are opened";
        return false;
    }
    for (unsigned char c : url)
        if (c < 0x21 || c == 0x7F) {
            why = "the address contains spaces or control characters";
            return false;
        }
    return true;
}

bool openUrlInBrowser(const std::string& url, std::string& error) {
    if (!isOpenableUrl(url, error)) return false;
    // Double fork: the browser launcher is not our child, so it leaves no zombie behind
    // and the game never waits for it.
    pid_t pid = fork();
    if (pid < 0) {
        error = std::string("fork failed: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        // The middle process exits at once, leaving the launcher to be adopted and reaped by the
        // system.
        if (fork() != 0) _exit(0);
        setsid();
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        const char* argv[] = {"xdg-open", url.c_str(), nullptr};
        execvp("xdg-open", const_cast<char* const*>(argv));
        _exit(127);
    }
    int status = 0;
    // Reaps the middle process, trying again when a signal interrupts the wait.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace platform
