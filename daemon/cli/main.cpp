// The `pivrad` executable; everything but this entry lives in the library the tests link.
#include "cli/entry.hpp"

int main(int argc, char** argv) {
    return pivrad::pivrad_main(argc, argv);
}
