// The writing half of font2c's floor at any size: writes COUNT files of SIZE
// bytes, the last one of LAST_SIZE, each with one write, as font2c's output
// for a font file takes on disk, without any formatting.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s COUNT SIZE LAST_SIZE\n", argv[0]);
        return 1;
    }
    const long count = std::atol(argv[1]);
    const std::size_t size = std::strtoul(argv[2], nullptr, 10);
    const std::size_t last_size = std::strtoul(argv[3], nullptr, 10);
    const std::vector<char> text(size > last_size ? size : last_size, 'x');
    for (long n = 1; n <= count; ++n) {
        const std::string name = "file" + std::to_string(n);
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const std::size_t bytes = n == count ? last_size : size;
        if (fd < 0 || write(fd, text.data(), bytes) != static_cast<ssize_t>(bytes) || close(fd) != 0)
            return 1;
    }
    return 0;
}
