/*
 * Prints a fixed version line to standard output and exits with status 0.
 */
#include <cstdio>

int main() {
    std::puts("pivrad 1.4.1+14");
    return 0;
}
