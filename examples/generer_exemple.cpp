// Writes the example game DEMO (game file, names file, order files of turns 1 to 3) into
// the folder given as the only argument.
#include <exception>
#include <iostream>

#include "data/codepage.h"
#include "fixtures/demo.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: generer_exemple <folder>\n";
        return 2;
    }
    try {
        qorvel::test::GenererDemo(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "generer_exemple: " << qorvel::AnsiVersUtf8(e.what()) << '\n';
        return 1;
    }
    return 0;
}
