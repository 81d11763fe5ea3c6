// Writes the console's catalogue as JSON to the file named by its argument,
// for the page to paint its first picture before the console's module loads.
#include "catalogue_json.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: mombaro_catalogue OUT.json\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << mombaro::catalogueJson() << '\n';
    return out ? 0 : 1;
}
