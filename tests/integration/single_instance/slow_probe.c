/* Preloaded into the program by the simultaneous-start test: every connect()
 * to the single-instance guard returns its result 300 ms late, as on a busy
 * machine where a copy is descheduled between its probe and its listen. Two
 * copies started together then always probe before either listens, unless
 * something makes the probe and the listen one step. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>

static const char guard[] = "org.Ampliq.SingleInstance";

int connect(int fd, const struct sockaddr* address, socklen_t length)
{
    static int (*real)(int, const struct sockaddr*, socklen_t) = 0;
    if (!real)
        real = (int (*)(int, const struct sockaddr*, socklen_t))dlsym(RTLD_NEXT, "connect");
    const int result = real(fd, address, length);
    if (address && address->sa_family == AF_UNIX) {
        const char* path = ((const struct sockaddr_un*)address)->sun_path;
        const size_t n = strlen(path);
        if (n >= sizeof guard - 1 && strcmp(path + n - (sizeof guard - 1), guard) == 0) {
            const struct timespec delay = {0, 300 * 1000 * 1000};
            nanosleep(&delay, 0);
        }
    }
    return result;
}
