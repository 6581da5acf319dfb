// The reading half of font2c's floor: reads a file twice from its start in
// 512-byte blocks, as font2c's two passes must, and does nothing else.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
        return 1;
    }
    unsigned char block[512];
    long long total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const int fd = open(argv[1], O_RDONLY);
        if (fd < 0) return 1;
        ssize_t n;
        while ((n = read(fd, block, sizeof block)) > 0) total += n;
        close(fd);
        if (n < 0) return 1;
    }
    return total == 0 ? 1 : 0;
}
