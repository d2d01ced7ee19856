// app_embedded - the consumer's APP function, linked in as data and loaded
// from memory with the C++ header.
#include <iostream>

#include <voskar/voskar.hpp>

#include "app_vsl.h"

int main(int argc, char **argv)
{
    try {
        voskar::Command app = voskar::Command::load(app_vsl, app_vsl_size, "APP.VSL", "APP");
        app.parse(argc, argv);
        for (voskar::Record r : app)
            std::cout << r.name() << '=' << r.on() << ':' << r.value().value_or("(none)") << '\n';
    } catch (const voskar::Error &e) {
        std::cout << e.what() << " (" << e.code() << ")\n";
        return 1;
    }
    return 0;
}
