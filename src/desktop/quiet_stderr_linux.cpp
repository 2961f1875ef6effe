// quiet_stderr_linux.cpp — desktop (POSIX file descriptors): standard error
// pointed at /dev/null for a while, and back, with the game's own lines kept.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include "desktop/system.h"

namespace {

// The player's standard error: STDERR_FILENO, or while it is quiet, the copy
// of what it was. Switched, and written to, with player_lock held (a write
// never goes to a copy being closed).
std::mutex player_lock;
int player_fd = STDERR_FILENO;
int quiet_count;  // QuietStderr objects alive (one at a time in practice)

}  // namespace

// Any thread (the sound thread, probing the drivers).
QuietStderr::QuietStderr()
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (quiet_count++ > 0) {
        return;
    }
    fflush(stderr);
    const int saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0) {
        player_fd = saved;
        dup2(null, STDERR_FILENO);
    } else if (saved >= 0) {
        close(saved);  // no /dev/null: stderr stays as it is
    }
    if (null >= 0) {
        close(null);
    }
}

// The thread that made it.
QuietStderr::~QuietStderr()
{
    std::lock_guard<std::mutex> hold(player_lock);
    if (--quiet_count > 0) {
        return;
    }
    fflush(stderr);
    if (player_fd != STDERR_FILENO) {
        dup2(player_fd, STDERR_FILENO);
        close(player_fd);
        player_fd = STDERR_FILENO;
    }
}

// Any thread.
void tell_player(const char* format, ...)
{
    char line[1024];
    int n = snprintf(line, sizeof line, "glimmora: ");
    va_list args;
    va_start(args, format);
    const int text = vsnprintf(line + n, sizeof line - n - 1, format, args);
    va_end(args);
    n = text < 0 ? n : std::min<int>(n + text, sizeof line - 2);
    line[n++] = '\n';
    std::lock_guard<std::mutex> hold(player_lock);
    for (int done = 0; done < n;) {
        const ssize_t written = write(player_fd, line + done, n - done);
        if (written <= 0) {
            break;
        }
        done += int(written);
    }
}
