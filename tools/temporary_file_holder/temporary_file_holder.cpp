// temporary_file_holder <target>: writes "held" into a temporary file beside the target, prints the
// file's path on one line and holds it, as a save under way does, until its standard input ends;
// then renames it over the target. Exit status 0 when the rename succeeded.

#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include "vesk_core/temporary_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: temporary_file_holder <target>" << std::endl;
        return 2;
    }
    try {
        vesk::TemporaryFile file(argv[1]);
        constexpr std::string_view content = "held";
        if (::write(file.Descriptor(), content.data(), content.size()) !=
            static_cast<ssize_t>(content.size()))
            throw std::runtime_error("The temporary file could not be written.");
        std::cout << file.Path() << std::endl;
        for (std::string line; std::getline(std::cin, line);) {
        }
        file.Commit();
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << std::endl;
        return 1;
    }
}
