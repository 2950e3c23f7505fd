/*
 * Entry point: hands the arguments to tool_main and returns its exit code.
 */
#include "tool_main.hpp"

int main(int argc, char** argv) {
    return pivra::tool_main(argc, argv);
}
