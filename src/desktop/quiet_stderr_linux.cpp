// quiet_stderr_linux.cpp — desktop (POSIX file descriptors): standard error
// pointed at /dev/null for a while, and back.
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "desktop/system.h"

QuietStderr::QuietStderr()
{
    fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, STDERR_FILENO);
        close(null);
    }
}

QuietStderr::~QuietStderr()
{
    fflush(stderr);
    if (saved_ >= 0) {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
}
