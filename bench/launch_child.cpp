// SPDX-License-Identifier: MIT
// The program bench_launch starts: tells it that it runs, and ends.
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

int main()
{
    const char* fifo = std::getenv("BENCH_FIFO");
    if (!fifo)
        return 1;
    const int fd = ::open(fifo, O_WRONLY);
    if (fd < 0)
        return 1;
    const char byte = 1;
    const bool written = ::write(fd, &byte, 1) == 1;
    ::close(fd);
    return written ? 0 : 1;
}
