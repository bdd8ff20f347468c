// A stand-in for the C library's getaddrinfo, loaded with LD_PRELOAD by the exit tests: a lookup
// of a name ending in ".hang.test" never returns, as with a name server that never answers;
// every other name goes to the real resolver.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <netdb.h>
#include <string.h>
#include <unistd.h>

static int EndsWith(const char* text, const char* suffix) {
    const size_t n = strlen(text), m = strlen(suffix);
    return n >= m && strcmp(text + n - m, suffix) == 0;
}

int getaddrinfo(const char* node, const char* service, const struct addrinfo* hints, struct addrinfo** res) {
    if (node && EndsWith(node, ".hang.test")) {
        for (;;) pause();
    }
    typedef int (*Real)(const char*, const char*, const struct addrinfo*, struct addrinfo**);
    static Real real;
    if (!real) real = (Real)dlsym(RTLD_NEXT, "getaddrinfo");
    return real(node, service, hints, res);
}
